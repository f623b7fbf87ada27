/*
 * Drives the player as a child process and judges it by what shows outside: its X windows, the
 * replies of its local server, its day log and its stored settings row. A test usually writes the
 * row with prepareMainWindow or writeRow, launches with startPlayer, waits for the server, and
 * finishes with quitPlayer or endPlayers. The helpers for settings and logs meet the player in the
 * folder that dataFolder derives from the environment, which the child inherits.
 */
#include "PlayerProcess.h"

#include "JovConfig.h"
#include "JovDefs.h"
#include "JovIpcClient.h"
#include "JovIpcCommand.h"
#include "JovSharedBlock.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <unistd.h>

using namespace Pyra;

namespace PlayerProcess {

// XDG_DATA_HOME has to be set before use; without it the result is a path relative to the working
// directory.
QString dataFolder()
{
    return QDir(QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"))).filePath(QStringLiteral("com.morvane.Vistrela"));
}

// Geometry of each viewable top-level X window titled "Vistrela", from xwininfo.
QList<QRect> playerWindows()
{
    QProcess tree;
    tree.start(QStringLiteral("xwininfo"), { QStringLiteral("-root"), QStringLiteral("-tree") });
    if (!tree.waitForFinished(5000))
        return {};
    // The quotes belong to the pattern, so a title that merely begins with the word does not
    // match.
    static const QRegularExpression line(
        QStringLiteral("^\\s*(0x[0-9a-f]+) \"Vistrela\""), QRegularExpression::MultilineOption);
    QList<QRect> windows;
    auto matches = line.globalMatch(QString::fromLocal8Bit(tree.readAllStandardOutput()));
    while (matches.hasNext()) {
        QProcess info;
        info.start(QStringLiteral("xwininfo"), { QStringLiteral("-id"), matches.next().captured(1) });
        if (!info.waitForFinished(5000))
            continue;
        const QString text = QString::fromLocal8Bit(info.readAllStandardOutput());
        // Also skips a window that closed between the tree listing and this query: xwininfo then
        // prints no map state.
        if (!text.contains(QLatin1String("Map State: IsViewable")))
            continue;
        // Reads one "label: value" field. The sign is allowed because a window may lie partly left
        // of or above the screen; a missing field gives 0.
        const auto number = [&text](const char *label) {
            const QRegularExpression field(QStringLiteral("%1:\\s+(-?\\d+)").arg(QLatin1String(label)));
            return field.match(text).captured(1).toInt();
        };
        windows << QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
            number("Height"));
    }
    return windows;
}

// The one player window on the screen, or a null rectangle.
QRect playerWindow()
{
    const QList<QRect> windows = playerWindows();
    // Two windows give a null rectangle just as none does, so a caller can't mistake one of
    // several for the player's.
    return windows.size() == 1 ? windows.first() : QRect();
}

bool xdotool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    // waitForFinished is also false when the tool could not be started, so a machine without
    // xdotool gives false here.
    return tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

bool click(const QPoint &point)
{
    return xdotool({ QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y()),
        QStringLiteral("click"), QStringLiteral("1") });
}

bool processIdBlockExists(const QString &windowId)
{
    JovSharedBlock block(JovDefs::ApplicationId + QLatin1Char('.') + windowId + QStringLiteral(".pid"));
    // Only NotFound proves absence. A block that exists but can't be attached, for want of
    // permission say, still counts as existing.
    if (!block.attach(JovSharedBlock::ReadOnly))
        return block.error() != JovSharedBlock::NotFound;
    block.detach();
    return true;
}

QString socketPath(const QString &windowId)
{
    // Qt puts a local server with a plain name into the temporary folder on Unix, so the path is
    // rebuilt from the same two parts.
    return QDir::cleanPath(QDir::tempPath() + QLatin1Char('/') + JovDefs::IpcServerBaseName + windowId);
}

bool waitForWindow(const std::function<bool(const QRect &)> &test, int ms, QRect *seen)
{
    QRect window;
    // The window is stored in the same step that tests it, so seen receives the very rectangle
    // that decided the result, not a later look.
    const bool passed = QTest::qWaitFor([&] { return test(window = playerWindow()); }, ms);
    if (seen)
        *seen = window;
    return passed;
}

