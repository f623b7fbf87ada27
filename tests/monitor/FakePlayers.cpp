/*
 * Starts fake players and learns from a shared log file which ones ran, including those started by
 * another process. The constructor clears the log and puts its path into the environment, which
 * started processes inherit, so the object must exist before any of them is started. starts()
 * reads the log afresh on each call and waitForStarts() polls it. killAll(), also run by the
 * destructor, uses the log to find processes that are not children of the test and then deletes
 * it.
 */
#include "FakePlayers.h"

#include "JovDefs.h"
#include "JovSharedBlock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <signal.h>

FakePlayers::FakePlayers()
    : m_logPath(QDir(QDir::tempPath()).filePath(QStringLiteral("fake_player_starts.log")))
{
    QFile::remove(m_logPath);
    qputenv("FAKE_PLAYER_LOG", m_logPath.toLocal8Bit());
}

FakePlayers::~FakePlayers()
{
    killAll();
}

QString FakePlayers::program()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../../../Vistrela"));
}

QProcess *FakePlayers::start(const QString &wid, const QStringList &environment)
{
    auto *process = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only the first equals sign separates name and value: "A=b=c" sets A to "b=c".
    for (const QString &entry : environment)
        env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    process->setProcessEnvironment(env);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(program(), { QStringLiteral("--withoutSplashScreen"), QStringLiteral("--id"), wid });
    // Stored before the wait, so killAll() also deletes a process that failed to start. The
    // returned pointer stays owned by this object.
    m_children.append(process);
    if (!process->waitForStarted(5000))
        return nullptr;
    return process;
}

bool FakePlayers::waitForStarts(const QString &wid, int count, int timeout) const
{
    return QTest::qWaitFor([&] { return starts(wid).size() >= count; }, timeout);
}

QList<FakePlayers::Start> FakePlayers::starts(const QString &wid) const
{
    QList<Start> result;
    QFile file(m_logPath);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        // A line holds two times and the pid, then the arguments, all separated by tabs. Shorter
        // lines are skipped.
        if (fields.size() < 3)
            continue;
        Start start { fields.at(0).toLongLong(), fields.at(1).toLongLong(), fields.at(2).toLongLong(), fields.mid(3) };
        // The id has to equal one whole argument; part of an argument does not count. An empty id
        // selects all starts.
        if (wid.isEmpty() || start.arguments.contains(wid))
            result.append(start);
    }
    return result;
}

// The log has to be read before it is removed, as it is the only source for the pids of fakes
// started elsewhere and for the ids whose blocks need removing. A second call finds no log and no
// children and does nothing more than wait.
void FakePlayers::killAll()
{
    QStringList ids;
    for (const Start &start : starts()) {
        ::kill(pid_t(start.pid), SIGKILL);
        const int at = start.arguments.indexOf(QStringLiteral("--id"));
        if (at >= 0 && at + 1 < start.arguments.size())
            ids.append(start.arguments.at(at + 1));
    }
    for (QProcess *process : qAsConst(m_children)) {
        process->kill();
        process->waitForFinished(2000);
        delete process;
    }
    m_children.clear();
    // a detached fake is not our child: give it a moment to go before its block is removed
    QTest::qWait(100);
    ids.removeDuplicates();
    for (const QString &wid : qAsConst(ids))
        removeLeftoverBlock(wid);
    QFile::remove(m_logPath);
}

void FakePlayers::removeLeftoverBlock(const QString &wid)
{
    // the last detach of a block nobody holds removes it
    Pyra::JovSharedBlock block(QStringLiteral("%1.%2.pid").arg(Pyra::JovDefs::ApplicationId, wid));
    if (block.attach(Pyra::JovSharedBlock::ReadOnly))
        block.detach();
}
