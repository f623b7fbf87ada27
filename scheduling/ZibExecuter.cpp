/*
 * Launches a list of actions as detached processes and reports finished() when none is left or the
 * attempts are used up. Each pass drops the actions that started and those whose program is
 * missing or not executable, so only failed launches are tried again. The waits between passes
 * block the calling slot, which is why the object is moved to its own thread before start() is
 * invoked.
 */
#include "ZibExecuter.h"

#include "JovCom.h"
#include "JovLog.h"
#include "ZibScheduler.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace Nerot {

ZibExecuter::ZibExecuter(const QList<ZibExecutableInfo> &actions, ZibScheduler *scheduler)
    : QObject(nullptr)
    , m_pending(actions)
    , m_scheduler(scheduler)
{
    // With this object as context, the lambda runs on the executer's thread and is disconnected
    // when the executer is destroyed.
    if (m_scheduler)
        connect(m_scheduler, &QObject::destroyed, this, [this] { m_scheduler = nullptr; });
}

ZibExecuter::~ZibExecuter() = default;

// An empty name or one with a slash is returned as it is, so an empty path ends up in the caller's
// "not found" branch.
QString ZibExecuter::resolveProgram(const QString &program)
{
    if (program.isEmpty() || program.contains(QLatin1Char('/')))
        return program;
    return QStandardPaths::findExecutable(program);
}

// Splits on spaces outside double quotes. A stored sudo sleep command of type TRG_Suspend becomes
// "sudo systemctl suspend"; the same words under another type stay unchanged.
QStringList ZibExecuter::programArguments(const ZibExecutableInfo &action)
{
    const QStringList stored = QProcess::splitCommand(action.arguments());
    // shutdown has no sleep option here: the stored sleep actions go through systemctl instead
    static const QStringList sleepCommand
        = { QStringLiteral("/sbin/shutdown"), QStringLiteral("-s"), QStringLiteral("now") };
    if (action.path() != QLatin1String("sudo") || stored != sleepCommand)
        return stored;
    if (action.type() == ZibDefs::TRG_Suspend)
        return { QStringLiteral("systemctl"), QStringLiteral("suspend") };
    if (action.type() == ZibDefs::TRG_Hibernate)
        return { QStringLiteral("systemctl"), QStringLiteral("hibernate") };
    return stored;
}

void ZibExecuter::start()
{
    m_attemptCount = 0;
    work();
}

void ZibExecuter::work()
{
    for (;;) {
        QList<ZibExecutableInfo> done;
        for (const ZibExecutableInfo &action : std::as_const(m_pending)) {
            const QString expanded = Pyra::JovCom::expandEnvironmentVariables(action.path());
            const QString resolved = resolveProgram(expanded);
            // Falls back to the expanded name so that the warning can say what was searched for.
            const QString program = resolved.isEmpty() ? expanded : resolved;
            const QFileInfo info(program);
            if (resolved.isEmpty() || !info.exists()) {
                Pyra::JovLog::warn(
                    QStringLiteral("Execution failed: specified path not found (%1)").arg(program));
                // A missing program is not retried: the action leaves the list after this pass.
                done << action;
                continue;
            }
            if (!info.isExecutable()) {
                Pyra::JovLog::warn(
                    QStringLiteral("Execution failed: specified path is not an executable format (%1)")
                        .arg(program));
                done << action;
                continue;
            }
            // program and argument list: no shell ever reads the command line
            QProcess process;
            process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
            process.setProgram(program);
            process.setArguments(programArguments(action));
            const QString workingDirectory
                = Pyra::JovCom::expandEnvironmentVariables(action.workingDirectory());
            if (!workingDirectory.isEmpty())
                process.setWorkingDirectory(workingDirectory);
            if (m_attemptCount > 0) {
                Pyra::JovLog::notice(QStringLiteral("Retrying process launch (attempt %2): \"%1\".")
                                         .arg(program, QString::number(m_attemptCount)));
            }
            qint64 pid = 0;
            // The process outlives the local QProcess, which is destroyed at the end of this
            // iteration.
            if (process.startDetached(&pid)) {
                done << action;
                Pyra::JovLog::notice(QStringLiteral("Process \"%1\" (PID %2) has started.")
                                         .arg(program, QString::number(pid)));
            } else {
                Pyra::JovLog::warn(QStringLiteral("Failed to start process \"%1\".").arg(program));
            }
        }
        ++m_attemptCount;
        // Removal waits until the loop over m_pending is over, and takes all entries equal to a
        // finished one.
        for (const ZibExecutableInfo &action : std::as_const(done))
            m_pending.removeAll(action);
        // The count is 1 after the first pass and 4 after the fourth, which makes one launch and
        // up to three retries.
        if (m_pending.isEmpty() || m_attemptCount > 3)
            break;
        QEventLoop loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    emit finished();
}

} // namespace Nerot
