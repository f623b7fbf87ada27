#pragma once

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QStringList>

class QQmlEngine;

// Holds a fake context object of the Quick tests (a QML file under fakes/) against the real class:
// every property, signal and function of the fake that is not named "fake..." must exist on the
// real class (functions and signals with the same number of arguments).
namespace FakeCheck {

// Creates the fake from tests/qml/fakes/<fileName>; null (and a message) when it cannot be made.
QObject *createFake(QQmlEngine *engine, const QString &fileName, QString *message);

// What the fake has and the real class lacks, one line each; empty when the fake matches.
QStringList mismatches(const QObject *fake, const QMetaObject &real);

} // namespace FakeCheck
