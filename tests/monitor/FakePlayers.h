#pragma once

#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class QProcess;

// Starts and tracks the fake player "Vistrela" of the test bundle; every start, by the test or
// by the supervisor, leaves a line in one log file.
class FakePlayers
{
public:
    struct Start
    {
        qint64 startedAt = 0;
        qint64 listeningAt = 0;
        qint64 pid = 0;
        QStringList arguments;
    };

    FakePlayers();
    ~FakePlayers();

    // The fake beside the test's bundle: three folders above the test program's folder.
    [[nodiscard]] static QString program();
    [[nodiscard]] QString logPath() const { return m_logPath; }

    // Starts a fake for the id with extra environment ("NAME=value"); false when it does not run.
    QProcess *start(const QString &wid, const QStringList &environment = {});
    // Waits until the given number of starts of the id are logged.
    bool waitForStarts(const QString &wid, int count, int timeout = 5000) const;
    [[nodiscard]] QList<Start> starts(const QString &wid = QString()) const;

    // Ends every fake ever logged and removes the pid blocks a killed fake leaves behind.
    void killAll();
    static void removeLeftoverBlock(const QString &wid);

private:
    QString m_logPath;
    QList<QProcess *> m_children;
};