QString request(const QString &windowId, const QString &command, const QString &parameter, bool *answered)
{
    JovIpcClient client(QStringLiteral("JovServer_") + windowId);
    // Shorter than the 4000 ms of the loop below, so that a missing reply normally ends as the
    // client's own error and the loop's limit is just a backstop.
    client.setReplyTimeout(3000);
    QSignalSpy received(&client, &JovIpcClient::recieved);
    QSignalSpy failed(&client, &JovIpcClient::errorOccured);
    client.send(JovIpcCommand::createCommandText({JovConfig::CONFIG_ID_MAIN, command, parameter}));
    QElapsedTimer clock;
    clock.start();
    // qWait runs the event loop, without which neither signal of the client could arrive.
    while (received.isEmpty() && failed.isEmpty() && clock.elapsed() < 4000)
        QTest::qWait(20);
    if (answered)
        *answered = !received.isEmpty();
    if (received.isEmpty())
        return QString();
    return JovIpcCommand::parse(received.first().at(0).toString()).parameter;
}

bool waitForServer(const QString &windowId, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        // An empty parameter counts as not running yet, whether no reply came or the reply carried
        // nothing.
        if (!request(windowId, JovIpcCommand::Cmd_GetRunning).isEmpty())
            return true;
        QTest::qWait(100);
    }
    return false;
}

