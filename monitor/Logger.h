#pragma once

#include "JovDayLogExpiry.h"

#include <QDate>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

class QTimer;

// Writer of the monitor's daily log files; lives on a thread of its own and writes in passes
// 500 ms apart, each pass appending every line queued since the last one.
class Logger : public QObject
{
    Q_OBJECT
public:
    inline static const QString LOG_BASE_NAME = QStringLiteral("ProcMonLog");
    inline static const QString LOG_FOLDER_NAME = QStringLiteral("ProcMon_Logs");
    static constexpr int PassInterval = 500;
    static constexpr int MinimumFileCount = 14;
    static constexpr int KeepDays = 14;

    Logger(const QString &appDataFolderPath, QObject *parent);

    // True when the log folder exists or could be made.
    bool initialize();
    [[nodiscard]] QString logFolderPath() const { return m_logFolderPath; }
    [[nodiscard]] bool running() const;
    void setRunning(bool running);
    [[nodiscard]] bool toQuit() const;

    // Deletes the files dated KeepDays or more days back, once a day, and only when the
    // folder holds at least MinimumFileCount log files.
    void removeExpiredLog();

    // "ProcMonLog_yyyy-MM-dd.txt"
    [[nodiscard]] static QString fileNameOf(const QDate &date);

public slots:
    void start();
    void stop();
    void quit();
    void addMessage(QString message);

signals:
    void started();
    void stopped();
    void finished();

private slots:
    void mainLoop();

private:
    QMutex m_removalLock;
    QString m_logFolderPath;
    QMutex m_queueLock;
    QList<QString> m_queue;
    mutable QMutex m_runningLock;
    bool m_running = false;
    mutable QMutex m_quitLock;
    bool m_quitRequested = false;
    QDate m_lastRemovalDate;
    Pyra::JovDayLogExpiry m_expiry;
    QTimer *m_timer = nullptr;
};
