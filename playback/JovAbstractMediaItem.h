#pragma once

#include "JovDefs.h"
#include "JovMediaInfo.h"

#include <QAtomicInteger>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>

class QQmlEngine;
class QQuickItem;

namespace Pyra {

class JovAbstractTransitionItem;
class JovConfig;

// One content node on screen: the QML view a kind creates in "rootContent", the transitions
// into and out of it, and its playing state. Lives on the GUI thread.
class JovAbstractMediaItem : public QObject
{
    Q_OBJECT
public:
    // Transition bits of the state word, beside the playing-state bits of JovDefs.
    enum TransitionState : quint32 {
        TransitionState_Head = 128,
        TransitionState_Tail = 256,
        TransitionState_Running = 512,
    };

    explicit JovAbstractMediaItem(QObject *parent = nullptr);
    JovAbstractMediaItem(QQmlEngine *engine, QObject *parent);
    JovAbstractMediaItem(const QSharedPointer<JovMediaInfo> &mediaInfo, QObject *parent);
    JovAbstractMediaItem(QQmlEngine *engine, const QSharedPointer<JovMediaInfo> &mediaInfo, QObject *parent);
    ~JovAbstractMediaItem() override;

    virtual QQuickItem *createVisualItem() = 0;
    [[nodiscard]] virtual QString baseItemId() const;
    [[nodiscard]] virtual QString mainItemId() const = 0;
    [[nodiscard]] virtual QString itemManagerId() const;

    [[nodiscard]] QSharedPointer<JovMediaInfo> mediaInfo() const { return m_mediaInfo; }
    void setMediaInfo(const QSharedPointer<JovMediaInfo> &mediaInfo) { m_mediaInfo = mediaInfo; }
    [[nodiscard]] QQmlEngine *engine() const { return m_engine; }
    void setEngine(QQmlEngine *engine) { m_engine = engine; }
    [[nodiscard]] JovConfig *config() const { return m_config; }
    // Display time in ms: the setting, or the time written into the file name; 0 without settings.
    [[nodiscard]] qint64 displayTime() const;
    void setConfig(JovConfig *config) { m_config = config; }
    [[nodiscard]] int screenId() const { return m_screenId; }
    void setScreenId(int screenId) { m_screenId = screenId; }
    [[nodiscard]] QString id() const { return m_id; }

    // Read whole from any thread (the live updater polls it).
    [[nodiscard]] JovDefs::PlayingStates state() const { return m_state.loadAcquire(); }
    void setState(JovDefs::PlayingStates state) { m_state.storeRelease(state); }

    [[nodiscard]] bool isContentReady() const { return m_contentReady; }
    void setIsContentReady(bool ready);
    // The item's content is on its view (a picture loaded, a first video frame): what a start
    // line waits for. Kinds without a picture of their own count it shown once it is ready.
    [[nodiscard]] virtual bool isContentShown() const { return m_contentReady; }
    [[nodiscard]] bool hasErrorOccured() const { return m_errorOccured; }
    // Why the item failed, when that is known: what its content's loader or the item itself said.
    [[nodiscard]] QString errorReason() const { return m_errorReason; }
    void setErrorHasOccured(bool occured) { m_errorOccured = occured; }

    [[nodiscard]] QQuickItem *visualItem() const;
    [[nodiscard]] bool hasVisualItem() const { return visualItem() != nullptr; }
    void setVisualItem(QQuickItem *item);

    [[nodiscard]] JovAbstractTransitionItem *headTransitionItem() const { return m_headTransition; }
    void setHeadTransitionItem(JovAbstractTransitionItem *transition);
    [[nodiscard]] JovAbstractTransitionItem *tailTransitionItem() const { return m_tailTransition; }
    void setTailTransitionItem(JovAbstractTransitionItem *transition);

    [[nodiscard]] double zOrder() const;
    void setZOrder(double z);
    [[nodiscard]] virtual bool isVisible() const;
    virtual void setVisible(bool visible);
    [[nodiscard]] double opacity() const;
    void setOpacity(double opacity);
    [[nodiscard]] QQuickItem *parentItem() const;
    void setParentItem(QQuickItem *parent);
    [[nodiscard]] QQuickItem *getItemByName(const QString &name) const;

signals:
    void setupCompleted(QSharedPointer<Pyra::JovMediaInfo> mediaInfo);
    void started(QSharedPointer<Pyra::JovMediaInfo> mediaInfo);
    void paused(QSharedPointer<Pyra::JovMediaInfo> mediaInfo);
    void stopped(QSharedPointer<Pyra::JovMediaInfo> mediaInfo);
    void reachedToEnd(QSharedPointer<Pyra::JovMediaInfo> mediaInfo);
    void errorOccured(Pyra::JovAbstractMediaItem *item);
    void headTransitionFinished(Pyra::JovAbstractMediaItem *item);
    void tailTransitionStarted(Pyra::JovAbstractMediaItem *item);
    void aboutToDestroy(Pyra::JovAbstractMediaItem *item);
    void isContentReadyChanged(bool isReady);
    void contentShown();

public slots:
    virtual void setup() = 0;
    virtual void start() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void releaseResources() = 0;
    virtual void onTransitionStarted(Pyra::JovAbstractTransitionItem *transition);
    virtual void onTransitionPaused(Pyra::JovAbstractTransitionItem *transition);
    virtual void onTransitionStopped(Pyra::JovAbstractTransitionItem *transition);
    virtual void onErrorOccuredInItem(const QString &message = QString());
    virtual void onContentRequested(const QString &id);
    // An image provider could not give the content of the item with this id, for the reason given.
    void onContentFailed(const QString &id, const QString &reason);

protected slots:
    void onVisualItemDestroyed(QObject *object);
    void onVisualItemParentChanged(QQuickItem *parent);
    void onTransitionItemDestroyed(QObject *object);
    virtual void onContentLoadedChanged(bool isLoaded);

protected:
    virtual void init();
    [[nodiscard]] virtual QString baseItemQmlDeclaration() const;
    [[nodiscard]] virtual QString itemQmlDeclaration() const = 0;

    void beginSetup();
    void endSetup(bool emitSignal);
    void beginStart();
    void endStart(bool emitSignal);
    void beginPause();
    void endPause(bool emitSignal);
    void beginStop();
    void endStop(bool emitSignal);

    void setTransitionConnections(JovAbstractTransitionItem *transition);
    // An image provider said it could not give the content.
    [[nodiscard]] bool hasContentFailed() const { return m_contentFailed; }
    // Kinds release their view through its own destroyItem first; this is the fallback.
    void destroyVisualItem();

private:
    void construct();
    void assignTransition(JovAbstractTransitionItem *&slot, JovAbstractTransitionItem *transition);
    void deleteTransition(JovAbstractTransitionItem *&transition);

    QQmlEngine *m_engine = nullptr;
    QSharedPointer<JovMediaInfo> m_mediaInfo;
    JovConfig *m_config = nullptr;
    QAtomicInteger<quint32> m_state { 0 };
    int m_screenId = 1;
    // guarded: the QML engine may destroy the view on its own
    QPointer<QQuickItem> m_visualItem;
    JovAbstractTransitionItem *m_headTransition = nullptr;
    JovAbstractTransitionItem *m_tailTransition = nullptr;
    bool m_errorOccured = false;
    QString m_errorReason;
    // an image provider could not give the content
    bool m_contentFailed = false;
    bool m_contentReady = false;
    QString m_id;
};

} // namespace Pyra
