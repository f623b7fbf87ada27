#pragma once

// What the walk tests share: the player's window and settings, its screen told by colours, its log
// and CPU time, and a busy core to run it on.

#include "TestSupport.h"

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class QProcess;

namespace Pyra {
class JovConfig;
}

namespace PlayerWalk {

// Where the player's window is put.
inline const QRect WindowRect(0, 0, 320, 240);

// Stores the main window's settings for a walk of the folder: each item for the display time, the
// day log with its content-start lines, no transition and no motion effect, the window at
// WindowRect; then whatever more does. False when they cannot be stored.
bool writeSettings(const QString &contentFolder, qint64 duration,
    const std::function<void(Pyra::JovConfig &)> &more = {});

// A picture of one colour at the window's size.
bool writePicture(const QString &path, const QColor &colour);

// What the player's window shows, told by points clear of the centred logo: "red", "green",
// "blue" or "black" when every point agrees, else "mixed".
[[nodiscard]] QString screenLabel();

// The main window's day log, and how often its content-start lines name the file.
[[nodiscard]] QString mainLog();
[[nodiscard]] int starts(const QString &name);
// After a failed test: the first lines of the day log.
void showLogIfFailed();

// Lines that name the file.
[[nodiscard]] int linesNaming(const QStringList &lines, const QString &name);
// The day log's lines that name the file, but for its start lines.
[[nodiscard]] QStringList linesAbout(const QString &name);

using TestSupport::cpuMs;

// The player program (VISTRELA_PROGRAM of the test target) walking a folder, run as an ordinary
// user (see PlayerProcess::startAsOrdinaryUser); killed when it goes.
class Player
{
public:
    ~Player() { kill(); }
    // Stores the settings as writeSettings does, starts the player behind the wrapper (when there is
    // one) and waits for its local server; false when it does not answer.
    bool start(const QString &contentFolder, qint64 duration,
        const std::function<void(Pyra::JovConfig &)> &more = {}, const QStringList &wrapper = {});
    // Asks the player to quit; true when it ended with exit code 0.
    bool quit();
    void kill();
    [[nodiscard]] qint64 processId() const;

private:
    QProcess *m_process = nullptr;
};

// One core that three busy loops share with whatever is started through wrapper(), as on a small
// or busy machine.
class BusyCore
{
public:
    ~BusyCore() { stop(); }
    bool start();
    void stop();
    [[nodiscard]] bool running() const { return !m_loops.isEmpty(); }
    // The command that pins what follows it to the busy core.
    [[nodiscard]] QStringList wrapper() const;

private:
    int m_core = 0;
    QList<QProcess *> m_loops;
};

// Runs the test class; the whole run counts against QtTest's limit of 5 minutes per function,
// which these waits may reach, so the limit is raised to an hour unless set.
int exec(QObject *test, int argc, char **argv);

} // namespace PlayerWalk
