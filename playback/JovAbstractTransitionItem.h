#pragma once

#include "JovDefs.h"
#include "JovTransition.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QString>

namespace Pyra {

class JovConfig;
class JovScreenManager;

// Native side of one visual transition between two media views: its parameters, the QML view
// that draws it and the start/pause/stop protocol with that view. Resolves the "random" type.
class JovAbstractTransitionItem : public QObject
{
    Q_OBJECT
public:
    explicit JovAbstractTransitionItem(QObject *parent = nullptr);
    ~JovAbstractTransitionItem() override;

    virtual QQuickItem *createItem() = 0;

    void setScreenManager(JovScreenManager *manager) { m_screenManager = manager; }
    [[nodiscard]] JovScreenManager *screenManager() const { return m_screenManager; }
    void setEngine(QQmlEngine *engine) { m_engine = engine; }
    [[nodiscard]] QQmlEngine *engine() const { return m_engine; }
    void setConfig(JovConfig *config) { m_config = config; }
    [[nodiscard]] JovConfig *config() const { return m_config; }
    void setScreenId(int id) { m_screenId = id; }
    [[nodiscard]] int screenId() const { return m_screenId; }
    void setSide(JovDefs::TransitionSide side) { m_side = side; }
    [[nodiscard]] JovDefs::TransitionSide side() const { return m_side; }
    void setParentItem(QQuickItem *item);
    [[nodiscard]] QQuickItem *parentItem() const { return m_parentItem; }
    void setTargetVisualItem(QQuickItem *item) { m_targetVisualItem = item; }
    [[nodiscard]] QQuickItem *targetVisualItem() const { return m_targetVisualItem; }
    void setPreviousVisualItem(QQuickItem *item) { m_previousVisualItem = item; }
    [[nodiscard]] QQuickItem *previousVisualItem() const { return m_previousVisualItem; }
    void setTargetVisualItemId(const QString &id) { m_targetVisualItemId = id; }
    [[nodiscard]] QString targetVisualItemId() const { return m_targetVisualItemId; }
    void setPreviousVisualItemId(const QString &id) { m_previousVisualItemId = id; }
    [[nodiscard]] QString previousVisualItemId() const { return m_previousVisualItemId; }

    // a random type (-1) is replaced by a concrete type, direction and angle
    void setTransition(const JovTransition &transition);
    [[nodiscard]] JovTransition transition() const { return m_transition; }

    [[nodiscard]] QQuickItem *item() const;
    void setItem(QQuickItem *item);
    [[nodiscard]] bool isCompleted() const;
    [[nodiscard]] QString baseItemId() const;

signals:
    void started(Pyra::JovAbstractTransitionItem *transition);
    void paused(Pyra::JovAbstractTransitionItem *transition);
    void stopped(Pyra::JovAbstractTransitionItem *transition);
    void finished(Pyra::JovAbstractTransitionItem *transition);
    void itemChanged(QQuickItem *item);
    void startTransition();
    void pauseTransition();
    void stopTransition();

public slots:
    virtual bool loadEffect();
    virtual bool start() = 0;
    virtual bool pause() = 0;
    virtual bool stop() = 0;
    virtual void onTransitionStarted();
    virtual void onTransitionPaused();
    virtual void onTransitionStopped();

protected slots:
    void onItemDestoryed(QObject *object);

protected:
    virtual void init();
    [[nodiscard]] virtual QString baseItemQmlDeclaration() const;
    [[nodiscard]] virtual QString itemQmlDeclaration() const = 0;

    // invokes a function of the view; false without a view or when the call fails
    bool invokeOnItem(const char *function);

    JovTransition m_transition;
    QPointer<QQmlEngine> m_engine;
    JovConfig *m_config = nullptr;
    int m_screenId = 1;
    JovDefs::TransitionSide m_side = JovDefs::TransitionSide_Head;
    JovScreenManager *m_screenManager = nullptr;
    // views may be destroyed by the QML engine at any time: guarded, never called once gone
    QPointer<QQuickItem> m_item;
    QPointer<QQuickItem> m_parentItem;
    QPointer<QQuickItem> m_targetVisualItem;
    QPointer<QQuickItem> m_previousVisualItem;
    QString m_targetVisualItemId;
    QString m_previousVisualItemId;

private:
    // the next type of the process-wide random sequence: each of 2..10 once per nine draws
    static int takeRandomTypeNumber();
};

} // namespace Pyra
