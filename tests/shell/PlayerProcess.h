#pragma once

// The player program as a child process, seen from outside: its local server, its day log.

#include <QDateTime>
#include <QDir>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class QProcess;

namespace PlayerProcess {

// The data folder every player of this test shares.
[[nodiscard]] QString dataFolder();

// Sends one request to a window's server; the reply's parameter, or "" when none came.
QString request(const QString &windowId, const QString &command, const QString &parameter = QString());

// True once the window's server answers, within ms.
bool waitForServer(const QString &windowId, int ms = 15000);

// Geometry of each viewable top-level X window titled "Vistrela", from xwininfo.
[[nodiscard]] QList<QRect> playerWindows();

// The one player window on the screen, or a null rectangle.
[[nodiscard]] QRect playerWindow();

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

// Starts the command (a player, or a wrapper such as taskset followed by the player) as an ordinary
// user would run it. Run by root, the test would see a file of mode 000 read all the same; so there
// the command keeps its uid but runs with no capability and no way to gain one, and meets the
// permissions of files and folders as an ordinary user does. IPC with it works as with any player.
void startAsOrdinaryUser(QProcess *process, const QStringList &command);

// Ends every player still running and forgets them all. After a failed test it first prints the end
// of each player's error output, kept in the folder as "player<index>.txt".
void endPlayers(QList<QProcess *> &players, const QDir &outputFolder);

} // namespace PlayerProcess
