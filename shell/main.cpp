// Entry point of a player window process: one process per window id.

#include "JovCom.h"
#include "JovConfig.h"
#include "JovConfigManager.h"
#include "JovContentManager.h"
#include "JovDefs.h"
#include "JovDirectionModel.h"
#include "JovDisplayCheck.h"
#include "JovEndWatcher.h"
#include "JovHeap.h"
#include "JovImageProvider.h"
#include "JovLog.h"
#include "JovManager.h"
#include "JovMediaItemIdManager.h"
#include "JovShareContext.h"
#include "JovSharedBlock.h"
#include "JovTransitionModel.h"
#include "JovTranslator.h"
#include "JovVersionInfo.h"
#include "MotionEffect.h"
#include "TeskPdfImageProvider.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScopedPointer>
#include <QStandardPaths>
#include <atomic>
#include <memory>
#include <unistd.h>

using namespace Pyra;

namespace {

struct StartOptions
{
    bool primaryScreen = false;
    bool noSilent = false;
    bool disableSubWindow = false;
    bool withoutSplash = false;
    bool openSettings = false;
    QString windowId;
    QString locale;
    // why the "--id" option gives no window id, when it does not
    QString idProblem;
};

StartOptions g_options;

bool matches(const QString &argument, std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        if (argument.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void parseCommandLineArgs(const QStringList &arguments)
{
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (matches(argument, {"--primaryScreen", "--primary-screen", "--primary_screen", "-ps"})) {
            g_options.primaryScreen = true;
        } else if (matches(argument, {"--noSilent", "--no-silent", "--no_silent", "-ns"})) {
            g_options.noSilent = true;
        } else if (matches(argument,
                           {"--disableSubWindow", "--disableSub", "--disable-sub-window", "--disable-sub", "-ds"})) {
            g_options.disableSubWindow = true;
        } else if (matches(argument, {"--withoutSplashScreen", "--withoutSplash", "--without-splash-screen",
                                      "--without-splash", "-ws"})) {
            g_options.withoutSplash = true;
        } else if (matches(argument, {"--openSettings", "--open-settings", "-os"})) {
            g_options.openSettings = true;
        } else if (matches(argument, {"--id", "-id"})) {
            // a window id left out or mistyped must not start the main window in its place
            if (i + 1 >= arguments.size() || arguments.at(i + 1).startsWith(QLatin1Char('-'))) {
                g_options.idProblem = QStringLiteral("\"%1\" is not followed by a window id").arg(argument);
                continue;
            }
            // the last "--id" decides
            const QString value = arguments.at(++i);
            if (value.startsWith(QLatin1String("WID"), Qt::CaseInsensitive)) {
                g_options.windowId = value;
                g_options.idProblem.clear();
            } else {
                g_options.idProblem = QStringLiteral("the window id \"%1\" does not begin with WID").arg(value);
            }
        } else if (argument.startsWith(QLatin1String("--id="), Qt::CaseInsensitive)
                   || argument.startsWith(QLatin1String("-id="), Qt::CaseInsensitive)) {
            g_options.idProblem = QStringLiteral("\"%1\": give the window id as an argument of its own (%2 %3)")
                                      .arg(argument, argument.section(QLatin1Char('='), 0, 0),
                                           argument.section(QLatin1Char('='), 1));
        } else if (matches(argument, {"--locale", "-lc"})) {
            if (i + 1 >= arguments.size())
                return;
            if (arguments.at(i + 1).startsWith(QLatin1Char('-')))
                continue;
            g_options.locale = arguments.at(++i);
        }
    }
}

QtMessageHandler g_defaultMessageHandler = nullptr;

// Discards every message unless "--noSilent". The platform plugin reports a broken display
// connection just before it exits the process: that exit is taken here instead.
void myMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (g_options.noSilent && g_defaultMessageHandler)
        g_defaultMessageHandler(type, context, message);
    JovEndWatcher::checkDisplay();
}

// A start that is refused says why on the error output, silent or not.
int refuseStart(int exitCode, const QString &why)
{
    JovLog::toErrorOutput(why);
    return exitCode;
}

// The window id in force: "WID" and nine digits, the prefix in any case and written upper case;
// anything else is the main window.
QString windowIdInForce(const QString &parsed)
{
    static const QRegularExpression pattern(QStringLiteral("^WID\\d{9}$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(parsed).hasMatch() ? parsed.toUpper() : JovConfig::CONFIG_ID_MAIN;
}

bool takeProcessIdBlock(JovSharedBlock &block)
{
    // A block left by a process that ended without detaching goes away with our detach; the block's
    // key comes from its whole path in the temp folder, so only this window's blocks meet it. A
    // block that a running process holds stays, and the start is refused.
    constexpr int LeftBlocksRemovedAtMost = 8;
    for (int attempt = 0; !block.create(sizeof(qint64)); ++attempt) {
        if (block.error() != JovSharedBlock::AlreadyExists || attempt == LeftBlocksRemovedAtMost
            || !block.attach())
            return false;
        block.detach();
    }
    block.lock();
    const qint64 pid = qint64(::getpid());
    memcpy(block.data(), &pid, sizeof(pid));
    block.unlock();
    return true;
}

// The web engine's sandbox cannot run as root: started there, the engine ends the whole process with
// the first web page. As root the engine is told to run without it, before it starts; true when so.
bool runWebEngineWithoutSandboxAsRoot()
{
    if (::geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")
        || qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(QLatin1String("--no-sandbox")))
        return false;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return true;
}

// The web engine's processes write their log to the error output themselves: only its fatal lines
// stay, unless the log level is chosen in the engine's flags.
void quietWebEngineLog()
{
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.contains("--log-level") || flags.contains("--enable-logging"))
        return;
    flags += flags.isEmpty() ? "--log-level=3" : " --log-level=3";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

} // namespace

int main(int argc, char *argv[])
{
    const bool webWithoutSandbox = runWebEngineWithoutSandboxAsRoot();
    // the mapped block size is fixed once the window is up (JovManager::startUp)
    Pyra::JovHeap::setUpHeaps();
    // The web engine's library loads with the first web view, not with the program; its views
    // draw through OpenGL contexts shared with the one of shareContext.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);

    // the command line and the display are checked before the application object: without a
    // display, making it would abort the process
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    parseCommandLineArgs(arguments);
    if (!g_options.idProblem.isEmpty())
        return refuseStart(1, g_options.idProblem + QStringLiteral("; not started."));
    // the settings record's rule: a window id the record refuses would play as the main window
    if (!JovConfig::validateId(g_options.windowId)) {
        return refuseStart(1, QStringLiteral("the window id \"%1\" is neither the main window (%2) nor a sub window"
                                             " (WID000000011 to WID999999999); not started.")
                                  .arg(g_options.windowId, JovConfig::CONFIG_ID_MAIN));
    }
    const QString noDisplay = JovDisplayCheck::missingDisplay(arguments);
    if (!noDisplay.isEmpty())
        return refuseStart(1, noDisplay);
    auto displayCheck = std::make_unique<JovDisplayCheck>(QStringLiteral("Vistrela"));
    QApplication app(argc, argv);
    displayCheck.reset();
    JovShareContext shareContext;

    if (!g_options.locale.isEmpty())
        QLocale::setDefault(QLocale(g_options.locale));
    qputenv("QT_MEDIA_BACKEND", JovDefs::PlatformMediaBackend.toUtf8());
    const QString windowId = windowIdInForce(g_options.windowId);
    JovCom::setWid(windowId);

    JovSharedBlock processIdBlock;
    processIdBlock.setName(JovDefs::ApplicationId + QLatin1Char('.') + windowId + QStringLiteral(".pid"));
    if (!takeProcessIdBlock(processIdBlock)) {
        const QString why = processIdBlock.error() == JovSharedBlock::AlreadyExists
            ? QStringLiteral("it is already running")
            : processIdBlock.errorString();
        return refuseStart(-2, QStringLiteral("window %1 is not started: %2.").arg(windowId, why));
    }
    JovEndWatcher endWatcher(&processIdBlock,
                             QDir(QDir::tempPath()).filePath(JovDefs::IpcServerBaseName + windowId));

    qint64 splashPid = 0;
    if (!g_options.withoutSplash && JovConfig::validateAsMainId(windowId)) {
        const QString splash = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("splash.exe"));
        const QFileInfo info(splash);
        if (info.exists() && info.isExecutable() && !QProcess::startDetached(splash, {}, QString(), &splashPid))
            splashPid = 0;
    }

    g_defaultMessageHandler = qInstallMessageHandler(myMessageHandler);
    // the libraries' own lines (image decoders, the web engine and its processes) follow the same switch
    if (!g_options.noSilent) {
        JovLog::silenceOtherErrorOutput();
        quietWebEngineLog();
    }

    JovVersionInfo versionInfo;
    QCoreApplication::setOrganizationName(versionInfo.companyDomain());
    QCoreApplication::setOrganizationDomain(versionInfo.companyDomain());
    QCoreApplication::setApplicationName(versionInfo.productName());
    QCoreApplication::setApplicationVersion(versionInfo.productVersion());

    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dataFolder);
    JovCom::setConfigDirectoryPath(dataFolder);
    QCoreApplication::setOrganizationName(versionInfo.companyName());
    QDir().mkpath(QDir(dataFolder).filePath(QStringLiteral("Logs/") + windowId));

