/*
 * Builds a controller and a window manager on the settings record found in the context, and lets
 * tests play the other side: stored sub-window rows, fake servers that answer and log requests,
 * and direct key events. The record is looked up at each use and not kept, so SettingsTestObjects
 * has to publish first. publish() replaces the earlier set, while the follow methods add signal
 * connections that are otherwise missing because the controller is made without being bound to the
 * record.
 */
#include "WindowTestObjects.h"

#include "FakeWindowServer.h"
#include "SubWindowFixtures.h"
#include "JovConfig.h"
#include "JovDatabase.h"
#include "JovDefs.h"
#include "JovIpcCommand.h"
#include "JovManager.h"
#include "JovPinnedWindowInfo.h"
#include "JovScreenItemModel.h"
#include "JovSubWindowItemModel.h"
#include "JovToolWindowManager.h"
#include "JovWindowManager.h"
#include "MacOSNative.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QWindow>

using namespace Pyra;
namespace NameStrs = Pyra::JovDefs::NameStrs;
namespace GroupStrs = Pyra::JovDefs::GroupStrs;

namespace {
// A connection name of its own keeps the reading of stored rows apart from the connections the
// program uses.
const QString ReaderConnection = QStringLiteral("windowTestReader");
}

WindowTestObjects::WindowTestObjects(QQmlEngine *engine, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
{
    // the names exist from the start so that lookups made before publish() are not cached as missing
    setAll(nullptr, nullptr, nullptr, nullptr, nullptr);
}

WindowTestObjects::~WindowTestObjects()
{
    // The fakes have no parent, unlike the two managers, which are children of this object.
    qDeleteAll(m_fakes);
}

static JovConfig *publishedConfig(QQmlEngine *engine)
{
    if (!engine)
        return nullptr;
    // A missing name, a null value and an object of another class all end up as null here, so
    // callers need just one check.
    return qobject_cast<JovConfig *>(
        engine->rootContext()->contextProperty(QStringLiteral("appconfig")).value<QObject *>());
}

bool WindowTestObjects::publish()
{
    // This happens before the record is checked, so a publish without a record still removes the
    // previous objects.
    unpublish();
    JovConfig *config = publishedConfig(m_engine);
    if (!config) {
        qWarning("WindowTestObjects: no settings record published");
        return false;
    }
    m_manager = new JovManager(nullptr, nullptr, this);
    m_windowManager = new JovWindowManager(nullptr, config, this);
    // The "true" command exits at once with success, so starting a sub window launches a process
    // but shows nothing.
    m_windowManager->setSubWindowProgram(QStandardPaths::findExecutable(QStringLiteral("true")));
    // The two models belong to the window manager and the tool manager is a direct child of the
    // controller, so deleting those two also ends what these names refer to.
    setAll(m_manager, m_windowManager, m_windowManager->subWindowItemModel(), m_windowManager->screenItemModel(),
        m_manager->findChild<JovToolWindowManager *>(QString(), Qt::FindDirectChildrenOnly));
    return true;
}

void WindowTestObjects::unpublish()
{
    // The names turn null before anything is deleted, so no binding is left with a dying object.
    setAll(nullptr, nullptr, nullptr, nullptr, nullptr);
    qDeleteAll(m_fakes);
    m_fakes.clear();
    if (m_windowManager) {
        // The window manager gets its regular shutdown call while it is still whole, before the
        // delete.
        m_windowManager->quit();
        delete m_windowManager;
    }
    delete m_manager;
}

bool WindowTestObjects::insertSubWindow(const QString &wid, const QString &name, const QRect &rect, int state,
    bool pinning, bool autoStart, bool enabled)
{
    JovConfig *config = publishedConfig(m_engine);
    if (!config)
        return false;
    // QRect(10, 20, 300, 200) with state 0 and pinning on is stored as
    // {"Rect":{"height":200,"width":300,"x":10,"y":20},"State":0,"WindowPinning":true}, since
    // QJsonObject sorts its keys.
    const QJsonObject rectObject { { QStringLiteral("x"), rect.x() }, { QStringLiteral("y"), rect.y() },
        { QStringLiteral("width"), rect.width() }, { QStringLiteral("height"), rect.height() } };
    const QJsonObject windows { { QStringLiteral("Rect"), rectObject }, { QStringLiteral("State"), state },
        { QStringLiteral("WindowPinning"), pinning } };
    const QVariantMap values { { NameStrs::Id, wid }, { NameStrs::Enabled, enabled ? 1 : 0 },
        { NameStrs::ConfigType, 1 }, { NameStrs::Name, name },
        { NameStrs::UpdateTime, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")) },
        { NameStrs::AutoStart, autoStart ? 1 : 0 },
        { GroupStrs::Window, QJsonDocument(windows).toJson(QJsonDocument::Compact) } };
    QSqlDatabase db = config->getDataBaseObject();
    // Remembers whether the connection was open on entry, so that only one that was closed before
    // gets closed again and the program's open connection survives.
    const bool wasOpen = db.isOpen();
    QString message;
    const bool ok = JovDatabase::insertValueToDataBase(values, db, &message);
    if (!ok)
        qWarning("WindowTestObjects: row not written: %s", qPrintable(message));
    if (!wasOpen)
        db.close();
    return ok;
}

bool WindowTestObjects::storeWindowGroup(const QString &wid, const QString &json)
{
    QString message;
    const bool ok = JovDatabase::saveWindowInfo(wid, json.toUtf8(), &message);
    if (!ok)
        qWarning("WindowTestObjects: window group not written: %s", qPrintable(message));
    return ok;
}

bool WindowTestObjects::followPinning()
{
    JovConfig *config = publishedConfig(m_engine);
    if (!config)
        return false;
    // The connection ends when either the record or this object is destroyed, so the captured
    // pointer cannot outlive the record.
    connect(config, &JovConfig::windowPinningChanged, this, [config](bool pinning) {
        if (pinning)
            return;
        // The values are cleared in a local copy and only reach the record through
        // setPinnedWindow().
        JovPinnedWindowInfo info = config->pinnedWindow();
        info.clear();
        config->setPinnedWindow(info, false);
    });
    return true;
}

QVariantList WindowTestObjects::windowsNamed(const QString &objectName) const
{
    QVariantList found;
    // Hidden windows are in this list as well, so finding a window does not mean that it is
    // visible.
    for (QWindow *window : QGuiApplication::allWindows()) {
        if (window->objectName() == objectName)
            found.append(QVariant::fromValue<QObject *>(window));
    }
    return found;
}

int WindowTestObjects::windowLevel(QObject *window) const
{
    auto *qwindow = qobject_cast<QWindow *>(window);
    // winId() would create a native window where none exists yet; the handle check keeps this a
    // pure query.
    if (!qwindow || !qwindow->handle())
        return MacOSNative::WindowLevel_Normal;
    return MacOSNative::windowLevel(qwindow->winId());
}

void WindowTestObjects::sendKey(QObject *window, int key, int modifiers) const
{
    auto *qwindow = qobject_cast<QWindow *>(window);
    if (!qwindow)
        return;
    const auto mods = Qt::KeyboardModifiers(modifiers);
    // sendEvent() delivers at once, so both events have been handled on return and can live on the
    // stack. They carry no text, so handlers have to go by key and modifiers.
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QGuiApplication::sendEvent(qwindow, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QGuiApplication::sendEvent(qwindow, &release);
}

QVariantMap WindowTestObjects::storedRow(const QString &wid) const
{
    JovConfig *config = publishedConfig(m_engine);
    if (!config)
        return {};
    return storedSettingsRow(config->getDataBaseFilePath(), wid, ReaderConnection);
}

bool WindowTestObjects::startFakeWindow(const QString &wid)
{
    // An earlier fake for this window is deleted first; otherwise the insert below would drop its
    // pointer and leak it.
    stopFakeWindow(wid);
    auto *server = new FakeWindowServer(wid);
    server->answer(JovIpcCommand::Cmd_GetRunning, JovIpcCommand::Ret_Running, JovIpcCommand::Param_True);
    for (const QString &command : { JovIpcCommand::Cmd_SetRect, JovIpcCommand::Cmd_SetWindowState,
             JovIpcCommand::Cmd_SetWindowPinning, JovIpcCommand::Cmd_MoveToScreen }) {
        // Each of these commands is answered under its own name, so a Cmd_SetRect request gets
        // Cmd_SetRect with Param_ACT back.
        server->answer(command, command, JovIpcCommand::Param_ACT);
    }
    server->answer(JovIpcCommand::Cmd_Quit, JovIpcCommand::Res_Quit, JovIpcCommand::Param_ACT);
    // The fake is kept even when it is not listening, so it is still deleted later.
    m_fakes.insert(wid, server);
    return server->isListening();
}

void WindowTestObjects::stopFakeWindow(const QString &wid)
{
    // take() gives null for an unknown window, and deleting null does nothing.
    delete m_fakes.take(wid);
}

QStringList WindowTestObjects::fakeRequests(const QString &wid) const
{
    QStringList requests;
    // An unknown window gives an empty list, just like a fake that has received nothing.
    if (const FakeWindowServer *server = m_fakes.value(wid)) {
        for (const JovIpcCommand::Info &request : server->requests)
            requests.append(request.command + QLatin1Char(' ') + request.parameter);
    }
    return requests;
}

void WindowTestObjects::clearFakeRequests(const QString &wid)
{
    if (FakeWindowServer *server = m_fakes.value(wid))
        server->requests.clear();
}

bool WindowTestObjects::followTopmost()
{
    JovConfig *config = publishedConfig(m_engine);
    if (!config || !m_manager)
        return false;
    // A unique connection is refused when it already exists, so a second call for the same record
    // and controller returns false although the link is in place.
    return connect(config, &JovConfig::topmostChanged, m_manager, &JovManager::setTopmost, Qt::UniqueConnection);
}

void WindowTestObjects::setAll(
    QObject *manager, QObject *windowManager, QObject *subWindows, QObject *screens, QObject *tools)
{
    if (!m_engine)
        return;
    QQmlContext *context = m_engine->rootContext();
    context->setContextProperty(QStringLiteral("manager"), manager);
    context->setContextProperty(QStringLiteral("windowManager"), windowManager);
    context->setContextProperty(QStringLiteral("subWindowItemModel"), subWindows);
    context->setContextProperty(QStringLiteral("screenItemModel"), screens);
    context->setContextProperty(QStringLiteral("toolWinMgr"), tools);
}