// The date is taken anew at each call, so after midnight the path names the next day's file.
QString dayLog(const QString &windowId)
{
    return QDir(dataFolder()).filePath(QStringLiteral("Logs/%1/logs_%2.log")
                                           .arg(windowId, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
}

QStringList logLines(const QString &log)
{
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QList<ContentStart> contentStarts(const QString &log)
{
    QList<ContentStart> starts;
    static const QRegularExpression path(QStringLiteral("Path: (.*)$"));
    for (const QString &line : logLines(log)) {
        if (!line.contains(QLatin1String("[Content Start]")))
            continue;
        const auto match = path.match(line);
        // The time is the text before the first tab, the name the last part of the path: a line
        // starting "2026-01-02T10:00:00", then a tab, and ending "Path: /x/a.png" yields 10:00:00
        // and "a.png". A tagged line without a path is left out.
        if (match.hasMatch())
            starts.append({ QDateTime::fromString(line.section(QLatin1Char('\t'), 0, 0), Qt::ISODate),
                QFileInfo(match.captured(1)).fileName() });
    }
    return starts;
}

QStringList contentStartPaths(const QString &log)
{
    QStringList paths;
    for (const ContentStart &start : contentStarts(log))
        paths << start.name;
    return paths;
}

QString ContentFolder::path(const QString &name) const
{
    // With an empty name this is the folder itself, which renew relies on.
    return QDir(m_base.filePath(QStringLiteral("content"))).filePath(name);
}

bool ContentFolder::renew() const
{
    QDir(path()).removeRecursively();
    return QDir().mkpath(path());
}

// The caller's list takes over the process; endPlayers deletes it. A return from here does not
// mean that the player is up: waitForServer tells that.
QProcess *startPlayer(
    QList<QProcess *> &players, const QDir &outputFolder, const QStringList &arguments, const QString &workingFolder)
{
    auto *player = new QProcess;
    player->setProgram(QStringLiteral(VISTRELA_PROGRAM));
    player->setArguments(
        arguments + QStringList { QStringLiteral("--withoutSplashScreen"), QStringLiteral("--noSilent") });
    if (!workingFolder.isEmpty())
        player->setWorkingDirectory(workingFolder);
    // The size before the append is the new player's index, and endPlayers looks for the file
    // under that same index. Removing entries from the list in between would mix up the outputs.
    player->setStandardErrorFile(outputFolder.filePath(QStringLiteral("player%1.txt").arg(players.size())));
    player->setStandardOutputFile(QProcess::nullDevice());
    player->start();
    players << player;
    return player;
}

bool quitPlayer(QProcess *player)
{
    // The request goes to whichever process serves the main window, so the player passed in must
    // be that one. Without an ACT the wait is skipped and the process is left for endPlayers to
    // kill.
    return request(JovConfig::CONFIG_ID_MAIN, JovIpcCommand::Cmd_Quit) == JovIpcCommand::Param_ACT
        && player->waitForFinished(60000) && player->exitStatus() == QProcess::NormalExit
        && player->exitCode() == 0;
}

bool writeRow(const std::function<void(JovConfig &)> &change)
{
    JovConfig config;
    config.setDirPath(dataFolder());
    // Loading first keeps the settings that change does not touch; saving a fresh object would put
    // defaults in their place.
    if (!config.load(nullptr))
        return false;
    change(config);
    return config.save(nullptr);
}

bool prepareMainWindow(const QDir &folder, const QRect &rect, qint64 duration)
{
    const QString content = folder.filePath(QStringLiteral("content"));
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    if (!QDir().mkpath(content) || !image.save(QDir(content).filePath(QStringLiteral("a.png")))
        || !QDir().mkpath(dataFolder()))
        return false;
    // Runs only once the picture and both folders exist, so the stored row never points to missing
    // content.
    return writeRow([&](JovConfig &config) {
        config.setDataDirPath(content);
        config.setDuration(duration);
        config.setTransTypeNumber(0);
        config.setWindowRect(rect);
    });
}

QVariantMap storedRow()
{
    JovConfig config;
    config.setDirPath(dataFolder());
    QSqlDatabase db = config.getDataBaseObject();
    bool found = false;
    const QVariantMap row = config.loadAndGetParamsFromDataBase(db, JovConfig::CONFIG_ID_MAIN, nullptr, &found);
    // The row is already copied into the map, so the connection can close here and does not stay
    // open while a player uses the database.
    db.close();
    return found ? row : QVariantMap();
}

QJsonObject storedGroup(const QString &group)
{
    // A missing row or group ends as an empty object, since parsing empty bytes gives an empty
    // document.
    return QJsonDocument::fromJson(storedRow().value(group).toByteArray()).object();
}

QRect storedRect()
{
    return JovConfig::getMapFromJsonStringOfWindow(storedRow().value(QStringLiteral("Windows")).toByteArray())
        .value(QStringLiteral("Rect"))
        .toRect();
}

void startAsOrdinaryUser(QProcess *process, const QStringList &command)
{
    QStringList full = command;
    // setpriv replaces itself with the command, so the process id and kill() still reach the
    // player and not a wrapper around it.
    if (::geteuid() == 0) {
        full = QStringList { QStringLiteral("setpriv"), QStringLiteral("--no-new-privs"),
                   QStringLiteral("--inh-caps=-all"), QStringLiteral("--ambient-caps=-all"),
                   QStringLiteral("--bounding-set=-all"), QStringLiteral("--") }
            + command;
    }
    // takeFirst removes the program from the list, so what remains is exactly its arguments; the
    // order of these two lines matters, and the command must not be empty.
    process->setProgram(full.takeFirst());
    process->setArguments(full);
    process->start();
}

// The pointer is taken by reference and cleared, so a second call, from a test's cleanup say, does
// nothing.
void endHolder(QProcess *&holder)
{
    if (!holder)
        return;
    holder->kill();
    holder->waitForFinished(5000);
    delete holder;
    holder = nullptr;
}

void endPlayers(QList<QProcess *> &players, const QDir &outputFolder)
{
    if (QTest::currentTestFailed()) {
        for (int i = 0; i < players.size(); ++i) {
            QFile out(outputFolder.filePath(QStringLiteral("player%1.txt").arg(i)));
            // The last 3000 bytes are enough to show how a player ended without flooding the
            // test's output.
            if (out.open(QIODevice::ReadOnly))
                qWarning().noquote() << "player" << i << ":\n" << out.readAll().right(3000);
        }
    }
    for (QProcess *player : std::as_const(players)) {
        // Players that already ended, through quitPlayer for example, need no kill, only the
        // deletion below.
        if (player->state() != QProcess::NotRunning) {
            player->kill();
            // Waiting before the deletion reaps the child, so the next test does not meet its
            // window or server.
            if (!player->waitForFinished(30000))
                qWarning() << "a killed player did not end within 30 s:" << player->processId();
        }
    }
    qDeleteAll(players);
    players.clear();
}

} // namespace PlayerProcess
