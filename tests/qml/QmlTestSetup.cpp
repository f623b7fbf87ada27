#include "QmlTestSetup.h"
#include "SettingsTestObjects.h"

#include "MotionEffect.h"
#include "WindowTestObjects.h"

#include <QQmlContext>
#include <QQuickStyle>

void QmlTestSetup::setContextObject(const QString &name, QObject *object)
{
    if (m_engine)
        m_engine->rootContext()->setContextProperty(name, object);
}

void QmlTestSetup::applicationAvailable()
{
    QQuickStyle::setStyle(QStringLiteral("Universal"));
    // the motion-effect modules, registered by the program before any document loads
    MotionEffect::declareQML();
}

void QmlTestSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    m_engine = engine;
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine->rootContext()->setContextProperty(QStringLiteral("testSetup"), this);
    // the names exist from the start (as null) so that lookups made before a test sets them
    // are not cached as missing
    engine->rootContext()->setContextProperty(QStringLiteral("appconfig"), nullptr);
    engine->rootContext()->setContextProperty(QStringLiteral("manager"), nullptr);
    // the real objects behind the settings screens, published on request
    engine->rootContext()->setContextProperty(
        QStringLiteral("settingsSetup"), new SettingsTestObjects(engine, engine));
    engine->rootContext()->setContextProperty(
        QStringLiteral("windowSetup"), new WindowTestObjects(engine, engine));
}