    JovTranslator translator(&app);
    translator.loadByCurrentLocale();
    MotionEffect::declareQML();

    QQmlApplicationEngine engine;
    auto *pdfProvider = new Lumo::TeskPdfImageProvider();
    auto *imageProvider = new JovImageProvider();
    engine.addImageProvider(QStringLiteral("PdfImageProvider"), pdfProvider);
    engine.addImageProvider(QStringLiteral("ImageProvider"), imageProvider);
    JovMediaItemIdManager::setPdfProvider(pdfProvider);
    JovMediaItemIdManager::setImageProvider(imageProvider);
    // every start shows the logo first: it is drawn while the window starts
    imageProvider->drawAhead(JovContentManager::createStartupMediaInfo()->uri());

    JovManager manager(&engine, &versionInfo);
    manager.setSplashScreenPid(splashPid);
    app.installEventFilter(&manager);

    JovTransitionModel transitionModel;
    JovDirectionModel directionModel;
    JovConfigManager configManager;
    JovManager::attachObjectToQmlEngine(&engine, &transitionModel, QStringLiteral("transTypeModel"));
    JovManager::attachObjectToQmlEngine(&engine, &directionModel, QStringLiteral("directionModel"));
    JovManager::attachObjectToQmlEngine(&engine, &configManager, QStringLiteral("configManager"));

