#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>

// Prepares the engine of the Qt Quick tests like the player's: Universal style, the module's
// import path, and a helper that lets a test set or clear the context properties that the
// native side would set ("appconfig", "manager").
class QmlTestSetup : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE void setContextObject(const QString &name, QObject *object);

public slots:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine *engine);

private:
    QPointer<QQmlEngine> m_engine;
};
