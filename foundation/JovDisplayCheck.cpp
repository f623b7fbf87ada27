/*
 * Guards the creation of the application object in two ways: a look at the arguments and
 * environment beforehand, and a message handler that stands while a check lives. The handler
 * reaches its state through one global pointer, since Qt accepts only a plain function. The
 * constructor fills that pointer and then installs the handler; the destructor takes both away in
 * reverse and replays what was held, in order of arrival.
 */
#include "JovDisplayCheck.h"

#include "JovLog.h"

#include <QByteArray>
#include <QFileInfo>
#include <QList>

#include <cstdlib>

namespace Pyra {

namespace {

// Holds its own copies, because the context handed to a handler is valid only during the call.
// File, line and function are not kept, so replayed messages carry none.
struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};

struct CheckState
{
    QString program;
    std::function<void()> atFailure;
    QtMessageHandler before = nullptr;
    QList<HeldMessage> held;
};

CheckState *g_check = nullptr;

void checkingHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        g_check->held.append({ type, QByteArray(context.category), message });
        return;
    }
    const QByteArray display = qgetenv("DISPLAY");
    JovLog::toErrorOutput(
        QStringLiteral("the window system cannot be reached (DISPLAY \"%1\"); not started. Start it in a desktop "
                       "session, with DISPLAY naming a running X server, or under xvfb-run.")
            .arg(QString::fromLocal8Bit(display)),
        g_check->program);
    if (g_check->atFailure)
        g_check->atFailure();
    // the half-made application object must not run its exit handlers
    std::_Exit(1);
}

bool waylandReachable()
{
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_SOCKET"))
        return true;
    // With neither variable set, a Wayland client tries the socket name wayland-0 in the runtime
    // folder.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/wayland-0"));
}

} // namespace

JovDisplayCheck::JovDisplayCheck(const QString &program, std::function<void()> atFailure)
{
    // The state must exist before the handler goes in, as the handler uses g_check without a null
    // test.
    g_check = new CheckState { program, std::move(atFailure), nullptr, {} };
    g_check->before = qInstallMessageHandler(checkingHandler);
}

JovDisplayCheck::~JovDisplayCheck()
{
    // The earlier handler comes back first; otherwise the replay below would land in
    // checkingHandler again.
    qInstallMessageHandler(g_check->before);
    CheckState *const check = g_check;
    g_check = nullptr;
    for (const HeldMessage &message : std::as_const(check->held)) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
    delete check;
}

QString JovDisplayCheck::missingDisplay(const QStringList &arguments)
{
    QString platforms = qEnvironmentVariable("QT_QPA_PLATFORM");
    bool displayArgument = false;
    // Stops one short of the end, so an option in last place, which has no value, is ignored; of
    // several -platform options the last wins.
    for (int i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("-platform"))
            platforms = arguments.at(i + 1);
        else if (arguments.at(i) == QLatin1String("-display"))
            displayArgument = true;
    }
    if (platforms.isEmpty()) {
        // what Qt tries without a choice: X, and Wayland first in a Wayland session
        platforms = QStringLiteral("xcb");
        if (qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland"))
            platforms.prepend(QStringLiteral("wayland;"));
    }
    const bool x = displayArgument || !qEnvironmentVariableIsEmpty("DISPLAY");
    for (const QString &entry : platforms.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = entry.section(QLatin1Char(':'), 0, 0).trimmed();
        // One usable entry is enough. With "wayland;xcb", no Wayland socket and DISPLAY set, the
        // first entry fails and xcb passes; a name such as offscreen passes without a display.
        if (name == QLatin1String("xcb") ? x : name.startsWith(QLatin1String("wayland")) ? waylandReachable() : true)
            return QString();
    }
    return QStringLiteral("no display to show windows on: neither DISPLAY nor WAYLAND_DISPLAY is set; not started. "
                          "Start it in a desktop session, with DISPLAY set, or under xvfb-run.");
}

} // namespace Pyra
