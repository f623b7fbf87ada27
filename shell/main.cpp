// Entry point of a player window process: one process per window id.

#include "JovCom.h"
#include "JovConfig.h"
#include "JovConfigManager.h"
#include "JovContentManager.h"
#include "JovDefs.h"
#include "JovDirectionModel.h"
#include "JovHeap.h"
#include "JovImageProvider.h"
#include "JovLog.h"
#include "JovManager.h"
#include "JovMediaItemIdManager.h"
#include "JovShareContext.h"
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
#include <QSharedMemory>
#include <QStandardPaths>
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
            if (i + 1 >= arguments.size())
                return;
            if (arguments.at(i + 1).startsWith(QLatin1Char('-')))
                continue;
            const QString value = arguments.at(++i);
            if (value.startsWith(QLatin1String("WID"), Qt::CaseInsensitive))
                g_options.windowId = value;
        } else if (matches(argument, {"--locale", "-lc"})) {
            if (i + 1 >= arguments.size())
                return;
            if (arguments.at(i + 1).startsWith(QLatin1Char('-')))
                continue;
            g_options.locale = arguments.at(++i);
        }
    }
}

void myMessageHandler(QtMsgType, const QMessageLogContext &, const QString &) {}

// The window id in force: "WID" and nine digits, the prefix in any case and written upper case;
// anything else is the main window.
QString windowIdInForce(const QString &parsed)
{
    static const QRegularExpression pattern(QStringLiteral("^WID\\d{9}$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(parsed).hasMatch() ? parsed.toUpper() : JovConfig::CONFIG_ID_MAIN;
}

bool takeProcessIdBlock(QSharedMemory &block)
{
    // A block left by a process that ended without detaching goes away with our detach. The block's
    // system key comes from the inode of a key file, so a new key file can also meet blocks that
    // other ended processes left: each goes the same way, a few at most. A block that a running
    // process holds stays, and the start is refused.
    constexpr int LeftBlocksRemovedAtMost = 8;
    for (int attempt = 0; !block.create(sizeof(qint64), QSharedMemory::ReadWrite); ++attempt) {
        if (block.error() != QSharedMemory::AlreadyExists || attempt == LeftBlocksRemovedAtMost
            || !block.attach(QSharedMemory::ReadWrite))
            return false;
        block.detach();
    }
    block.lock();
    const qint64 pid = qint64(::getpid());
    memcpy(block.data(), &pid, sizeof(pid));
    block.unlock();
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // the mapped block size is fixed once the window is up (JovManager::startUp)
    Pyra::JovHeap::setUpHeaps();
    // The web engine's library loads with the first web view, not with the program; its views
    // draw through OpenGL contexts shared with the one of shareContext.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QApplication app(argc, argv);
    JovShareContext shareContext;

    parseCommandLineArgs(app.arguments());
    if (!g_options.locale.isEmpty())
        QLocale::setDefault(QLocale(g_options.locale));
    qputenv("QT_MEDIA_BACKEND", JovDefs::PlatformMediaBackend.toUtf8());

    // the settings record's rule: a window id the record refuses would play as the main window
    if (!JovConfig::validateId(g_options.windowId)) {
        qCritical("Vistrela: the window id \"%s\" is neither the main window (%s) nor a sub window"
                  " (WID000000011 to WID999999999); not started.",
                  qPrintable(g_options.windowId), qPrintable(JovConfig::CONFIG_ID_MAIN));
        return 1;
    }
    const QString windowId = windowIdInForce(g_options.windowId);
    JovCom::setWid(windowId);

    QSharedMemory processIdBlock;
    processIdBlock.setKey(JovDefs::ApplicationId + QLatin1Char('.') + windowId + QStringLiteral(".pid"));
    if (!takeProcessIdBlock(processIdBlock)) {
        qCritical("Vistrela: window %s is not started: %s", qPrintable(windowId),
                  qPrintable(processIdBlock.errorString()));
        return -2;
    }

    qint64 splashPid = 0;
    if (!g_options.withoutSplash && JovConfig::validateAsMainId(g_options.windowId)) {
        const QString splash = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("splash.exe"));
        const QFileInfo info(splash);
        if (info.exists() && info.isExecutable() && !QProcess::startDetached(splash, {}, QString(), &splashPid))
            splashPid = 0;
    }

    if (!g_options.noSilent)
        qInstallMessageHandler(myMessageHandler);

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
    config.setId(g_options.windowId);
    config.setOpenSettings(g_options.openSettings);
    QString loadMessage;
    const bool loaded = config.load(&loadMessage);
    // a deleted sub window neither plays nor makes its row again
    if (!loaded && config.rowMissing()) {
        qWarning("%s", qPrintable(loadMessage));
        return 1;
    }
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
    // The record keeps the row untouched until a read of it succeeds; say why it plays defaults.
    if (!loaded && !loadMessage.isEmpty())
        JovLog::warn(loadMessage);

    manager.setConfig(&config);
    manager.setupIpcManager();

    config.lockSetter();
    QQuickStyle::setStyle(QStringLiteral("Universal"));
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Vistrela/qml_qt6/qml/main.qml")));
    shareContext.install();
    if (engine.rootObjects().isEmpty())
        return -1;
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
