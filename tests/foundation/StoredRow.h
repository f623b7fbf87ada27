#pragma once

// The main window's settings row as the database holds it, read through the process's own
// database connection: what a test compares with what the record should have stored.

#include "JovConfig.h"
#include "JovDatabase.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRect>
#include <QVariantMap>

namespace StoredRow {

// The row, or an empty map when there is none.
inline QVariantMap storedRow()
{
    QSqlDatabase db = Pyra::JovDatabase::getDatabase();
    bool found = false;
    const QVariantMap row
        = Pyra::JovDatabase::loadAndGetParamsFromDataBase(db, Pyra::JovConfig::CONFIG_ID_MAIN, nullptr, &found);
    db.close();
    return found ? row : QVariantMap();
}

inline QJsonObject storedGroup(const QString &group)
{
    return QJsonDocument::fromJson(storedRow().value(group).toByteArray()).object();
}

inline QRect storedRect()
{
    return Pyra::JovConfig::getMapFromJsonStringOfWindow(storedRow().value(QStringLiteral("Windows")).toByteArray())
        .value(QStringLiteral("Rect"))
        .toRect();
}

inline int storedDuration()
{
    return storedGroup(QStringLiteral("Content")).value(QStringLiteral("Duration")).toInt(-1);
}

} // namespace StoredRow
