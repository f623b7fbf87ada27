/*
 * Runs one player at a time on prepared content and tells what it showed, from the screen's pixels
 * and from the day log. Player::start writes the settings, launches the program and waits for its
 * server; screenLabel, starts and linesAbout are then asked while it plays. BusyCore loads a
 * single processor core and supplies the command prefix that puts a player on that same core. The
 * pictures are flat colours of the window's size, which is what makes a screen reading as simple
 * as a colour name.
 */
#include "PlayerWalk.h"

#include "JovConfig.h"
#include "JovIpcCommand.h"
#include "MotionEffect.h"
#include "PlayerProcess.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QtTest>

#include <sched.h>
#include <unistd.h>

using namespace Pyra;

namespace PlayerWalk {

namespace {

struct Colour
{
    QString name;
    QRgb rgb;
};

// Tolerates small shifts from scaling or colour conversion, yet keeps navy (18, 38, 58) apart from
// black: the blue channels differ by 58, above the limit of 40.
bool near(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) < 40 && qAbs(qGreen(a) - qGreen(b)) < 40 && qAbs(qBlue(a) - qBlue(b)) < 40;
}

// The last core this process may run on.
int lastAllowedCore()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof(set), &set) != 0)
        return 0;
    // Searches from the top and stops above 0, because core 0 is the answer anyway when nothing
    // higher is allowed.
    for (int core = CPU_SETSIZE - 1; core > 0; --core) {
        if (CPU_ISSET(core, &set))
            return core;
    }
    return 0;
}

} // namespace

bool writeSettings(const QString &contentFolder, qint64 duration, const std::function<void(JovConfig &)> &more)
{
    // The log is per day, not per run; without the removal, starts() would also count the content
    // of earlier players.
    QFile::remove(PlayerProcess::dayLog(JovConfig::CONFIG_ID_MAIN));
    QDir().mkpath(PlayerProcess::dataFolder());
    JovConfig config;
    config.setDirPath(PlayerProcess::dataFolder());
    if (!config.load(nullptr))
        return false;
    config.setDataDirPath(contentFolder);
    config.setDuration(duration);
    config.setEnableLogging(true);
    config.setLogContentStart(true);
    config.setTransTypeNumber(0);
    config.setMotionEffectType(MotionEffect::AnimationType_None);
    config.setWindowRect(WindowRect);
    // Called after the defaults above, so a test can override any of them.
    if (more)
        more(config);
    return config.save(nullptr);
}

bool writePicture(const QString &path, const QColor &colour)
{
    QImage image(WindowRect.size(), QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path);
}

// Names the colour in the window's rectangle, or gives "mixed" when the sample points disagree or
// match no known colour, as in the middle of a transition.
QString screenLabel()
{
    // "navy": the background of the sample web page
    static const QList<Colour> colours { { QStringLiteral("red"), qRgb(255, 0, 0) },
        { QStringLiteral("green"), qRgb(0, 255, 0) }, { QStringLiteral("blue"), qRgb(0, 0, 255) },
        { QStringLiteral("black"), qRgb(0, 0, 0) }, { QStringLiteral("navy"), qRgb(0x12, 0x26, 0x3a) } };
    const QImage shot = QGuiApplication::primaryScreen()
                            ->grabWindow(0, WindowRect.x(), WindowRect.y(), WindowRect.width(), WindowRect.height())
                            .toImage();
    QString label;
    // Twelve points relative to the window's corner, near its left and right sides. Nothing
    // between x = 40 and x = 280 is looked at.
    for (int y : { 60, 120, 180 }) {
        for (int x : { 10, 40, 280, 310 }) {
            const QRgb pixel = shot.pixel(x, y);
            QString name = QStringLiteral("mixed");
            for (const Colour &colour : colours) {
                // The search goes on after a match, so the later entry wins: (10, 19, 29) is
                // within 40 of both black and navy and is called navy.
                if (near(pixel, colour.rgb))
                    name = colour.name;
            }
            if (label.isEmpty())
                label = name;
            else if (label != name)
                return QStringLiteral("mixed");
        }
    }
    return label;
}

QString mainLog()
{
    return PlayerProcess::dayLog(JovConfig::CONFIG_ID_MAIN);
}

// Compares whole file names, so "a.png" does not count "aa.png".
int starts(const QString &name)
{
    return int(PlayerProcess::contentStartPaths(mainLog()).count(name));
}