    JovConfig config;
    QObject::connect(&config, &JovConfig::correctingImageOrientationWithExifChanged, imageProvider,
                     [imageProvider](bool on) { imageProvider->setCorrectingImageOrientationWithExif(on); });
    config.setDirPath(dataFolder);
    // one spelling of the id for the row, the socket, the log folder and the block
    config.setId(windowId);
    config.setOpenSettings(g_options.openSettings);
    QString loadMessage;
    const bool loaded = config.load(&loadMessage);
    // a deleted sub window neither plays nor makes its row again
    if (!loaded && config.rowMissing())
        return refuseStart(1, QStringLiteral("window %1 is not started: %2").arg(windowId, loadMessage));
    shareContext.start();

    JovLog::setBaseDirectory(config.logFolderPath());
    JovLog::setRetentionDays(config.logRetentionDays());
    JovLog::setContentSwitchEnabled(config.logContentStart());
    if (config.enableLogging())
        JovLog::start();
    QObject::connect(&config, &JovConfig::enableLoggingChanged, &app, [](bool on) {
        if (on)
            JovLog::start();
        else
            JovLog::stop();
    });
    QObject::connect(&config, &JovConfig::logRetentionDaysChanged, &app,
                     [](int days) { JovLog::setRetentionDays(days); });
    QObject::connect(&config, &JovConfig::logContentStartChanged, JovLog::instance(),
                     [](bool on) { JovLog::setContentSwitchEnabled(on); }, Qt::QueuedConnection);
    if (webWithoutSandbox) {
        const QString line = QStringLiteral("Running as root: web pages are shown without the web engine's sandbox,"
                                            " which cannot run as root.");
        JovLog::toErrorOutput(line);
        // the day log takes lines once its thread runs: the line goes in with its first start
        JovLog *log = JovLog::instance();
        const auto written = std::make_shared<std::atomic_bool>(false);
        const auto write = [line, written] {
            if (!written->exchange(true))
                JovLog::notice(line);
        };
        QObject::connect(log, &JovLog::started, log, write, Qt::SingleShotConnection);
        if (log->running())
            write();
    }
    // The record keeps the row untouched until a read of it succeeds; say why it plays defaults.
    if (!loaded && !loadMessage.isEmpty())
        JovLog::warn(loadMessage);

    manager.setConfig(&config);
    manager.setupIpcManager();
    // a termination signal takes the way out of QUIT: the settings are stored, nothing is left behind
    QObject::connect(&endWatcher, &JovEndWatcher::quitRequested, &manager, &JovManager::quitApp);

    config.lockSetter();
    QQuickStyle::setStyle(QStringLiteral("Universal"));
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Vistrela/qml_qt6/qml/main.qml")));
    shareContext.install();
    if (engine.rootObjects().isEmpty())
        return refuseStart(-1, QStringLiteral("the main window document could not be loaded; not started."));
    config.unLockSetter();

    if (g_options.primaryScreen) {
        const QRect r = config.windowRect();
        const QRect p = JovCommon::getPrimaryScreenRect();
        const int width = qMin(r.width(), p.width());
        const int height = qMin(r.height(), p.height());
        config.setWindowRect(QRect(p.left() + (p.width() - width) / 2, p.top() + (p.height() - height) / 2, width,
                                   height));
    }
    config.raiseWindowPositionSignals();
    manager.startUpWhenShown();

    const int result = app.exec();
    // whatever ended the loop, the logger thread ends with the process
    JovLog::stop();
    return result;
}
