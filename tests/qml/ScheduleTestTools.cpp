/*
 * Gives QML tests schedule files to open, control of the default locale and a way to see when name
 * objects are deleted. Files belong in a temp folder that lives as long as this object. Watching
 * hooks each object's destroyed signal and keeps two counters, so a test calls watchObjects(),
 * drops its references and then compares liveWatchedObjects() with watchedObjects().
 */
#include "ScheduleTestTools.h"

#include "JovNameWithValue.h"
#include "ScheduleFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQml>

ScheduleTestTools::ScheduleTestTools(QQmlEngine *engine, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
{
}

QString ScheduleTestTools::tempPath(const QString &fileName) const
{
    return m_dir.filePath(fileName);
}

QString ScheduleTestTools::createScheduleFile(const QString &path, const QVariantList &rows) const
{
    QList<ScheduleFixture::Row> fixtureRows;
    for (const QVariant &entry : rows) {
        const QVariantMap row = entry.toMap();
        // A missing key becomes 0 or an empty string, except for end, which becomes -1 so that a
        // row without an end differs from one ending at 0.
        fixtureRows << ScheduleFixture::Row { row.value(QStringLiteral("date")).toString(),
            row.value(QStringLiteral("dateType")).toInt(), row.value(QStringLiteral("name")).toString(),
            row.value(QStringLiteral("start")).toDouble(), row.value(QStringLiteral("end"), -1).toDouble(),
            row.value(QStringLiteral("type")).toInt(), row.value(QStringLiteral("url")).toString(),
            row.value(QStringLiteral("extra")).toString() };
    }
    // An earlier file at this path would otherwise still hold its old tables and rows.
    QFile::remove(path);
    return ScheduleFixture::createScheduleFile(path, fixtureRows);
}

bool ScheduleTestTools::writeTextFile(const QString &path, const QString &text) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Empty text writes 0 bytes and still counts as success; only -1 is a failure.
    return file.write(text.toUtf8()) >= 0;
}

void ScheduleTestTools::setDefaultLocale(const QString &name) const
{
    QLocale::setDefault(QLocale(name));
}

QString ScheduleTestTools::defaultLocaleName() const
{
    return QLocale().name();
}

QObject *ScheduleTestTools::realConfigManager() const
{
    if (!m_engine)
        return nullptr;
    QObject *manager
        = m_engine->rootContext()->contextProperty(QStringLiteral("configManager")).value<QObject *>();
    // The QML engine may claim a parentless object returned by an invokable method and collect it
    // later; explicit C++ ownership rules that out.
    if (manager)
        QQmlEngine::setObjectOwnership(manager, QQmlEngine::CppOwnership);
    return manager;
}

void ScheduleTestTools::watchObjects(const QVariant &list)
{
    QList<QObject *> objects;
    // A typed pointer list is matched by its exact metatype; other values go through toList(),
    // where entries that are not objects become null and are skipped below.
    if (list.metaType() == QMetaType::fromType<QList<Pyra::JovNameWithValue *>>()) {
        for (Pyra::JovNameWithValue *object : list.value<QList<Pyra::JovNameWithValue *>>())
            objects << object;
    } else {
        for (const QVariant &entry : list.toList())
            objects << entry.value<QObject *>();
    }
    if (objects.isEmpty())
        qWarning("ScheduleTestTools: nothing to watch in a %s", list.typeName());
    for (QObject *object : objects) {
        if (!object)
            continue;
        // An object listed twice adds 2 here and, through its two connections, takes 2 off when it
        // is deleted.
        ++m_live;
        ++m_watched;
        connect(object, &QObject::destroyed, this, [this] { --m_live; });
    }
}

void ScheduleTestTools::resetWatch()
{
    m_live = 0;
    m_watched = 0;
}

static void registerScheduleTestTools()
{
    // The factory runs once per engine, so each engine has its own counters and temp folder.
    qmlRegisterSingletonType<ScheduleTestTools>("VistrelaTest", 1, 0, "TestTools",
        [](QQmlEngine *engine, QJSEngine *) -> QObject * { return new ScheduleTestTools(engine); });
}
Q_COREAPP_STARTUP_FUNCTION(registerScheduleTestTools)
