#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include "TestSupport.h"

class QProcess;

// Helpers for tests that run the real Sentrel (and player) programs of the build tree.
namespace SentrelTest {

using PlayerProcess = TestSupport::ProcessEntry;

[[nodiscard]] QString dataFolder();
// The monitor's day log as text ("" while there is none).
[[nodiscard]] QString monitorLog();

// The error output of a monitor that Processes started, so far.
[[nodiscard]] QString errorOutput(const QProcess *monitor);

// The command block's text, "" when it cannot be attached.
[[nodiscard]] QString readCommandBlock();
bool writeCommandBlock(const QString &text);
// The process id in the monitor's pid block, 0 when it cannot be attached.
[[nodiscard]] qint64 readMonitorPid();
// Waits until the monitor holds the pid block and its command block reads "Ready".
bool waitForMonitor(const QProcess *monitor, int timeout = 10000);
// Removes the blocks a killed monitor or player leaves behind.
void removeLeftoverMonitorBlocks();

// The monitor's window on the X display, from xwininfo: the first viewable one, or not viewable when
// none is.
struct MonitorWindow
{
    bool viewable = false;
    QPoint position;
};
[[nodiscard]] MonitorWindow monitorWindow();

// Whether the window's player answers a request within 3 s.
[[nodiscard]] bool playerAnswers(const QString &windowId);

// Player processes of this build tree started in this test's environment (same TMPDIR).
[[nodiscard]] QList<PlayerProcess> playerProcesses();

// The window ids of the monitor's settings file, sorted.
[[nodiscard]] QStringList storedTargets();

class Processes
{
public:
    ~Processes() { killAll(); }
    // wrapper: what runs the monitor in its own place (a clock of its own, for one)
    QProcess *startMonitor(
        const QStringList &arguments = {}, const QStringList &environment = {}, const QStringList &wrapper = {});
    QProcess *startPlayer(const QStringList &arguments);
    // Kills the started monitors and every player of this environment.
    void killAll();

private:
    QProcess *start(
        const QString &program, const QStringList &arguments, const QStringList &environment, const QStringList &wrapper);

    QList<QProcess *> m_children;
};

} // namespace SentrelTest