void showLogIfFailed()
{
    if (QTest::currentTestFailed())
        qWarning().noquote() << "log:\n" << PlayerProcess::logLines(mainLog()).mid(0, 80).join(QLatin1Char('\n'));
}

// Counts lines, not occurrences: a line with the name twice adds one.
int linesNaming(const QStringList &lines, const QString &name)
{
    int n = 0;
    for (const QString &line : lines)
        n += line.contains(name) ? 1 : 0;
    return n;
}

// Leaves out the content-start lines, which starts() counts, so that what remains is whatever else
// the log says about the file.
QStringList linesAbout(const QString &name)
{
    QStringList found;
    for (const QString &line : PlayerProcess::logLines(mainLog())) {
        if (line.contains(name) && !line.contains(QLatin1String("[Content Start]")))
            found << line;
    }
    return found;
}

bool Player::start(const QString &contentFolder, qint64 duration, const std::function<void(JovConfig &)> &more,
    const QStringList &wrapper)
{
    // An earlier player must be gone before the settings are written: it would share their folder,
    // the log and the main window's server name.
    kill();
    if (!writeSettings(contentFolder, duration, more))
        return false;
    m_process = new QProcess;
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->setStandardOutputFile(QProcess::nullDevice());
    // taskset runs the player in its own place, so the process is the player
    QStringList command = wrapper + QStringList { QStringLiteral(VISTRELA_PROGRAM), QStringLiteral("--withoutSplashScreen") };
    // VISTRELA_TEST_PLAYER_OUTPUT=1 keeps the player's debug output on the test's error output
    if (qEnvironmentVariableIntValue("VISTRELA_TEST_PLAYER_OUTPUT"))
        command << QStringLiteral("--noSilent");
    PlayerProcess::startAsOrdinaryUser(m_process, command);
    // When this is false the process is kept, so kill() or the next start() still has to end it.
    return PlayerProcess::waitForServer(JovConfig::CONFIG_ID_MAIN);
}

bool Player::quit()
{
    // A failure here keeps the process, so that kill() can still end it. Once it has ended it is
    // forgotten, even if its exit code makes the result false.
    if (!m_process
        || PlayerProcess::request(JovConfig::CONFIG_ID_MAIN, JovIpcCommand::Cmd_Quit) != JovIpcCommand::Param_ACT
        || !m_process->waitForFinished(30000))
        return false;
    const bool clean = m_process->exitStatus() == QProcess::NormalExit && m_process->exitCode() == 0;
    delete m_process;
    m_process = nullptr;
    return clean;
}

void Player::kill()
{
    if (!m_process)
        return;
    m_process->kill();
    m_process->waitForFinished(5000);
    delete m_process;
    m_process = nullptr;
}

qint64 Player::processId() const
{
    return m_process ? m_process->processId() : 0;
}

// Three endless loops compete with the player for one core. At equal priority a player that wants
// the whole core gets about a quarter of it.
bool BusyCore::start()
{
    m_core = lastAllowedCore();
    for (int i = 0; i < 3; ++i) {
        auto *loop = new QProcess;
        // Listed before it starts, so stop() cleans up even when this or a later loop fails to
        // start.
        m_loops << loop;
        loop->start(QStringLiteral("taskset"),
            { QStringLiteral("-c"), QString::number(m_core), QStringLiteral("sh"), QStringLiteral("-c"),
                QStringLiteral("while :; do :; done") });
        if (!loop->waitForStarted(5000))
            return false;
    }
    return true;
}

void BusyCore::stop()
{
    for (QProcess *loop : std::as_const(m_loops)) {
        loop->kill();
        loop->waitForFinished(5000);
    }
    qDeleteAll(m_loops);
    m_loops.clear();
}

QStringList BusyCore::wrapper() const
{
    // start() picks the core, so it has to run before this prefix is handed to Player::start.
    return { QStringLiteral("taskset"), QStringLiteral("-c"), QString::number(m_core) };
}

int exec(QObject *test, int argc, char **argv)
{
    // Raises the limit per test function to one hour, 60 * 60 * 1000 = 3600000 ms, unless the
    // environment already sets one. It must be in place before qExec, which reads it.
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(60 * 60 * 1000));
    return QTest::qExec(test, argc, argv);
}

} // namespace PlayerWalk
