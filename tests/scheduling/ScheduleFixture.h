/*
 * Builds SQLite files for the scheduling tests without using the code under test.
 * createScheduleFile and createHolidayDatabase both collect two parallel lists, the statements and
 * the values bound to each, and hand them to runSql, which executes them in order and reports the
 * first failure as text. An empty string therefore means success, and callers compare the result
 * with QString(). filesBelow is independent of the rest and lists a folder for comparison.
 */
#pragma once

// Schedule files and holiday databases for the scheduling tests, written with plain SQL.

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

namespace ScheduleFixture {

struct Row
{
    QString date; // "yyyy-MM-dd"
    int dateType;
    QString name;
    // start and end are minutes of the day as REAL, so 510.75 is 08:30:45.
    double start;
    double end;
    int type; // 1 content slot, 2 trigger
    QString url;
    QString extra;
};

struct Holiday
{
    QString date;
    QString territory;
    QString language;
    QString name;
};

// Runs the statements on a private connection to the file; returns the first error text, empty on success.
inline QString runSql(
    const QString &path, const QStringList &statements, const QList<QVariantList> &rowsPerStatement = {})
{
    // A fresh connection name for each call keeps this connection apart from the ones the tested
    // code holds on the same file.
    const QString name = QUuid::createUuid().toString();
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            // Stops at the first failure, so the error names the statement that broke and later
            // ones do not run against a half-built file.
            for (int i = 0; i < statements.size() && error.isEmpty(); ++i) {
                QSqlQuery query(db);
                query.prepare(statements.at(i));
                // Values belong to the statement with the same index; a statement beyond the end
                // of the list runs with nothing bound.
                const QVariantList values
                    = i < rowsPerStatement.size() ? rowsPerStatement.at(i) : QVariantList();
                for (int v = 0; v < values.size(); ++v)
                    query.bindValue(v, values.at(v));
                if (!query.exec())
                    error = statements.at(i) + QStringLiteral(": ") + query.lastError().text();
            }
            db.close();
        }
    }
    // Qt wants every QSqlDatabase and QSqlQuery of a connection gone before its name is removed,
    // which is why the work above sits in its own block.
    QSqlDatabase::removeDatabase(name);
    return error;
}

// The file must not hold these tables yet: the CREATE statements have no IF NOT EXISTS, so a
// second call on the same path returns an error text.
inline QString createScheduleFile(
    const QString &path, const QList<Row> &rows, const QList<Holiday> &holidays = {})
{
    QStringList statements {
        QStringLiteral(
            "CREATE TABLE schedule_tbl (id INTEGER PRIMARY KEY, version TEXT NOT NULL, updatetime TEXT "
            "NOT NULL, user TEXT NOT NULL DEFAULT 'unknown', date TEXT NOT NULL, date_type INTEGER NOT "
            "NULL DEFAULT 0, name TEXT, start_time REAL NOT NULL DEFAULT 0, end_time REAL NOT NULL "
            "DEFAULT -1, type INTEGER NOT NULL DEFAULT 0, url TEXT, extra TEXT)"),
        QStringLiteral(
            "CREATE TABLE info_tbl (id INTEGER PRIMARY KEY, version TEXT NOT NULL, updatetime TEXT NOT "
            "NULL, user TEXT NOT NULL DEFAULT 'unknown', name TEXT, territory_code TEXT, language_code "
            "TEXT, info TEXT)"),
        QStringLiteral(
            "CREATE TABLE holidays_tbl (id INTEGER PRIMARY KEY, updatetime TEXT NOT NULL, user TEXT NOT "
            "NULL DEFAULT 'unknown', date TEXT NOT NULL, name TEXT, territory_code TEXT NOT NULL, "
            "language_code TEXT NOT NULL, extra TEXT)"),
    };
    // One empty entry for each of the three CREATE statements, so that the first inserted row has
    // index 3 in both lists.
    QList<QVariantList> values { {}, {}, {} };
    for (const Row &row : rows) {
        statements << QStringLiteral(
            "INSERT INTO schedule_tbl (version, updatetime, date, date_type, name, "
            "start_time, end_time, type, url, extra) VALUES ('1', '2026-01-01 00:00:00', "
            "?, ?, ?, ?, ?, ?, ?, ?)");
        values << QVariantList { row.date, row.dateType, row.name, row.start, row.end, row.type, row.url,
            row.extra };
    }
    for (const Holiday &holiday : holidays) {
        statements << QStringLiteral("INSERT INTO holidays_tbl (updatetime, date, name, territory_code, "
                                     "language_code) VALUES ('2026-01-01 00:00:00', ?, ?, ?, ?)");
        values << QVariantList { holiday.date, holiday.name, holiday.territory, holiday.language };
    }
    return runSql(path, statements, values);
}

// Shared holiday database: tables_tbl rows (table name, language, default flag), each table with its dates.
struct HolidayTable
{
    QString tableName;
    QString language;
    bool defaultLanguage;
    QStringList dates;
};

inline QString createHolidayDatabase(const QString &path, const QList<HolidayTable> &tables)
{
    // SQLite creates a missing file but not a missing folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QStringList statements { QStringLiteral("CREATE TABLE tables_tbl (id INTEGER PRIMARY KEY, table_name "
                                            "TEXT, language_code TEXT, default_language "
                                            "INTEGER)") };
    QList<QVariantList> values { {} };
    for (const HolidayTable &table : tables) {
        statements << QStringLiteral(
            "INSERT INTO tables_tbl (table_name, language_code, default_language) VALUES "
            "(?, ?, ?)");
        values << QVariantList { table.tableName, table.language, table.defaultLanguage ? 1 : 0 };
        QString quoted = table.tableName;
        // A table name cannot be bound as a value, so it is quoted as an SQL identifier with inner
        // quotes doubled: a"b becomes "a""b".
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        quoted = QLatin1Char('"') + quoted + QLatin1Char('"');
        // IF NOT EXISTS lets several entries share one table name; their dates then collect in the
        // same table.
        statements << QStringLiteral(
            "CREATE TABLE IF NOT EXISTS %1 (id INTEGER PRIMARY KEY, date TEXT, name TEXT)")
                          .arg(quoted);
        // Keeps the two lists in step, since the CREATE statement binds nothing.
        values << QVariantList();
        for (const QString &date : table.dates) {
            statements << QStringLiteral("INSERT INTO %1 (date, name) VALUES (?, 'holiday')").arg(quoted);
            values << QVariantList { date };
        }
    }
    return runSql(path, statements, values);
}

// Every file below the folder, relative paths, sorted.
inline QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDir dir(folder);
    // Hidden entries are listed too, so a stray dot file shows up in a comparison.
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir()) {
            // A folder gets an entry of its own with a trailing slash, so empty folders are seen
            // as well: a folder "a" holding "b.txt" gives "a/" and "a/b.txt".
            files << entry.fileName() + QLatin1Char('/');
            for (const QString &inner : filesBelow(entry.absoluteFilePath()))
                files << entry.fileName() + QLatin1Char('/') + inner;
        } else {
            files << entry.fileName();
        }
    }
    // Directory order is not relied on; the outermost call sorts the complete list once more.
    files.sort();
    return files;
}

} // namespace ScheduleFixture
