#pragma once

// Shared fixtures of the sub-window tests: the Windows group of a row as JSON, and a settings
// database in a temporary folder beside a fake player program that writes down its arguments.

#include "JovConfig.h"
#include "TestSupport.h"

#include <QFile>
#include <QRect>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantMap>
#include <QTemporaryDir>

inline QByteArray windowsJson(const QRect &rect, int state, bool pinning)
{
    return QStringLiteral(R"({"Rect":{"x":%1,"y":%2,"width":%3,"height":%4},"State":%5,"WindowPinning":%6})")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height())
        .arg(state)
        .arg(pinning ? QStringLiteral("true") : QStringLiteral("false"))
        .toUtf8();
}

// A settings row as column name -> value, read on a connection of its own (named `connection`),
// so that the program's connection is left as it is; empty when there is no such row.
inline QVariantMap storedSettingsRow(const QString &databasePath, const QString &wid, const QString &connection)
{
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    if (!db.isValid())
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(databasePath);
    if (!db.open())
        return {};
    QVariantMap values;
    {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT * FROM AppConfig_TBL WHERE Id=:Id"));
        query.bindValue(QStringLiteral(":Id"), wid);
        if (query.exec() && query.next()) {
            const QSqlRecord record = query.record();
            for (int i = 0; i < record.count(); ++i)
                values.insert(record.fieldName(i), record.value(i));
        }
    }
    db.close();
    return values;
}

class SubWindowTestBed
{
public:
    [[nodiscard]] QString programPath() const { return m_dir.filePath(QStringLiteral("fake-player")); }
    [[nodiscard]] QString startedLog() const { return m_dir.filePath(QStringLiteral("started.txt")); }
    [[nodiscard]] Pyra::JovConfig *config() const { return m_config; }
    [[nodiscard]] QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // The fake player and the main window's settings row; false with a message on failure.
    bool setUp(QString *message)
    {
        if (!m_dir.isValid()
            || !TestSupport::writeScript(
                programPath(), QStringLiteral("echo \"$@\" >> '%1'\n").arg(startedLog()).toUtf8())) {
            *message = QStringLiteral("no fake player");
            return false;
        }
        m_config = new Pyra::JovConfig;
        m_config->setDirPath(m_dir.path());
        return m_config->load(message);
    }

    // One settings database per process: every test starts with the main row alone.
    bool reset()
    {
        QFile::remove(startedLog());
        QSqlDatabase db = m_config->getDataBaseObject();
        if (!db.isOpen() && !db.open())
            return false;
        QSqlQuery query(db);
        return query.exec(QStringLiteral("DELETE FROM AppConfig_TBL WHERE ConfigType<>0"))
               && query.exec(QStringLiteral("UPDATE AppConfig_TBL SET AutoStart=0"));
    }

    void tearDown()
    {
        delete m_config;
        m_config = nullptr;
    }

private:
    QTemporaryDir m_dir;
    Pyra::JovConfig *m_config = nullptr;
};
