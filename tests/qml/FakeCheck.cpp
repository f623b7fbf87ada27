/*
 * Creates fake QML objects and compares their members with a real class through Qt's meta-objects.
 * In mismatches the property pass must come first, because it collects the change signals that the
 * method pass treats more loosely.
 */
#include "FakeCheck.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSet>
#include <QUrl>

namespace FakeCheck {

// The caller owns the returned object; message is written on failure only.
QObject *createFake(QQmlEngine *engine, const QString &fileName, QString *message)
{
    QQmlComponent component(engine,
        QUrl::fromLocalFile(QStringLiteral(QUICK_TEST_SOURCE_DIR "/fakes/") + fileName));
    QObject *object = component.create();
    if (!object && message)
        *message = component.errorString();
    return object;
}

// A negative parameterCount accepts any number of arguments. The search goes on after a wrong
// count, as an overload may still fit. A fake signal needs a real signal, but a fake function may
// match any kind of method.
static bool hasMethod(const QMetaObject &real, const QByteArray &name, int parameterCount, bool isSignal)
{
    for (int i = 0; i < real.methodCount(); ++i) {
        const QMetaMethod method = real.method(i);
        if (method.name() != name)
            continue;
        if (isSignal && method.methodType() != QMetaMethod::Signal)
            continue;
        if (parameterCount < 0 || method.parameterCount() == parameterCount)
            return true;
    }
    return false;
}

QStringList mismatches(const QObject *fake, const QMetaObject &real)
{
    QStringList result;
    const QMetaObject *meta = fake->metaObject();
    QSet<QByteArray> notifySignals;
    // change signals of fake properties whose real property is notified under another name
    QSet<QByteArray> renamedNotifySignals;
    // Starting after QObject's own properties leaves out objectName; the method loop does the
    // same.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QByteArray name = property.name();
        if (name.startsWith("fake"))
            continue;
        if (property.hasNotifySignal())
            notifySignals.insert(property.notifySignal().name());
        const int realIndex = real.indexOfProperty(name);
        // If the fake's volume emits volumeChanged while the real one is notified by changed,
        // volumeChanged is not demanded of the real class.
        if (property.hasNotifySignal() && realIndex >= 0 && real.property(realIndex).hasNotifySignal())
            renamedNotifySignals.insert(property.notifySignal().name());
        if (realIndex < 0)
            result << QStringLiteral("property %1").arg(QString::fromLatin1(name));
    }
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        const QByteArray name = method.name();
        if (name.startsWith("fake"))
            continue;
        const bool isSignal = method.methodType() == QMetaMethod::Signal;
        if (isSignal && renamedNotifySignals.contains(name))
            continue;
        // a property's change signal only has to exist; the real one may carry the value
        const int count = notifySignals.contains(name) ? -1 : method.parameterCount();
        // A missing member is reported in the form "function seek/1", with the fake's argument
        // count.
        if (!hasMethod(real, name, count, isSignal))
            result << QStringLiteral("%1 %2/%3").arg(isSignal ? QStringLiteral("signal") : QStringLiteral("function"),
                                                  QString::fromLatin1(name)).arg(method.parameterCount());
    }
    return result;
}

} // namespace FakeCheck
