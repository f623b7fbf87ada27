// Sentrel: the player's process monitor. One instance per user; a second start with "-sw"
// asks the running one to show its window.
#include "AppMain.h"
#include "Config.h"
#include "JovDefs.h"
#include "JovDisplayCheck.h"
#include "JovLog.h"
#include "JovMacOSNative.h"
#include "JovQuitSignals.h"
#include "JovSharedBlock.h"
#include "JovTranslator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QIcon>
#include <QRegularExpression>
#include <QStyleFactory>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstring>
#include <memory>
#include <thread>

#include <unistd.h>

namespace {

const QString PidBlockKey = Pyra::JovDefs::ApplicationId + QStringLiteral(".Sentrel.pid");
constexpr int CommandLockTries = 31;
constexpr qint64 LeftBlockWaitMs = 3000;

void parseArguments(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument.compare(QLatin1String("-sw"), Qt::CaseInsensitive) == 0
            || argument.compare(QLatin1String("--ShowWindow"), Qt::CaseInsensitive) == 0)
            Config::gOptions = true;
    }
}

// The process id a block holds, read without its lock: the lock of a killed monitor's block may
// never come free.
qint64 pidInBlock(Pyra::JovSharedBlock &block)
{
    qint64 pid = 0;
    if (block.attach(Pyra::JovSharedBlock::ReadOnly)) {
        std::memcpy(&pid, block.constData(), sizeof(pid));
        block.detach();
    }
    return pid;
}

// The file name of a process's program, without the mark of a program file replaced since it
// started; empty when it cannot be read.
QString programName(const QString &processFolder)
{
    QString name = QFileInfo(QFileInfo(processFolder + QStringLiteral("/exe")).symLinkTarget()).fileName();
    name.remove(QRegularExpression(QStringLiteral(" \\(deleted\\)$")));
    return name;
}

// Whether the process is a running monitor. Process ids are reused: a killed monitor's id may now
// belong to another program, which must not keep the monitor from starting.
bool isMonitor(qint64 pid)
{
    if (pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno != EPERM))
        return false;
    const QString own = programName(QStringLiteral("/proc/self"));
    // without a process table to look in, a live process counts as a monitor
    if (own.isEmpty())
        return true;
    return programName(QStringLiteral("/proc/%1").arg(pid)) == own;
}

bool createPidBlock(Pyra::JovSharedBlock &block)
{
    // A block left by a monitor that ended without removing it goes with its last user. Another
    // process reading it at that moment keeps it a little longer, so a block whose monitor no
    // longer runs (its process has ended, or its id now runs another program) is tried again for
    // a while; a block of a running monitor refuses the start.
    QElapsedTimer clock;
    clock.start();
    while (!block.create(sizeof(qint64))) {
        if (block.error() != Pyra::JovSharedBlock::AlreadyExists || isMonitor(pidInBlock(block))
            || clock.elapsed() > LeftBlockWaitMs)
            return false;
        QThread::msleep(50);
    }
    return true;
}

// Asks the running monitor to show its window; false when the block cannot be attached or stays
// locked. The block's lock() waits for as long as another holds it, so it runs on a thread of its
// own and the tries give up after about three seconds.
bool requestShow()
{
    enum Progress { Waiting, Locked, Failed };
    auto *block = new Pyra::JovSharedBlock(AppMain::CommandBlockKey);
    auto progress = std::make_shared<std::atomic<int>>(Waiting);
    std::thread([block, progress] {
        progress->store(block->attach() && block->lock() ? Locked : Failed);
    }).detach();
    for (int tries = 0; tries < CommandLockTries && progress->load() == Waiting; ++tries)
        QThread::msleep(100);
    if (progress->load() != Locked)
        return false; // a waiting thread keeps the block; the end of the process releases both
    const QByteArray text = AppMain::CommandShow.toLocal8Bit();
    char *data = static_cast<char *>(block->data());
    std::memcpy(data, text.constData(), size_t(text.size()));
    data[text.size()] = '\0';
    block->unlock();
    block->detach();
    delete block;
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    parseArguments(argc, argv);
    // without a display, making the application object would abort the process
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QString noDisplay = Pyra::JovDisplayCheck::missingDisplay(arguments);
    if (!noDisplay.isEmpty()) {
        Pyra::JovLog::toErrorOutput(noDisplay, QStringLiteral("Sentrel"));
        return 1;
    }

    auto pidBlock = std::make_unique<Pyra::JovSharedBlock>(PidBlockKey);
    if (!createPidBlock(*pidBlock)) {
        const char *why = "another process monitor is already running";
        if (Config::gOptions)
            why = requestShow() ? "another process monitor is already running; it was asked to show its window"
                                : "another process monitor is already running; it did not take the request to "
                                  "show its window";
        std::fprintf(stderr, "Sentrel: %s.\n", why);
        return -2;
    }
    if (pidBlock->lock()) {
        const qint64 pid = qint64(::getpid());
        std::memcpy(pidBlock->data(), &pid, sizeof(pid));
        pidBlock->unlock();
    }

    QIcon::setFallbackThemeName(QStringLiteral("default-theme"));
    auto displayCheck = std::make_unique<Pyra::JovDisplayCheck>(QStringLiteral("Sentrel"), [&pidBlock] {
        pidBlock.reset();
    });
    auto app = std::make_unique<QApplication>(argc, argv);
    displayCheck.reset();
    auto translator = std::make_unique<Pyra::JovTranslator>(app.get());
    translator->loadByCurrentLocale();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("fusion")));

    auto window = std::make_unique<AppMain>();
    if (Config::gOptions || Config::showWindowAtStartup())
        window->show();
    else
        JovMacOSNative::toggleDockIcon(false);
    // kill, Ctrl+C and the end of the session take Quit's way: what the user ticked is stored
    auto quitSignals = std::make_unique<Pyra::JovQuitSignals>();
    AppMain *const monitorWindow = window.get();
    const auto quit = [monitorWindow] { QMetaObject::invokeMethod(monitorWindow, "quitApp"); };
    QObject::connect(quitSignals.get(), &Pyra::JovQuitSignals::quitRequested, monitorWindow, quit);
    QObject::connect(app.get(), &QGuiApplication::commitDataRequest, monitorWindow, quit);

    const int result = QApplication::exec();
    quitSignals.reset();
    window.reset();
    translator.reset();
    app.reset();
    pidBlock.reset();
    return result;
}
