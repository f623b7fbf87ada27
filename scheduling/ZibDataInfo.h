/*
 * Looks up what a schedule kept in an SQL database holds for a given moment, and creates, checks
 * and fills the tables behind it. A look-up enters with a path and a date-time, narrows to one
 * kind of entry on one kind of day, and ends in private helpers that prepare a query and turn a
 * row into an entry. The operations are static and the class declares no data members, so state
 * travels in the arguments, chiefly the database connection. That connection has to be open before
 * the maintenance operations can work on it.
 */
#pragma once

#include "ZibDefs.h"
#include "ZibExecutableInfo.h"

#include <QDate>
#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QLocale>
#include <QMap>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QTime>
#include <QVariantMap>

class QSqlQuery;

namespace Nerot {

// Static operations of the schedule data: entries, the schedule file, holiday databases and the look-up.
class ZibDataInfo : public QObject
{
    Q_OBJECT
public:
    // One looked-up schedule entry.
    struct TimeInfo
    {
        // A default-constructed entry has a null date, null times, unknown types and row id -1, so
        // it stands apart from an entry read from a row.
        QDate date;
        QTime startTime;
        QTime endTime;
        QString name;
        QString url;
        bool isDefault = false;
        bool isBlank = false;
        ZibDefs::TimeInfoTypes type = ZibDefs::TIT_Unknown;
        QList<ZibExecutableInfo> executableInfo;
        ZibDefs::DateInfoTypes dateType = ZibDefs::DIT_Unknown;
        // id of the schedule row behind the entry, -1 without one; identifies a trigger, not compared
        qint64 rowId = -1;

        [[nodiscard]] bool isValid() const;
        [[nodiscard]] bool isMatch(const TimeInfo &other) const;
        // Both operators go through isMatch, so they cannot disagree. Two rows with equal content
        // but ids 4 and 9 compare equal, so QList::indexOf cannot tell them apart; compare rowId
        // for that.
        bool operator==(const TimeInfo &other) const { return isMatch(other); }
        bool operator!=(const TimeInfo &other) const { return !isMatch(other); }
        [[nodiscard]] QString toString(const QString &separator) const;
        [[nodiscard]] QVariantMap toVariantMap(const QLocale &locale) const;
    };

    struct ErrorInfo
    {
        bool hasError = false;
        QString message;
    };

    struct Information
    {
        QString version;
        QString name;
        QString user;
        // Left unset, this is the application's default locale, not an empty value.
        QLocale locale;
        QVariantMap info;
    };

    struct TableColumn
    {
        QString name;
        QString type;
        QString constraint;
    };

    struct IndexParams
    {
        bool isValid = false;
        QString name;
        QString tableName;
        // QMap iterates by key, not by insertion: inserting "start" and then "date" yields "date"
        // first. Column order matters in a composite index, so this map cannot carry an order
        // other than alphabetical.
        QMap<QString, Qt::SortOrder> columns;
    };

    explicit ZibDataInfo(QObject *parent = nullptr);

    // entries
    [[nodiscard]] static QTime timeFromMinutes(double minutes);
    // QTime ends at 23:59:59.999, so the end of a day, minute 1440, has no valid QTime to convert
    // from; fractions of a minute fit in the double.
    [[nodiscard]] static double timeToMinutes(const QTime &time);
    [[nodiscard]] static QString timeInfoTypeToString(ZibDefs::TimeInfoTypes type);
    [[nodiscard]] static QString dateInfoTypeToString(ZibDefs::DateInfoTypes type);
    [[nodiscard]] static QVariantMap toVariantMap(
        const QMap<ZibDefs::TimeInfoTypes, TimeInfo> &result, const QLocale &locale);
    static void setErrorMessage(ErrorInfo *error, const QString &message);

    // connections and paths
    [[nodiscard]] static QSqlDatabase database(const QString &path, bool readOnly = false);
    [[nodiscard]] static QString defaultHolidayDatabasePath(const QLocale &locale);
    [[nodiscard]] static QString configDirectoryPath();

