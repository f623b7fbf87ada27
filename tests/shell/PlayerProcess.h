#pragma once

// The player program as a child process, seen from outside: its local server, its day log.

#include <QDateTime>
#include <QDir>
#include <QJsonObject>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

#include <functional>

class QProcess;

namespace Pyra {
class JovConfig;
}

namespace PlayerProcess {

// The data folder every player of this test shares.
[[nodiscard]] QString dataFolder();

// Sends one request to a window's server; the reply's parameter, or "" when none came (answered tells
// the two apart).
QString request(const QString &windowId, const QString &command, const QString &parameter = QString(),
    bool *answered = nullptr);

// True once the window's server answers, within ms.
bool waitForServer(const QString &windowId, int ms = 15000);

// Geometry of each viewable top-level X window titled "Vistrela", from xwininfo.
[[nodiscard]] QList<QRect> playerWindows();

// The one player window on the screen, or a null rectangle.
[[nodiscard]] QRect playerWindow();

// Runs xdotool with the arguments on the X display (pointer and keys, as a user would); false when
// it fails.
bool xdotool(const QStringList &arguments);

// Moves the pointer to the point of the X display and clicks the left button there.
bool click(const QPoint &point);

// Whether the window's process-id block exists (a process holds it, or one that ended left it).
[[nodiscard]] bool processIdBlockExists(const QString &windowId);

// The file of the window's local socket.
[[nodiscard]] QString socketPath(const QString &windowId);
// Waits within ms until the one player window passes the test; each look is tested once (QTRY's
// second look could meet a window that xwininfo missed for a moment). The last window seen goes to seen.
bool waitForWindow(const std::function<bool(const QRect &)> &test, int ms, QRect *seen = nullptr);

// Today's log file of the window.
[[nodiscard]] QString dayLog(const QString &windowId);

// Lines of the log file; empty when it cannot be read.
[[nodiscard]] QStringList logLines(const QString &log);

struct ContentStart
{
    QDateTime at; // to the second, as the log writes it
    QString name; // file name
};

// The log's content-start lines, in order.
[[nodiscard]] QList<ContentStart> contentStarts(const QString &log);

// File names of the log's content-start lines, in order.
[[nodiscard]] QStringList contentStartPaths(const QString &log);

// The test's content folder, "content" in its temporary folder.
class ContentFolder
{
public:
    explicit ContentFolder(const QTemporaryDir &base)
        : m_base(base)
    {
    }
    // The folder, or a file in it.
    [[nodiscard]] QString path(const QString &name = QString()) const;
    // Makes the folder empty again; false when it cannot be made.
    [[nodiscard]] bool renew() const;

private:
    const QTemporaryDir &m_base;
};

// Starts the player program (VISTRELA_PROGRAM) without the splash, keeping its debug output, which
// goes to "player<index>.txt" in the output folder; the process joins the list.
QProcess *startPlayer(QList<QProcess *> &players, const QDir &outputFolder, const QStringList &arguments = {},
    const QString &workingFolder = QString());

// QUIT through the main window's server, answered ACT, and a normal end with code 0 within 60 s.
bool quitPlayer(QProcess *player);

// Writes the main window's settings row as another process would: reads it, changes it, saves it.
bool writeRow(const std::function<void(Pyra::JovConfig &)> &change);

// A folder "content" with one picture in the given folder, and the main window's row playing it
// without transitions, in the rectangle and for the display time (ms) given.
bool prepareMainWindow(const QDir &folder, const QRect &rect, qint64 duration);

// The main window's settings row as stored; empty when there is none.
[[nodiscard]] QVariantMap storedRow();

// One settings group of the main window's row.
[[nodiscard]] QJsonObject storedGroup(const QString &group);

// The window rectangle of the main window's row.
[[nodiscard]] QRect storedRect();
// Starts the command (a player, or a wrapper such as taskset followed by the player) as an ordinary
// user would run it. Run by root, the test would see a file of mode 000 read all the same; so there
// the command keeps its uid but runs with no capability and no way to gain one, and meets the
// permissions of files and folders as an ordinary user does. IPC with it works as with any player.
void startAsOrdinaryUser(QProcess *process, const QStringList &command);

// Ends every player still running and forgets them all. After a failed test it first prints the end
// of each player's error output, kept in the folder as "player<index>.txt".
void endPlayers(QList<QProcess *> &players, const QDir &outputFolder);

// Ends a helper process that holds something (a database lock, say), if any, and forgets it.
void endHolder(QProcess *&holder);

} // namespace PlayerProcess
