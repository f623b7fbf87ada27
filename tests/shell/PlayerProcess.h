#pragma once

// The player program as a child process, seen from outside: its local server, its day log.

#include <QDateTime>
#include <QDir>
#include <QList>
#include <QPoint>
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

// Moves the pointer of the X display to the point and clicks the left button there, as a user would
// (XTest, loaded at run time); false when the display or XTest cannot be had.
bool click(const QPoint &point);

// Whether the window's process-id block exists (a process holds it, or one that ended left it).
[[nodiscard]] bool processIdBlockExists(const QString &windowId);

// The file of the window's local socket.
[[nodiscard]] QString socketPath(const QString &windowId);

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

// Ends every player still running and forgets them all. After a failed test it first prints the end
// of each player's error output, kept in the folder as "player<index>.txt".
void endPlayers(QList<QProcess *> &players, const QDir &outputFolder);

} // namespace PlayerProcess
