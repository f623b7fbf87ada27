/*
 * Plays a web page as a media item whose picture is a QML view made by the root content object.
 * Creation reads the link file, pushes its values into the view as properties and takes an engine
 * profile for it. Start, pause and stop then move one playing state, and the view's sound follows
 * that state together with the mute setting. Slots for the page's loading mark the content ready
 * when a load stops or fails, or at the first draw or its timeout.
 */
#include "JovWebItem.h"

#include "JovCommon.h"
#include "JovConfig.h"
#include "JovWebDocument.h"
#include "JovWebLink.h"
#include "JovWebLoginScript.h"
#include "JovWebProfiles.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTimer>

#if __has_include("JovMediaInfo.h")
#include "JovMediaInfo.h"
#define JOV_HAVE_MEDIAINFO 1
#endif
#if __has_include("JovAbstractTransitionItem.h")
#include "JovAbstractTransitionItem.h"
#define JOV_HAVE_TRANSITION 1
#endif

Q_LOGGING_CATEGORY(lcWebItem, "vistrela.playback.web")

namespace Pyra {

JovWebItem::JovWebItem(QObject *parent)
    : JovAbstractMediaItem(parent)
    , m_loginScript(new JovWebLoginScript(this))
{
    connectConfigSignals();
    // Without a configuration the item starts muted.
    m_muted = config() ? config()->muted() : true;
}

JovWebItem::~JovWebItem()
{
    // The item lets go of the view before asking it to destroy itself.
    if (QQuickItem *view = visualItem()) {
        setVisualItem(nullptr);
        QMetaObject::invokeMethod(view, "destroyItem");
    }
}

QString JovWebItem::mainItemId() const
{
    return baseItemId() + QStringLiteral("_main");
}

QString JovWebItem::itemQmlDeclaration() const
{
    // Empty, as the view comes from the root object's createWebItem rather than from a piece of
    // QML text.
    return {};
}

QString JovWebItem::getUrlLow(const QString &path, const QString &defaultUrl)
{
    return JovWebLink::getUrlLow(path, defaultUrl);
}

QString JovWebItem::nodePath() const
{
#ifdef JOV_HAVE_MEDIAINFO
    return mediaInfo() ? JovCommon::normalizeToFilePath(mediaInfo()->uri()) : QString();
#else
    return {};
#endif
}

bool JovWebItem::isLinkOrigin(const QUrl &url) const
{
    // m_webUrl is the address as the link names it, not the one the engine loads. While it is
    // empty no page counts as the link's.
    return !m_webUrl.isEmpty() && JovWebLoginScript::isSameOrigin(url, QUrl(m_webUrl));
}

QString JovWebItem::linkAddress(const QUrl &loaded) const
{
    if (m_documentPath.isEmpty() || !JovWebDocument::isServedUrl(loaded))
        return loaded.toString();
    return JovWebDocument(m_documentPath).fileUrl(loaded).toString(QUrl::FullyEncoded);
}

void JovWebItem::failLater(const QString &reason)
{
    // after the creation that may have called it has returned, so the item is one the screen knows
    QTimer::singleShot(0, this, [this, reason] {
        // An error reported while the timer was pending stands, and this reason is dropped. With
        // the item as context, the call is also dropped if the item is deleted first.
        if (!hasErrorOccured())
            onErrorOccuredInItem(reason);
    });
}

void JovWebItem::connectConfigSignals()
{
    JovConfig *record = config();
    if (!record)
        return;
    // The lambda lets the slot's default argument stand, so the colour goes to whichever view is
    // current when the signal comes.
    connect(record, &JovConfig::backgroundColorChanged, this, [this] { updateBackgroundColor(); });
    connect(record, &JovConfig::mutedChanged, this, &JovWebItem::setMuted);
}

QQuickItem *JovWebItem::createVisualItem()
{
    auto *appEngine = qobject_cast<QQmlApplicationEngine *>(engine());
    // Without an application engine or media info there is no root to ask, and the method ends up
    // returning null.
    QQuickItem *root = appEngine && mediaInfo()
        ? JovCommon::getItem(appEngine, JovDefs::Default_Root_Content_Name)
        : nullptr;
    QQuickItem *view = nullptr;
    if (root) {
        QVariant created;
        QMetaObject::invokeMethod(root, "createWebItem", Q_RETURN_ARG(QVariant, created),
            Q_ARG(QVariant, QVariant(baseItemId())));
        view = qobject_cast<QQuickItem *>(created.value<QObject *>());
    }
    if (view) {
        // Explicit C++ ownership keeps the QML garbage collector from deleting the item or its
        // login script while the view refers to them.
        QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
        QQmlEngine::setObjectOwnership(m_loginScript, QQmlEngine::CppOwnership);
        view->setProperty("itemObject", QVariant::fromValue<QObject *>(this));
        view->setProperty("loginObject", QVariant::fromValue<QObject *>(m_loginScript));
        view->setProperty("processWatch", QVariant::fromValue<QObject *>(JovWebProfiles::instance()));
        // The view is passed along because visualItem() does not know it until setVisualItem()
        // below.
        applyValuesToVisualItem(view);
    }
    setVisualItem(view);
    return view;
}

void JovWebItem::applyValuesToVisualItem(QQuickItem *view)
{
    if (!view)
        view = visualItem();
    if (!view)
        return;
    // Reading the link also refills m_loginScript, so the script type, delay and confirm address
    // pushed below belong to the same link.
    const JovWebLink link = JovWebLink::read(nodePath(), m_loginScript);
    m_loadOnStart = link.loadOnStart;
    m_webUrl = link.webUrl;
    m_documentPath = link.documentPath;

    JovConfig *record = config();
    takeProfile(view, link);
    view->setProperty("defaultMuted", record ? record->muted() : true);
    view->setProperty("audioMuted", false);
    view->setProperty("scriptEnabled", m_loginScript->type() != JovWebLoginScript::Type_None);
    view->setProperty("delay", m_loginScript->delay());
    view->setProperty("confirmUrl", m_loginScript->confirmUrl());
    view->setProperty("loginUser", link.loginUser);
    view->setProperty("loginPassword", link.loginPassword);
    view->setProperty("proxyUser", link.proxyUser);
    view->setProperty("proxyPassword", link.proxyPassword);
    view->setProperty("webLeft", link.left);
    view->setProperty("webTop", link.top);
    view->setProperty("webWidth", link.width);
    view->setProperty("webHeight", link.height);
    view->setProperty("defaultZoomFactor", link.zoomFactor);
    view->setProperty("scrollBars", link.scrollBars);
    view->setProperty("savingCookies", link.savingCookies);
    view->setProperty("httpAcceptLanguage", link.httpAcceptLanguage);
    // Not the same as scriptEnabled above, which tells whether the link has a login script: this
    // one is false for a page from a local folder.
    view->setProperty("scriptsEnabled", link.documentPath.isEmpty());
    // With loadOnStart, url is about:blank and preservedUrl holds the real address until start()
    // asks the view to load it. Otherwise both are the same for an INI link.
    view->setProperty("url", link.url);
    view->setProperty("preservedUrl", link.keptUrl);
    view->setProperty("loadUrlOnNewWindowRequested", link.loadUrlOnNewWindowRequested);
    updateBackgroundColor(view);
}

// The view's profile, before the page starts loading; it is given back when the view goes.
void JovWebItem::takeProfile(QQuickItem *view, const JovWebLink &link)
{
    // A view keeps its first profile, so applying the values again does not take a second one.
    if (view->property("engineProfile").value<QObject *>())
        return;
    JovWebProfiles *profiles = JovWebProfiles::instance();
    QObject *host = view->property("parentItem").value<QObject *>();
    JovConfig *record = config();
    QString why;
    QObject *profile = profiles->take(qmlEngine(view), host ? host : view, nodePath(), link,
                                      record ? record->httpCacheType() : 1, &why);
    if (!profile) {
        failLater(why.isEmpty() ? tr("The web page cannot be shown.") : why);
        return;
    }
    view->setProperty("engineProfile", QVariant::fromValue(profile));
    // The profile manager is the context, not this item, so the profile goes back even when the
    // item is deleted before its view. The QPointer becomes null if the profile itself is gone by
    // then.
    connect(view, &QObject::destroyed, profiles, [profiles, held = QPointer<QObject>(profile)] { profiles->giveBack(held); });
}

void JovWebItem::updateBackgroundColor(QQuickItem *view)
{
    if (!view)
        view = visualItem();
    JovConfig *record = config();
    if (!view || !record)
        return;
    view->setProperty("color", record->backgroundColor());
}

bool JovWebItem::isVisible() const
{
    const QQuickItem *view = visualItem();
    return view && view->isVisible() && view->property("shown").toBool();
}

void JovWebItem::setVisible(bool visible)
{
    if (QQuickItem *view = visualItem())
        view->setProperty("shown", visible);
}

void JovWebItem::setup()
{
    beginSetup();
    endSetup(true);
}

void JovWebItem::start()
{
    beginStart();
    // Loads the address held back at creation, and does so again at each start while loadOnStart
    // is set.
    if (QQuickItem *view = visualItem(); view && m_loadOnStart)
        QMetaObject::invokeMethod(view, "setUrlPreservedUrl");
#ifdef JOV_HAVE_TRANSITION
    // A transition that has already completed is not run again when the item resumes after a
    // pause.
    if (JovAbstractTransitionItem *head = headTransitionItem(); head && !head->isCompleted())
        head->start();
#endif
    setState(JovDefs::PlayingState_Started);
    endStart(true);
}

void JovWebItem::pause()
{
    beginPause();
#ifdef JOV_HAVE_TRANSITION
    if (JovAbstractTransitionItem *head = headTransitionItem())
        head->pause();
#endif
    // Mutes the view through setState(); the next start() brings the sound back according to
    // m_muted.
    setState(JovDefs::PlayingState_Paused);
    endPause(true);
}

void JovWebItem::stop()
{
    beginStop();
#ifdef JOV_HAVE_TRANSITION
    if (JovAbstractTransitionItem *head = headTransitionItem())
        head->stop();
#endif
    setState(JovDefs::PlayingState_Stopped);
    endStop(true);
}

void JovWebItem::releaseResources() { }

void JovWebItem::setState(JovDefs::PlayingState state)
{
    // Repeating a state neither touches the view nor emits the signal.
    if (state == m_webState)
        return;
    const JovDefs::PlayingState old = m_webState;
    m_webState = state;
    // Sound is possible only while started; any other state mutes the view, whatever m_muted says.
    if (QQuickItem *view = visualItem())
        view->setProperty("audioMuted", state == JovDefs::PlayingState_Started ? m_muted : true);
    emit stateChanged(old, state);
}

void JovWebItem::setMuted(bool muted)
{
    if (muted == m_muted)
        return;
    m_muted = muted;
    if (QQuickItem *view = visualItem()) {
        view->setProperty("defaultMuted", muted);
        // In other states the new value waits in m_muted. Unmuting a paused item leaves audioMuted
        // true until start() applies the change.
        if (m_webState == JovDefs::PlayingState_Started)
            view->setProperty("audioMuted", muted);
    }
}

void JovWebItem::onRecentlyAudiableChanged(bool audiable)
{
    QQuickItem *view = visualItem();
    if (!view || m_audibilityGuard)
        return;
    // Setting audioMuted may bring another audibility report before it returns; the guard makes
    // that nested call do nothing.
    m_audibilityGuard = true;
    // Silences a page that becomes audible while the item is muted or not started. A report that
    // the sound has ended changes nothing.
    if (audiable && (m_muted || m_webState != JovDefs::PlayingState_Started))
        view->setProperty("audioMuted", true);
    m_audibilityGuard = false;
}

void JovWebItem::onLoadStarted() { }

void JovWebItem::onLoadStopped()
{
    setIsContentReady(true);
}

void JovWebItem::onLoadSucceeded()
{
    // a coarse fallback for pages that never answer the animation-frame script
    if (!m_firstDrawTimer) {
        m_firstDrawTimer = new QTimer(this);
        m_firstDrawTimer->setSingleShot(true);
        connect(m_firstDrawTimer, &QTimer::timeout, this, &JovWebItem::onFirstDraw);
    }
    // Starting a running timer begins it anew: a second success 4 s after the first moves the
    // fallback to 14 s after the first.
    m_firstDrawTimer->start(FirstDrawTimeoutMs);
}

void JovWebItem::onLoadFailed()
{
    // A failed page counts as ready too; unlike failLater(), this reports no error for the item.
    setIsContentReady(true);
}

void JovWebItem::onFirstDraw()
{
    // An earlier draw does not stop the timer, so this can run again for the same page and must
    // bear repetition.
    setIsContentReady(true);
}

} // namespace Pyra