    // maintenance of a schedule file
    [[nodiscard]] static bool checkTable(QSqlDatabase &db, QString *error = nullptr);
    [[nodiscard]] static bool createTable(
        const QString &tableName, QSqlDatabase &db, QString *error = nullptr);
    [[nodiscard]] static bool createTableIndex(
        const QString &indexName, QSqlDatabase &db, QString *error = nullptr);
    [[nodiscard]] static QList<TableColumn> getTableSchema(const QString &tableName);
    [[nodiscard]] static IndexParams getIndexParams(const QString &indexName);
    [[nodiscard]] static bool clearTableData(QSqlDatabase &db);
    // The map holds one name per date; inserting a second holiday for a date replaces the first
    // before it gets here.
    [[nodiscard]] static bool updateHolidays(QSqlDatabase &db, const QMap<QDate, QString> &holidays,
        const QLocale &locale, QString *error = nullptr);
    [[nodiscard]] static bool isMatchHolidays(
        QSqlDatabase &db, const QMap<QDate, QString> &holidays, const QLocale &locale);
    [[nodiscard]] static bool updateInformation(
        QSqlDatabase &db, const Information &information, QString *error = nullptr);
    [[nodiscard]] static QByteArray getJsonFromMap(const QVariantMap &map);
    [[nodiscard]] static QJsonValue variantToJsonValue(const QVariant &value);
    [[nodiscard]] static QString getCurrentDateTimeString();
    static void setMessage(QString *target, const QString &text);

    // look-up
    [[nodiscard]] static QMap<ZibDefs::TimeInfoTypes, TimeInfo> getTimeInfoBySpecifyTime(
        const QDateTime &dateTime, const QString &path, const QLocale &locale, bool useHolidayInSchedule,
        ErrorInfo *error);
    [[nodiscard]] static TimeInfo getTimeInfo(QSqlDatabase &db, const QDate &date, double minutes,
        ZibDefs::TimeInfoTypes type, ZibDefs::DateInfoTypes dateType);
    [[nodiscard]] static QDate getDateFroDayOfWeek(int dayOfWeek);
    [[nodiscard]] static bool isHolidayInSchedule(QSqlDatabase &db, const QDate &date, const QLocale &locale);
    // Takes no connection, unlike isHolidayInSchedule, so the caller needs no open schedule file.
    [[nodiscard]] static bool isHolidayInDefault(const QDate &date, const QLocale &locale);
    [[nodiscard]] static QList<ZibExecutableInfo> getExecutableInfoList(const QByteArray &extra);
    // Every trigger row of the kind of day that starts at the minute, in the order the look-up reads them
    // (it takes the first); empty when the file cannot be read.
    [[nodiscard]] static QList<TimeInfo> getTriggerTimeInfoList(
        const QString &path, const QDate &date, double minutes, ZibDefs::DateInfoTypes dateType);
    // Whether the schedule file has rows for holidays; false when it cannot be read.
    [[nodiscard]] static bool hasHolidayEntries(const QString &path);

private:
    static TimeInfo runTimeInfoPass(QSqlDatabase &db, const QDate &date, double minutes,
        ZibDefs::TimeInfoTypes type, ZibDefs::DateInfoTypes dateType, bool allDay);
    static void prepareTimeInfoPass(QSqlQuery &query, const QDate &date, double minutes,
        ZibDefs::TimeInfoTypes type, ZibDefs::DateInfoTypes dateType, bool allDay);
    // The query must already stand on a row: after exec() it is positioned before the first one,
    // and next() cannot be called through this const reference.
    static TimeInfo readTimeInfoRow(const QSqlQuery &query, ZibDefs::TimeInfoTypes type, bool allDay);
    static QString rowDateText(const QDate &date, ZibDefs::DateInfoTypes dateType);
    // This thread's read-only connection to an existing schedule file, opened; false (and closed) otherwise.
    static bool openScheduleFile(const QString &path, QSqlDatabase &db);
    // Finish reading first, since closing a connection invalidates the queries made on it.
    static void closeConnection(QSqlDatabase &db);
};

} // namespace Nerot

// Lets an entry travel inside a QVariant. The macro must stay outside the namespace with the full
// name, and the struct must stay default-constructible and copyable.
Q_DECLARE_METATYPE(Nerot::ZibDataInfo::TimeInfo)
