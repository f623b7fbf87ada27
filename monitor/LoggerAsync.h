#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class Logger;
class QThread;

// GUI-thread front end of the log writer: owns the writer, runs it on its own thread and
// passes requests and lines to it through queued signals.
class LoggerAsync : public QObject
{
    Q_OBJECT
public:
    LoggerAsync(const QString &appDataFolderPath, QObject *parent);
    // Ends a writer that is still running (the normal way out is quit() and finished).
    ~LoggerAsync() override;

    // Creates the writer; false when its log folder cannot be made.
    bool initialize();
    [[nodiscard]] QString logFolderPath() const;

public slots:
    void addMessage(QString message);
    void start();
    void stop();
    void quit();

signals:
    void started();
    void stopped();
    void finished();
    void requestToStart();
    void requestToStopp();
    void requestToQuit();
    void requestToAddMessage(QString message);

private slots:
    void onStarted();
    void onStopped();
    void onFinished();

private:
    QString m_appDataFolderPath;
    Logger *m_writer = nullptr;
    bool m_firstStart = true;
    QPointer<QThread> m_thread;
};
