#pragma once

#include "JovDayLogExpiry.h"

#include <QDateTime>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

class QThread;

namespace Pyra {

// Process-wide file logger: any thread appends lines, the logger's own thread writes them to
// daily files "logs_<date>.log" under <base directory>/<window id> while logging is on.
class JovLog : public QObject
{
    Q_OBJECT
public:
    enum Levels : int {
        Level_ContentStart = 1,
        Level_Information = 2,
        Level_Notice = 3,
        Level_Warning = 4,
        Level_Critical = 5,
    };

    struct LogMessage
    {
        LogMessage() = default;
        LogMessage(Levels level, const QString &message);
        [[nodiscard]] bool isEmpty() const { return message.isEmpty(); }

        Levels level = Levels(0);
        QString message;
        QDateTime time;
    };

    explicit JovLog(QObject *parent = nullptr);

    static JovLog *instance();

    static void start();
    static void stop();
    static void append(Levels level, const QString &text);
    static void info(const QString &text);
    static void notice(const QString &text);
    static void warn(const QString &text);
    static void crit(const QString &text);
    static void cStart(const QString &text);
    static void ImmediatelyWrite(Levels level, const QString &text);
    // One line "<program>: <text>" on the error output, logging on or off and silent or not: for
    // what the person who started the program must see.
    static void toErrorOutput(const QString &text, const QString &program = QStringLiteral("Vistrela"));
    // From now on what the libraries write to the stderr stream themselves (image decoders, the
    // web engine) is dropped; the lines of toErrorOutput still show.
    static void silenceOtherErrorOutput();

    [[nodiscard]] static QString baseDirectory();
    static void setBaseDirectory(const QString &path);
    [[nodiscard]] static int retentionDays();
    static void setRetentionDays(int days);
    [[nodiscard]] static QString wid();
    static void setWId(const QString &wid);
    [[nodiscard]] static bool contentSwitchEnabled();
    static void setContentSwitchEnabled(bool enabled);

    [[nodiscard]] static QString defaultBaseDeirectoryPath();
    [[nodiscard]] static QString levelToString(Levels level);
    // Control characters and line separators written as escapes, so a text (a file name, say)
    // cannot break its line or forge another one.
    [[nodiscard]] static QString escapeControls(const QString &text);

    [[nodiscard]] QString logFilePath(bool create) const;
    void removeExpiredLogs();
    void p_write(const LogMessage &message);

    [[nodiscard]] bool running() const;
    void setRunning(bool running);
    [[nodiscard]] bool p_contentSwitchEnabled() const;
    void p_setContentSwitchEnabled(bool enabled);

signals:
    void started();
    void stopped();

private slots:
    void p_work();
    void p_removeExpired();
    void p_append(Pyra::JovLog::Levels level, const QString &message);
    void p_stop();

private:
    void startThread();
    void onThreadStarted();
    void finishStop();

    QThread *m_homeThread;

    mutable QMutex m_runningLock;
    bool m_running = false;
    // Guarded by m_runningLock: the logger thread while one exists, whether logging is wanted
    // (a start after a pending stop cancels it) and whether the thread is on its way out.
    QThread *m_thread = nullptr;
    bool m_wanted = false;
    bool m_stopApplied = false;
    bool m_ending = false;

    mutable QMutex m_valuesLock; // base directory, retention days and window id
    QString m_wid;

    QMutex m_queueLock;
    QList<LogMessage> m_queue;

    int m_retentionDays = 30;
    QString m_baseDirectory;

    QDateTime m_lastExpiryPass;
    JovDayLogExpiry m_expiry;
    QMutex m_expiryLock;

    bool m_contentSwitch = false;
    mutable QMutex m_contentSwitchLock;
};

} // namespace Pyra

Q_DECLARE_METATYPE(Pyra::JovLog::Levels)
