/*
 * Gives tests of the process monitor the means to start it and players, and to watch them from
 * outside. State is read where the programs leave it: shared memory blocks for the pid and the
 * command text, files in the data folder, the X window tree and the IPC server of a player. The
 * Processes class owns what it starts; waitForMonitor() takes such a process and returns once the
 * monitor has announced itself. The functions that only read return an empty or zero result when
 * the source is missing, so callers can poll them.
 */
#include "SentrelTestSupport.h"

#include "AppMain.h"
#include "JovDefs.h"
#include "JovIpcClient.h"
#include "JovIpcCommand.h"
#include "JovSharedBlock.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <cstring>

#include <signal.h>

namespace SentrelTest {

namespace {

const QString MonitorPidKey = Pyra::JovDefs::ApplicationId + QStringLiteral(".Sentrel.pid");

} // namespace

// Follows XDG_DATA_HOME, which has to be set to the same folder for the test and for the programs
// it starts.
QString dataFolder()
{
    return QDir(QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"))).filePath(QStringLiteral("com.morvane.Vistrela"));
}

// The file is chosen by the current date, so lines logged before midnight are not found after it.
// A missing log and an empty one both give an empty string.
QString monitorLog()
{
    QFile file(QDir(dataFolder()).filePath(QStringLiteral("ProcMon_Logs/ProcMonLog_%1.txt")
                                              .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The file name is the property that Processes::start() sets on monitors only; for any other
// process the open fails and the result is empty.
QString errorOutput(const QProcess *monitor)
{
    QFile file(monitor->property("errorFile").toString());
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

QString readCommandBlock()
{
    Pyra::JovSharedBlock block(AppMain::CommandBlockKey);
    if (!block.attach(Pyra::JovSharedBlock::ReadOnly))
        return QString();
    block.lock();
    const char *data = static_cast<const char *>(block.constData());
    // The length is limited to the block size, so text without a terminator is not read past the
    // end. The string is a copy, made while the lock is held, and stays valid after the detach.
    const QString text = QString::fromLocal8Bit(data, int(qstrnlen(data, uint(block.size()))));
    block.unlock();
    block.detach();
    return text;
}

// Attaches to an existing block and never creates one, so it returns false when no block is there
// to receive the text.
bool writeCommandBlock(const QString &text)
{
    Pyra::JovSharedBlock block(AppMain::CommandBlockKey);
    if (!block.attach())
        return false;
    block.lock();
    const QByteArray bytes = text.toLocal8Bit();
    char *data = static_cast<char *>(block.data());
    std::memcpy(data, bytes.constData(), size_t(bytes.size()));
    // The terminator hides what is left of a longer earlier text: "Hi" written over "Ready" leaves
    // "dy" behind it, but readCommandBlock() stops after "Hi".
    data[bytes.size()] = '\0';
    block.unlock();
    block.detach();
    return true;
}

qint64 readMonitorPid()
{
    Pyra::JovSharedBlock block(MonitorPidKey);
    if (!block.attach(Pyra::JovSharedBlock::ReadOnly))
        return 0;
    qint64 pid = 0;
    block.lock();
    std::memcpy(&pid, block.constData(), sizeof(pid));
    block.unlock();
    block.detach();
    return pid;
}

// The monitor counts as ready when the pid block holds its own pid and the command block says
// "Ready". Neither is enough alone, as blocks may be left from another monitor. With a pid of 0
// the loop is skipped and the result is false.
bool waitForMonitor(const QProcess *monitor, int timeout)
{
    // taken once: a process that has ended has the id 0, which a missing block reads as too
    const qint64 pid = monitor->processId();
    QElapsedTimer clock;
    clock.start();
    while (pid > 0 && clock.elapsed() < timeout) {
        if (monitor->state() == QProcess::NotRunning) {
            // The rest of this branch only gathers facts for the warning: which process holds the
            // pid block and which TMPDIR it runs with, to tell whether it belongs to another test
            // run.
            const qint64 holder = readMonitorPid();
            QFile environ(QStringLiteral("/proc/%1/environ").arg(holder));
            QByteArray holderTemp;
            if (environ.open(QIODevice::ReadOnly)) {
                // The entries of this file are separated by zero bytes, not by line breaks.
                for (const QByteArray &pair : environ.readAll().split('\0')) {
                    if (pair.startsWith("TMPDIR="))
                        holderTemp = pair;
                }
            }
            qWarning().noquote() << "the monitor ended with code" << monitor->exitCode() << errorOutput(monitor)
                                 << "pid block" << holder << holderTemp << "own" << qgetenv("TMPDIR");
            return false;
        }
        if (readMonitorPid() == pid && readCommandBlock() == QLatin1String("Ready"))
            return true;
        // Waits with events running, which QProcess needs to notice that the monitor has ended.
        QTest::qWait(50);
    }
    qWarning().noquote() << "the monitor" << pid << "is not ready: pid block" << readMonitorPid()
                         << "command block" << readCommandBlock() << errorOutput(monitor);
    return false;
}

// Lists all windows with xwininfo, then asks about each one with the monitor's title and returns
// the position of the first that is viewable. A default result means that none was found or the
// listing timed out.
MonitorWindow monitorWindow()
{
    QProcess tree;
    tree.start(QStringLiteral("xwininfo"), { QStringLiteral("-root"), QStringLiteral("-tree") });
    if (!tree.waitForFinished(3000))
        return {};
    // The multiline option lets the caret match at the start of each line of the listing, not just
    // at the start of the output. The captured part is the window id used in the second query.
    static const QRegularExpression line(QStringLiteral("^\\s*(0x[0-9a-f]+) \"Vistrela Process Monitor\""),
        QRegularExpression::MultilineOption);
    auto matches = line.globalMatch(QString::fromLocal8Bit(tree.readAllStandardOutput()));
    while (matches.hasNext()) {
        QProcess info;
        info.start(QStringLiteral("xwininfo"), { QStringLiteral("-id"), matches.next().captured(1) });
        if (!info.waitForFinished(3000))
            continue;
        const QString text = QString::fromLocal8Bit(info.readAllStandardOutput());
        if (!text.contains(QLatin1String("Map State: IsViewable")))
            continue;
        // The minus sign is optional because a window can lie partly left of or above the screen's
        // origin.
        static const QRegularExpression x(QStringLiteral("Absolute upper-left X:\\s+(-?\\d+)"));
        static const QRegularExpression y(QStringLiteral("Absolute upper-left Y:\\s+(-?\\d+)"));
        return { true, QPoint(x.match(text).captured(1).toInt(), y.match(text).captured(1).toInt()) };
    }
    return {};
}

// To be called when no monitor or player is running: a block that is still held survives the
// detach. Keys without a block are passed over because attach() fails.
void removeLeftoverMonitorBlocks()
{
    const QStringList keys { MonitorPidKey, AppMain::CommandBlockKey,
                             Pyra::JovDefs::ApplicationId + QStringLiteral(".WID000000001.pid") };
    for (const QString &key : keys) {
        // the last detach of a block nobody holds removes it
        Pyra::JovSharedBlock block(key);
        if (block.attach())
            block.detach();
    }
}

bool playerAnswers(const QString &windowId)
{
    Pyra::JovIpcClient client(QStringLiteral("JovServer_") + windowId);
    // Shorter than the 3000 ms of the loop below, so the client's own timeout can be reported
    // before the loop gives up.
    client.setReplyTimeout(2000);
    // Both spies have to exist before the send, or an early signal would be missed.
    QSignalSpy received(&client, &Pyra::JovIpcClient::recieved);
    QSignalSpy failed(&client, &Pyra::JovIpcClient::errorOccured);
    client.send(Pyra::JovIpcCommand::createCommandText({ windowId, Pyra::JovIpcCommand::Cmd_GetRunning, QString() }));
    QElapsedTimer clock;
    clock.start();
    while (received.isEmpty() && failed.isEmpty() && clock.elapsed() < 3000)
        QTest::qWait(20);
    // Any reply counts, whatever it says; an error or silence gives false.
    return !received.isEmpty();
}

QStringList storedTargets()
{
    QSettings settings(QDir(dataFolder()).filePath(QStringLiteral("ProcMon.config")), QSettings::IniFormat);
    QStringList ids;
    const int size = settings.beginReadArray(QStringLiteral("TargetInfo"));
    for (int i = 0; i < size; ++i) {
        settings.setArrayIndex(i);
        ids << settings.value(QStringLiteral("WId")).toString();
    }
    settings.endArray();
    // Sorted so that callers can compare the ids without depending on the order in which they were
    // stored.
    ids.sort();
    return ids;
}

// Finds players by their program, so it also returns those that a monitor started and that are not
// in Processes.
QList<PlayerProcess> playerProcesses()
{
    return TestSupport::processesOf(QStringLiteral(VISTRELA_PROGRAM));
}

QProcess *Processes::start(
    const QString &program, const QStringList &arguments, const QStringList &environment, const QStringList &wrapper)
{
    auto *process = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &pair : environment)
        env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    process->setProcessEnvironment(env);
    // a wrapper runs the program in its own place, so the process is the program
    process->setProgram(wrapper.isEmpty() ? program : wrapper.first());
    // With the wrapper { "nice", "-n", "5" } the process runs nice with the arguments -n, 5, the
    // program and then the program's own arguments. Without a wrapper only the arguments are
    // passed.
    process->setArguments(wrapper.mid(1) + (wrapper.isEmpty() ? QStringList() : QStringList { program }) + arguments);
    // a monitor's error output is kept in a file of its own to be read; a player's goes to ours
    if (program == QLatin1String(SENTREL_PROGRAM)) {
        // Static, so the numbers go on across all Processes objects and no monitor overwrites the
        // error file of an earlier one in the same test program.
        static int started = 0;
        const QString file = QDir::temp().filePath(QStringLiteral("sentrel-errors-%1.txt").arg(++started));
        process->setProperty("errorFile", file);
        process->setStandardErrorFile(file);
    } else {
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    process->setStandardOutputFile(QProcess::nullDevice());
    process->start();
    process->waitForStarted(5000);
    // The process is kept and returned even if it did not start. Its id is then 0, which
    // waitForMonitor() answers with false.
    m_children.append(process);
    return process;
}

QProcess *Processes::startMonitor(const QStringList &arguments, const QStringList &environment, const QStringList &wrapper)
{
    return start(QStringLiteral(SENTREL_PROGRAM), arguments, environment, wrapper);
}

QProcess *Processes::startPlayer(const QStringList &arguments)
{
    return start(QStringLiteral(VISTRELA_PROGRAM), arguments, {}, {});
}

void Processes::killAll()
{
    // monitors first, so that none restarts a player that is being ended
    for (QProcess *process : std::as_const(m_children)) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(3000);
        }
    }
    // This list is taken after the monitors are gone, so it also catches players they had started
    // or restarted.
    for (const PlayerProcess &player : playerProcesses())
        ::kill(pid_t(player.pid), SIGKILL);
    // Pointers returned by the start functions are invalid from here on; clearing the list lets
    // killAll() be called again.
    qDeleteAll(m_children);
    m_children.clear();
}

} // namespace SentrelTest
