/*
 * Reads and maintains schedule files, SQLite databases with tables for entries, file information
 * and holidays. A look-up opens the file read-only, tries the entries of the date, of a holiday,
 * of the weekday and the default ones in that order, and takes a trigger from the level that
 * answered. The maintenance methods work on the caller's connection and open it if it is closed;
 * checkTable makes the tables that the update methods need. Connections are named by path, thread
 * and mode, so that threads do not share one. Times are stored as minutes since midnight, and a
 * start of -1 marks an all-day entry.
 */
#include "ZibDataInfo.h"

#include "JovDefs.h"

#include <QMetaEnum>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QThread>

Q_LOGGING_CATEGORY(lcZibData, "vistrela.scheduling.data")

namespace Nerot {

namespace {

// These names are part of the file format. checkTable looks for them in sqlite_master, so after a
// change here it would create new, empty tables in an existing file and the look-ups would no
// longer see the old entries.
const QString ScheduleTable = QStringLiteral("schedule_tbl");
const QString InfoTable = QStringLiteral("info_tbl");
const QString HolidaysTable = QStringLiteral("holidays_tbl");
const QString ScheduleIndex = QStringLiteral("schedule_idx");
const QString InfoIndex = QStringLiteral("info_idx");
const QString HolidaysIndex = QStringLiteral("holidays_idx");
// Year first and zero-padded, so the order of the texts is the order of the dates; the "date <
// :date" in updateHolidays relies on it.
const QString DateFormat = QStringLiteral("yyyy-MM-dd");

// An empty code stays a text: bound as NULL it would match no row, not even one without a territory.
QString territoryCode(const QLocale &locale)
{
    const QString code = QLocale::territoryToCode(locale.territory());
    return code.isNull() ? QString(QLatin1String("")) : code;
}

// AnyLanguageCode lets Qt fall back to a longer code for a language that has no two-letter one.
// Queries on language_code bind this value, so a change here would make the rows already stored
// unfindable.
QString languageCode(const QLocale &locale)
{
    return QLocale::languageToCode(locale.language(), QLocale::AnyLanguageCode);
}

// Table and column names cannot be bound as values, so they are quoted into the statement; a quote
// inside is doubled, so that a"b becomes "a""b" and stays one identifier.
QString quotedIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Leaves an open connection as it is, so a caller's running transaction is not disturbed. On false
// the reason is in db.lastError().
bool openWhenNeeded(QSqlDatabase &db)
{
    return db.isOpen() || db.open();
}

// Whether the connected file has a table of that name; false also when the file cannot be read.
bool hasTable(QSqlDatabase &db, const QString &name, QString *error = nullptr)
{
    QSqlQuery query(db);
    if (!query.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name=:name"))) {
        if (error)
            *error = query.lastError().text();
        return false;
    }
    query.bindValue(QStringLiteral(":name"), name);
    if (!query.exec()) {
        if (error)
            *error = query.lastError().text();
        return false;
    }
    return query.next();
}

} // namespace

ZibDataInfo::ZibDataInfo(QObject *parent)
    : QObject(parent)
{
}

// ---- entries ------------------------------------------------------------------------------------

QTime ZibDataInfo::timeFromMinutes(double minutes)
{
    // QTime has no 24:00, so the end of the day becomes its last millisecond; timeToMinutes turns
    // exactly that value back into 1440.
    if (minutes >= 1440)
        return QTime(23, 59, 59, 999);
    // The -1 of an all-day entry ends here and gives an invalid time, which prints as an empty
    // text.
    if (minutes < 0)
        return QTime();
    // Fractions of a minute carry the seconds: 630.5 becomes 37830000 ms, which is 10:30:30.
    return QTime(0, 0).addMSecs(int(minutes * 60 * 1000));
}

// Inverse of timeFromMinutes: 10:30:15 gives 630.25. Milliseconds are dropped, so a time read at
// 10:30:00.400 still equals a stored 630; the last millisecond of the day is the one exception and
// stands for 1440.
double ZibDataInfo::timeToMinutes(const QTime &time)
{
    if (time == QTime(23, 59, 59, 999))
        return 1440;
    return time.hour() * 60 + time.minute() + time.second() / 60.0;
}

namespace {

// The enumerator's name, or the name of the enumeration's value 0 for a number it does not have.
template <typename Enum>
QString enumKey(Enum value)
{
    const QMetaEnum meta = QMetaEnum::fromType<Enum>();
    const char *key = meta.valueToKey(int(value));
    return QString::fromLatin1(key ? key : meta.valueToKey(0));
}

} // namespace

QString ZibDataInfo::timeInfoTypeToString(ZibDefs::TimeInfoTypes type)
{
    return enumKey(type);
}

QString ZibDataInfo::dateInfoTypeToString(ZibDefs::DateInfoTypes type)
{
    return enumKey(type);
}

// A blank entry is valid although it has no type: it says that its date or day has entries but
// none for this moment. That validity stops getTimeInfoBySpecifyTime from falling back to the next
// level.
bool ZibDataInfo::TimeInfo::isValid() const
{
    return dateType != ZibDefs::DIT_Unknown && (type != ZibDefs::TIT_Unknown || isBlank);
}

// Compares what an entry shows and does. rowId is left out, so an entry saved again under another
// id still matches.
bool ZibDataInfo::TimeInfo::isMatch(const TimeInfo &other) const
{
    return date == other.date && startTime == other.startTime && endTime == other.endTime
        && name == other.name && url == other.url && isDefault == other.isDefault && isBlank == other.isBlank
        && type == other.type && executableInfo == other.executableInfo && dateType == other.dateType;
}

// A text for reading, not for parsing. The weekday name comes from the C locale, so it is the same
// whatever language the user has set, and the separator also stands between the actions inside the
// brackets.
QString ZibDataInfo::TimeInfo::toString(const QString &separator) const
{
    const auto flag = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    QStringList parts;
    parts << QStringLiteral("Schedule Type: ") + dateInfoTypeToString(dateType);
    parts << QStringLiteral("Type: ") + timeInfoTypeToString(type);
    if (dateType == ZibDefs::DIT_Date)
        parts << QStringLiteral("Date: ") + date.toString(DateFormat);
    else if (dateType == ZibDefs::DIT_DayOfWeek)
        parts << QStringLiteral("DayOfWeek: ") + QLocale::c().toString(date, QStringLiteral("dddd"));
    parts << QStringLiteral("Time: %1 - %2")
                 .arg(startTime.toString(QStringLiteral("HH:mm:ss")),
                     endTime.toString(QStringLiteral("HH:mm:ss")));
    parts << QStringLiteral("isDefault: ") + flag(isDefault);
    parts << QStringLiteral("name: ") + name;
    parts << QStringLiteral("url: ") + url;
    parts << QStringLiteral("isValid: ") + flag(isValid());
    parts << QStringLiteral("isBlank: ") + flag(isBlank);
    QStringList actions;
    for (const ZibExecutableInfo &info : executableInfo)
        actions << info.toString(QStringLiteral(", "));
    parts << QStringLiteral("executableInfo: [") + actions.join(separator) + QStringLiteral("]");
    return parts.join(separator);
}

// Builds the texts a view shows, in the given locale for dates and weekdays. Keys that do not
// apply are left out, such as timeRangeText of an all-day entry, so a reader must expect them to
// be missing.
QVariantMap ZibDataInfo::TimeInfo::toVariantMap(const QLocale &locale) const
{
    QVariantMap map;
    QString viewType;
    switch (dateType) {
    case ZibDefs::DIT_Date:
        viewType = tr("Specify Date");
        break;
    case ZibDefs::DIT_DayOfWeek:
        viewType = tr("Weekly");
        break;
    case ZibDefs::DIT_Holiday:
        viewType = tr("Holiday");
        break;
    case ZibDefs::DIT_Default:
        viewType = tr("Default");
        break;
    case ZibDefs::DIT_UserDefined:
        viewType = tr("User Defined");
        break;
    default:
        viewType = tr("Unknown");
        break;
    }
    map.insert(QStringLiteral("viewType"), viewType);

    QString scheduleType;
    QString toolTip;
    // isDefault is tested before the type, because an all-day entry carries the type of its row as
    // well and would otherwise be shown as a time schedule.
    if (isDefault)
        scheduleType = tr("All Day Schedule");
    else if (type == ZibDefs::TIT_Trigger)
        scheduleType = tr("Trigger");
    else if (type == ZibDefs::TIT_Url)
        scheduleType = tr("Time Schedule");
    else {
        // Reached by a blank entry and by one that was not found at all; only here does the
        // tooltip get a text.
        scheduleType = tr("Not Scheduled");
        toolTip = tr("Display depends on viewer settings");
    }
    map.insert(QStringLiteral("scheduleType"), scheduleType);
    map.insert(QStringLiteral("scheduleTypeToolTip"), toolTip);

    if (dateType == ZibDefs::DIT_DayOfWeek)
        map.insert(
            QStringLiteral("dayOfWeek"), locale.standaloneDayName(date.dayOfWeek(), QLocale::LongFormat));
    else if (dateType == ZibDefs::DIT_Date)
        map.insert(QStringLiteral("date"), locale.toString(date, QLocale::LongFormat));

    const QString none = tr("<i>- None -</i>");
    if (!isDefault && (type == ZibDefs::TIT_Url || type == ZibDefs::TIT_Trigger)) {
        const QString format = QStringLiteral("H:mm");
        // A trigger fires at one moment and shows its start alone, "8:05", where a time schedule
        // shows "8:05 - 9:30".
        const QString range = type == ZibDefs::TIT_Trigger
            ? startTime.toString(format)
            : QStringLiteral("%1 - %2").arg(startTime.toString(format), endTime.toString(format));
        map.insert(QStringLiteral("timeRangeText"), range);
        map.insert(QStringLiteral("name"), name.isEmpty() ? none : name);
    }
    // The url branch below also serves all-day entries, which have no time range but do have an
    // address.
    if (type == ZibDefs::TIT_Trigger && !executableInfo.isEmpty()) {
        QVariantList actions;
        for (const ZibExecutableInfo &info : executableInfo)
            actions << info.toVariantMap();
        map.insert(QStringLiteral("executableInfo"), actions);
    } else if (type == ZibDefs::TIT_Url) {
        map.insert(QStringLiteral("url"), url.isEmpty() ? none : QDir::toNativeSeparators(url));
    }
    // The key is there only when the entry is valid; its absence stands for false.
    if (isValid())
        map.insert(QStringLiteral("isValid"), true);
    return map;
}

// Converts the result of getTimeInfoBySpecifyTime. An entry that is not in the result gets no key,
// so an empty result, as after an error, gives an empty map.
QVariantMap ZibDataInfo::toVariantMap(
    const QMap<ZibDefs::TimeInfoTypes, TimeInfo> &result, const QLocale &locale)
{
    QVariantMap map;
    if (result.contains(ZibDefs::TIT_Url))
        map.insert(QStringLiteral("url"), result.value(ZibDefs::TIT_Url).toVariantMap(locale));
    if (result.contains(ZibDefs::TIT_Trigger))
        map.insert(QStringLiteral("trigger"), result.value(ZibDefs::TIT_Trigger).toVariantMap(locale));
    return map;
}

// An empty message changes nothing, and hasError is only ever set here, so an ErrorInfo used for
// several calls keeps an earlier error until its owner resets it.
void ZibDataInfo::setErrorMessage(ErrorInfo *error, const QString &message)
{
    if (!error || message.isEmpty())
        return;
    error->message = message;
    error->hasError = true;
}

// ---- connections and paths ----------------------------------------------------------------------

QSqlDatabase ZibDataInfo::database(const QString &path, bool readOnly)
{
    // Qt allows a connection to be used only in the thread that made it, so the thread's id is
    // part of the name. The read-only suffix keeps a look-up from being handed a writable
    // connection to the same path, or the reverse.
    QString name = path + QStringLiteral("_0x") + QString::number(quintptr(QThread::currentThreadId()), 16);
    if (readOnly)
        name += QStringLiteral("_ro");
    // names this thread registered; any other holder of a name was a finished thread with the same id
    thread_local QSet<QString> ownNames;
    if (QSqlDatabase::contains(name)) {
        // A connection of this thread is used again and opened if closeConnection had closed it.
        // Whether that worked is not reported here; callers test it through openWhenNeeded.
        if (ownNames.contains(name)) {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            openWhenNeeded(db);
            return db;
        }
        // Thread ids are reused by the system, so the name can belong to a thread that has ended.
        // Its connection must not be used from this one and is replaced.
        QSqlDatabase::removeDatabase(name);
    }
    ownNames.insert(name);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    // Connect options take effect only when a connection is opened, so they are set now and the
    // new connection is returned still closed.
    if (readOnly)
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    return db;
}

QString ZibDataInfo::configDirectoryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/')
        + Pyra::JovDefs::ApplicationId;
}

// There is one database for each territory; a locale of Germany gives holidays_DE.db. The
// languages are separate tables inside it, which isHolidayInDefault chooses between.
QString ZibDataInfo::defaultHolidayDatabasePath(const QLocale &locale)
{
    QString path = configDirectoryPath();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path + QStringLiteral("holidays/holidays_%1.db").arg(territoryCode(locale));
}

// Closes the file but leaves the connection registered under its name, so the next database() call
// in this thread can open it again. The caller's handle is emptied and can no longer be asked for
// lastError, so read that before.
void ZibDataInfo::closeConnection(QSqlDatabase &db)
{
    if (db.isOpen())
        db.close();
    db = QSqlDatabase();
}

// ---- maintenance --------------------------------------------------------------------------------

QList<ZibDataInfo::TableColumn> ZibDataInfo::getTableSchema(const QString &tableName)
{
    // Each column is given as name, type and constraint, in the order createTable writes them. An
    // unknown table name gives an empty list, which createTable reports as an error. checkTable
    // creates only tables that are missing, so a column added here does not reach a file that
    // already has the table.
    const QString integer = QStringLiteral("INTEGER");
    const QString text = QStringLiteral("TEXT");
    const QString real = QStringLiteral("REAL");
    const QString key = QStringLiteral("PRIMARY KEY");
    const QString notNull = QStringLiteral("NOT NULL");
    const QString unknownUser = QStringLiteral("NOT NULL DEFAULT 'unknown'");
    // Both times are REAL so that they can hold seconds as fractions of a minute. The date is NOT
    // NULL for each date type, although the look-up compares it only for entries of a date or a
    // weekday.
    if (tableName == ScheduleTable) {
        return {
            { QStringLiteral("id"), integer, key },
            { QStringLiteral("version"), text, notNull },
            { QStringLiteral("updatetime"), text, notNull },
            { QStringLiteral("user"), text, unknownUser },
            { QStringLiteral("date"), text, notNull },
            { QStringLiteral("date_type"), integer, QStringLiteral("NOT NULL DEFAULT 0") },
            { QStringLiteral("name"), text, QString() },
            { QStringLiteral("start_time"), real, QStringLiteral("NOT NULL DEFAULT 0") },
            { QStringLiteral("end_time"), real, QStringLiteral("NOT NULL DEFAULT -1") },
            { QStringLiteral("type"), integer, QStringLiteral("NOT NULL DEFAULT 0") },
            { QStringLiteral("url"), text, QString() },
            { QStringLiteral("extra"), text, QString() },
        };
    }
    if (tableName == InfoTable) {
        return {
            { QStringLiteral("id"), integer, key },
            { QStringLiteral("version"), text, notNull },
            { QStringLiteral("updatetime"), text, notNull },
            { QStringLiteral("user"), text, unknownUser },
            { QStringLiteral("name"), text, QString() },
            { QStringLiteral("territory_code"), text, QString() },
            { QStringLiteral("language_code"), text, QString() },
            { QStringLiteral("info"), text, QString() },
        };
    }
    if (tableName == HolidaysTable) {
        return {
            { QStringLiteral("id"), integer, key },
            { QStringLiteral("updatetime"), text, notNull },
            { QStringLiteral("user"), text, unknownUser },
            { QStringLiteral("date"), text, notNull },
            { QStringLiteral("name"), text, QString() },
            { QStringLiteral("territory_code"), text, notNull },
            { QStringLiteral("language_code"), text, notNull },
            { QStringLiteral("extra"), text, QString() },
        };
    }
    return {};
}

// isValid stays unset for an unknown name, and createTableIndex then refuses it. The columns named
// here have to exist in getTableSchema, or the index cannot be created.
ZibDataInfo::IndexParams ZibDataInfo::getIndexParams(const QString &indexName)
{
    IndexParams params;
    if (indexName == ScheduleIndex) {
        params.tableName = ScheduleTable;
        params.columns.insert(QStringLiteral("date"), Qt::AscendingOrder);
    } else if (indexName == InfoIndex) {
        params.tableName = InfoTable;
        params.columns.insert(QStringLiteral("name"), Qt::AscendingOrder);
    } else if (indexName == HolidaysIndex) {
        params.tableName = HolidaysTable;
        params.columns.insert(QStringLiteral("date"), Qt::AscendingOrder);
        params.columns.insert(QStringLiteral("name"), Qt::AscendingOrder);
        params.columns.insert(QStringLiteral("territory_code"), Qt::AscendingOrder);
        params.columns.insert(QStringLiteral("language_code"), Qt::AscendingOrder);
    } else {
        return params;
    }
    params.isValid = true;
    params.name = indexName;
    return params;
}

// Expects that the table does not exist yet: the statement has no IF NOT EXISTS, so a second call
// for the same table fails. checkTable calls it for missing tables only.
bool ZibDataInfo::createTable(const QString &tableName, QSqlDatabase &db, QString *error)
{
    const QList<TableColumn> columns = getTableSchema(tableName);
    if (columns.isEmpty()) {
        setMessage(error, tr("Unable to retrieve the schema of the schedule file."));
        return false;
    }
    QStringList definitions;
    for (const TableColumn &column : columns)
        definitions
            << QStringLiteral("%1 %2 %3").arg(quotedIdentifier(column.name), column.type, column.constraint);
    // A last column without a constraint leaves a space at the end, as in "extra" TEXT followed by
    // a blank; the loop trims it before the bracket closes.
    QString body = definitions.join(QLatin1Char(','));
    while (body.endsWith(QLatin1Char(' ')) || body.endsWith(QLatin1Char(',')))
        body.chop(1);
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(quotedIdentifier(tableName), body))) {
        setMessage(error,
            tr("Unable to create the table of %1 in the schedule file.\n%2")
                .arg(tableName, query.lastError().text()));
        return false;
    }
    return true;
}

// Needs the table to be there and the index not to be. checkTable keeps both conditions by making
// the tables first and passing only names it did not find.
bool ZibDataInfo::createTableIndex(const QString &indexName, QSqlDatabase &db, QString *error)
{
    const IndexParams params = getIndexParams(indexName);
    if (!params.isValid) {
        setMessage(error, tr("Unable to retrieve ths parameters of index."));
        return false;
    }
    QStringList columns;
    for (auto it = params.columns.constBegin(); it != params.columns.constEnd(); ++it) {
        QString column = quotedIdentifier(it.key());
        if (it.value() == Qt::DescendingOrder)
            column += QStringLiteral(" DESC");
        columns << column;
    }
    QSqlQuery query(db);
    const QString statement = QStringLiteral("CREATE INDEX %1 ON %2 (%3);")
                                  .arg(quotedIdentifier(indexName), quotedIdentifier(params.tableName),
                                      columns.join(QStringLiteral(", ")));
    if (!query.exec(statement)) {
        setMessage(error,
            tr("Unable to create the index of %1 in the schedule file.\n%2")
                .arg(indexName, query.lastError().text()));
        return false;
    }
    return true;
}

// Brings a new or partly filled file up to the three tables and three indexes, and leaves what it
// finds untouched. It stops at the first failure and keeps what it has created so far; a later
// call goes on from there, since it looks at the file afresh.
bool ZibDataInfo::checkTable(QSqlDatabase &db, QString *error)
{
    if (!openWhenNeeded(db)) {
        setMessage(error, tr("Unable to open the schedule file."));
        return false;
    }
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"))) {
        setMessage(error,
            tr("An error occurred while cheking the table of the schedule file.\n%1")
                .arg(query.lastError().text()));
        return false;
    }
    // Starts from all the names and strikes out those found, so what remains is missing. Tables of
    // other names in the file do not matter.
    QStringList tables { ScheduleTable, InfoTable, HolidaysTable };
    while (query.next())
        tables.removeAll(query.value(0).toString());
    for (const QString &table : std::as_const(tables)) {
        if (!createTable(table, db, error))
            return false;
    }

    if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='index'"))) {
        setMessage(error,
            tr("An error occurred while retreiving the index of schedule file.\n%1")
                .arg(query.lastError().text()));
        return false;
    }
    // The indexes come after the tables because an index can only be made on an existing one.
    QStringList indexes { ScheduleIndex, InfoIndex, HolidaysIndex };
    while (query.next())
        indexes.removeAll(query.value(0).toString());
    // Stays true when no index is missing and the loop does not run.
    bool result = true;
    for (const QString &index : std::as_const(indexes)) {
        result = createTableIndex(index, db, error);
        if (!result)
            return false;
    }
    return result;
}

// Empties the entries alone; information, holidays and the table with its index remain. False when
// the file cannot be opened or the delete fails, for instance because the table is missing.
bool ZibDataInfo::clearTableData(QSqlDatabase &db)
{
    if (!openWhenNeeded(db))
        return false;
    QSqlQuery query(db);
    return query.exec(QStringLiteral("DELETE FROM %1").arg(ScheduleTable));
}

// Makes the file's holidays for one territory and language equal to the given set: adds and
// renames, then removes what lies before the first date, then the rest that the set lacks. Rows of
// other locales are not touched. It opens no transaction itself, so changes made before a failure
// stay unless the caller has opened one.
bool ZibDataInfo::updateHolidays(
    QSqlDatabase &db, const QMap<QDate, QString> &holidays, const QLocale &locale, QString *error)
{
    if (!openWhenNeeded(db)) {
        setMessage(error, tr("Unable to open the schedule file.\n%1").arg(db.lastError().text()));
        return false;
    }
    // An empty set gives no range to synchronise: the file's holidays stay as they are.
    if (holidays.isEmpty()) {
        qCDebug(lcZibData) << "updateHolidays: empty holiday set, nothing changed";
        return true;
    }
    const QString table = quotedIdentifier(HolidaysTable);
    const QString territory = territoryCode(locale);
    const QString language = languageCode(locale);
    QSqlQuery query(db);
    // Captures the query by reference, so the message holds the error of whichever statement
    // failed last.
    const auto fail = [&] {
        setMessage(error,
            tr("An error occurred while updating the schedule file (holidays).\n%1")
                .arg(query.lastError().text()));
        return false;
    };

    for (auto it = holidays.constBegin(); it != holidays.constEnd(); ++it) {
        const QString date = it.key().toString(DateFormat);
        query.prepare(
            QStringLiteral("SELECT * FROM %1 WHERE date = :date AND territory_code = :territory_code "
                           "AND language_code = :language_code")
                .arg(table));
        query.bindValue(QStringLiteral(":date"), date);
        query.bindValue(QStringLiteral(":territory_code"), territory);
        query.bindValue(QStringLiteral(":language_code"), language);
        if (!query.exec())
            return fail();
        if (query.next()) {
            // The id is read before the next prepare, which reuses the same query and drops the
            // current row. An equal name skips the write, so updatetime tells when the name last
            // changed and not when it was last compared.
            const QVariant id = query.value(QStringLiteral("id"));
            if (query.value(QStringLiteral("name")).toString() == it.value())
                continue;
            query.prepare(
                QStringLiteral("UPDATE %1 SET updatetime = :updatetime, name = :name WHERE id = :id")
                    .arg(table));
            query.bindValue(QStringLiteral(":updatetime"), getCurrentDateTimeString());
            query.bindValue(QStringLiteral(":name"), it.value());
            query.bindValue(QStringLiteral(":id"), id);
        } else {
            query.prepare(
                QStringLiteral("INSERT INTO %1 (updatetime, date, territory_code, language_code, name) "
                               "VALUES (:updatetime, :date, :territory_code, :language_code, :name)")
                    .arg(table));
            query.bindValue(QStringLiteral(":updatetime"), getCurrentDateTimeString());
            query.bindValue(QStringLiteral(":date"), date);
            query.bindValue(QStringLiteral(":territory_code"), territory);
            query.bindValue(QStringLiteral(":language_code"), language);
            query.bindValue(QStringLiteral(":name"), it.value());
        }
        if (!query.exec())
            return fail();
    }

    // firstKey needs a set that is not empty, which the early return above ensures. With a first
    // date of 2024-01-01, a row of 2023-12-25 goes here, while one of 2024-03-05 that is not in
    // the set is left to the next step.
    query.prepare(QStringLiteral("DELETE FROM %1 WHERE date < :date AND territory_code = :territory_code AND "
                                 "language_code = :language_code")
                      .arg(table));
    query.bindValue(QStringLiteral(":date"), holidays.firstKey().toString(DateFormat));
    query.bindValue(QStringLiteral(":territory_code"), territory);
    query.bindValue(QStringLiteral(":language_code"), language);
    if (!query.exec())
        return fail();

    query.prepare(QStringLiteral("SELECT * FROM %1 WHERE territory_code = :territory_code AND "
                                 "language_code = :language_code")
                      .arg(table));
    query.bindValue(QStringLiteral(":territory_code"), territory);
    query.bindValue(QStringLiteral(":language_code"), language);
    // The ids are gathered first and deleted after the loop: a prepare inside it would end the
    // select that the same query is still reading.
    QList<qint64> stale;
    if (query.exec()) {
        while (query.next()) {
            const QDate date = QDate::fromString(query.value(QStringLiteral("date")).toString(), DateFormat);
            // A date text that does not parse gives an invalid date, which the set does not
            // contain, so such a row is removed as well.
            if (holidays.contains(date))
                continue;
            bool ok = false;
            const qint64 id = query.value(QStringLiteral("id")).toLongLong(&ok);
            if (ok)
                stale << id;
        }
    }
    for (const qint64 id : std::as_const(stale)) {
        query.prepare(QStringLiteral("DELETE FROM %1 WHERE id = :id").arg(table));
        query.bindValue(QStringLiteral(":id"), id);
        if (!query.exec())
            return fail();
    }
    return true;
}

// Compares in both directions and returns at the first difference. The loop over the set finds
// holidays that the file lacks or names differently; the select after it finds rows that the set
// lacks. It writes nothing, so it can decide whether updateHolidays is needed.
bool ZibDataInfo::isMatchHolidays(
    QSqlDatabase &db, const QMap<QDate, QString> &holidays, const QLocale &locale)
{
    if (!openWhenNeeded(db))
        return false;
    const QString table = quotedIdentifier(HolidaysTable);
    const QString territory = territoryCode(locale);
    const QString language = languageCode(locale);
    QSqlQuery query(db);
    for (auto it = holidays.constBegin(); it != holidays.constEnd(); ++it) {
        const QString date = it.key().toString(DateFormat);
        query.prepare(
            QStringLiteral("SELECT * FROM %1 WHERE date = :date AND territory_code = :territory_code "
                           "AND language_code = :language_code")
                .arg(table));
        query.bindValue(QStringLiteral(":date"), date);
        query.bindValue(QStringLiteral(":territory_code"), territory);
        query.bindValue(QStringLiteral(":language_code"), language);
        if (!query.exec())
            continue;
        if (!query.next()) {
            qCDebug(lcZibData) << "holiday not in file: " << date;
            return false;
        }
        if (query.value(QStringLiteral("name")).toString() != it.value()) {
            qCDebug(lcZibData) << "holiday diff: " << date;
            return false;
        }
    }
    // This pass also sees a second row of the same date, of which the loop above reads only the
    // first. With an empty set that loop does nothing, and a row of this locale counts as a
    // difference here.
    query.prepare(QStringLiteral("SELECT * FROM %1 WHERE territory_code = :territory_code AND "
                                 "language_code = :language_code")
                      .arg(table));
    query.bindValue(QStringLiteral(":territory_code"), territory);
    query.bindValue(QStringLiteral(":language_code"), language);
    if (!query.exec())
        return true;
    while (query.next()) {
        const QString text = query.value(QStringLiteral("date")).toString();
        const QDate date = QDate::fromString(text, DateFormat);
        if (!holidays.contains(date)) {
            qCDebug(lcZibData) << "holiday not in scheduler: " << text;
            return false;
        }
        if (holidays.value(date) != query.value(QStringLiteral("name")).toString()) {
            qCDebug(lcZibData) << "holiday diff: " << text;
            return false;
        }
    }
    return true;
}

// Keeps one information row for each pair of territory and language: updates the row if the select
// finds one and inserts it otherwise. The time of the change is set here; the other values come
// from the caller.
bool ZibDataInfo::updateInformation(QSqlDatabase &db, const Information &information, QString *error)
{
    if (!openWhenNeeded(db)) {
        setMessage(error, tr("Unable to open the schedule file.\n%1").arg(db.lastError().text()));
        return false;
    }
    const QString territory = territoryCode(information.locale);
    const QString language = languageCode(information.locale);
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT \"id\" FROM %1 WHERE territory_code=:territory_code AND "
                                 "language_code=:language_code")
                      .arg(InfoTable));
    query.bindValue(QStringLiteral(":territory_code"), territory);
    query.bindValue(QStringLiteral(":language_code"), language);
    bool existing = false;
    qint64 id = 0;
    // existing becomes true only if a row was found and its id is a number, so it also says
    // whether id may be used.
    if (query.exec() && query.next())
        id = query.value(0).toLongLong(&existing);

    // One list serves both statements, and each name is also its placeholder. A column added here
    // needs a bindValue below and a place in getTableSchema.
    const QStringList columns { QStringLiteral("version"), QStringLiteral("updatetime"),
        QStringLiteral("user"), QStringLiteral("name"), QStringLiteral("territory_code"),
        QStringLiteral("language_code"), QStringLiteral("info") };
    QString statement;
    if (existing) {
        QStringList assignments;
        // Both marks take the same argument, so version becomes "version=:version".
        for (const QString &column : columns)
            assignments << QStringLiteral("%1=:%1").arg(column);
        statement = QStringLiteral("UPDATE %1 SET %2 WHERE id=:id")
                        .arg(quotedIdentifier(InfoTable), assignments.join(QStringLiteral(", ")));
    } else {
        QStringList binds;
        for (const QString &column : columns)
            binds << QLatin1Char(':') + column;
        statement = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(quotedIdentifier(InfoTable), columns.join(QStringLiteral(", ")),
                            binds.join(QStringLiteral(", ")));
    }
    query.prepare(statement);
    query.bindValue(QStringLiteral(":version"), information.version);
    query.bindValue(QStringLiteral(":updatetime"), getCurrentDateTimeString());
    query.bindValue(QStringLiteral(":user"), information.user);
    query.bindValue(QStringLiteral(":name"), information.name);
    query.bindValue(QStringLiteral(":territory_code"), territory);
    query.bindValue(QStringLiteral(":language_code"), language);
    query.bindValue(QStringLiteral(":info"), QString::fromUtf8(getJsonFromMap(information.info)));
    // Only the UPDATE has an :id placeholder; on an INSERT SQLite assigns the INTEGER PRIMARY KEY
    // itself.
    if (existing)
        query.bindValue(QStringLiteral(":id"), id);
    if (!query.exec()) {
        setMessage(error,
            tr("An error occurred while updating the schedule file (information).\n%1")
                .arg(query.lastError().text()));
        return false;
    }
    return true;
}

// An empty map gives "{}" and not an empty text, so the stored value is always a JSON object.
QByteArray ZibDataInfo::getJsonFromMap(const QVariantMap &map)
{
    QJsonObject object;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        object.insert(it.key(), variantToJsonValue(it.value()));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Walks lists and maps itself, so values nested at each depth pass through the same conversion;
// the rest is left to Qt's own rules. A QStringList has another type id and so takes the last
// line, where Qt makes an array of it.
QJsonValue ZibDataInfo::variantToJsonValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantList) {
        QJsonArray array;
        for (const QVariant &element : value.toList())
            array.append(variantToJsonValue(element));
        return array;
    }
    if (value.typeId() == QMetaType::QVariantMap) {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            object.insert(it.key(), variantToJsonValue(it.value()));
        return object;
    }
    return QJsonValue::fromVariant(value);
}

// Local time to the second, without a zone, as stored in the updatetime columns.
QString ZibDataInfo::getCurrentDateTimeString()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Callers may pass null when they do not want the text. On success nothing is written, so the
// returned bool and not the text tells whether a call worked.
void ZibDataInfo::setMessage(QString *target, const QString &text)
{
    if (target)
        *target = text;
}

// ---- look-up ------------------------------------------------------------------------------------

QMap<ZibDefs::TimeInfoTypes, ZibDataInfo::TimeInfo> ZibDataInfo::getTimeInfoBySpecifyTime(
    const QDateTime &dateTime, const QString &path, const QLocale &locale, bool useHolidayInSchedule,
    ErrorInfo *error)
{
    // Returned empty on each error below, which tells a failed look-up from one that found nothing
    // scheduled.
    QMap<ZibDefs::TimeInfoTypes, TimeInfo> result;
    if (!dateTime.isValid()) {
        setErrorMessage(error, tr("The specified date and time is invalid."));
        return result;
    }
    if (path.isEmpty()) {
        setErrorMessage(error, tr("The specified data path is empty."));
        return result;
    }
    if (!QFileInfo::exists(path)) {
        setErrorMessage(error, tr("The specified data path does not exist. (%1)").arg(path));
        return result;
    }
    // read-only: a look-up never creates or changes the file
    QSqlDatabase db = database(path, true);
    if (!openWhenNeeded(db)) {
        // Taken before closeConnection, which empties the handle and its error with it.
        const QString text = db.lastError().text();
        closeConnection(db);
        setErrorMessage(error, tr("Unable to open the file. %1").arg(text));
        return result;
    }
    // SQLite opens any file lazily: read its table list to tell a schedule file from anything else
    QString readError;
    if (!hasTable(db, ScheduleTable, &readError)) {
        closeConnection(db);
        // hasTable fills readError only when the query itself fails. An empty one means that the
        // file is a readable database without the schedule table, and gets the other message.
        if (!readError.isEmpty())
            setErrorMessage(error, tr("Unable to open the file. %1").arg(readError));
        else
            setErrorMessage(error, tr("The specified file is not a schedule file. (%1)").arg(path));
        return result;
    }

    const QDate date = dateTime.date();
    const double minutes = timeToMinutes(dateTime.time());

    // The levels run from the most specific to the most general, and the first valid one ends the
    // search. A blank entry counts as valid: if a date has just one entry from 8:00 to 9:00, then
    // at 12:00 the result is blank and the weekday is not asked.
    TimeInfo content = getTimeInfo(db, date, minutes, ZibDefs::TIT_Url, ZibDefs::DIT_Date);
    if (!content.isValid()) {
        // Asked only when the date has no entries of its own. The holidays come either from this
        // schedule file or from the territory's database, never from both.
        const bool holiday
            = useHolidayInSchedule ? isHolidayInSchedule(db, date, locale) : isHolidayInDefault(date, locale);
        if (holiday)
            content = getTimeInfo(db, date, minutes, ZibDefs::TIT_Url, ZibDefs::DIT_Holiday);
    }
    if (!content.isValid())
        content = getTimeInfo(db, date, minutes, ZibDefs::TIT_Url, ZibDefs::DIT_DayOfWeek);
    if (!content.isValid())
        content = getTimeInfo(db, date, minutes, ZibDefs::TIT_Url, ZibDefs::DIT_Default);
    // Inserted even if no level had an entry, so the caller has to test isValid and not just
    // whether the key is there.
    result.insert(ZibDefs::TIT_Url, content);

    // Triggers are looked up only on the level that gave the content, so a weekly trigger does not
    // fire on a date with entries of its own. content.date may be the stored date of a weekly row,
    // such as 2006-07-12; it falls on the same weekday and so finds the same rows.
    const TimeInfo trigger = getTimeInfo(db, content.date, minutes, ZibDefs::TIT_Trigger, content.dateType);
    // When no trigger starts at this moment, the second pass marks the answer blank if the level
    // has rows, and it is left out.
    if (!trigger.isBlank)
        result.insert(ZibDefs::TIT_Trigger, trigger);

    closeConnection(db);
    return result;
}

// Asks for an entry at this moment first and for an all-day one only if there is none, so a time
// slot covers the all-day entry while it lasts. The second pass is also the one that can answer
// blank.
ZibDataInfo::TimeInfo ZibDataInfo::getTimeInfo(QSqlDatabase &db, const QDate &date, double minutes,
    ZibDefs::TimeInfoTypes type, ZibDefs::DateInfoTypes dateType)
{
    TimeInfo info = runTimeInfoPass(db, date, minutes, type, dateType, false);
    if (!info.isValid())
        info = runTimeInfoPass(db, date, minutes, type, dateType, true);
    return info;
}

// The select of one pass of getTimeInfo, with its values bound.
void ZibDataInfo::prepareTimeInfoPass(QSqlQuery &query, const QDate &date, double minutes,
    ZibDefs::TimeInfoTypes type, ZibDefs::DateInfoTypes dateType, bool allDay)
{
    // Holiday and default entries are not tied to a date: their rows apply to each day on which
    // the level is reached, so the date is neither compared nor bound.
    const bool byDate = dateType == ZibDefs::DIT_Date || dateType == ZibDefs::DIT_DayOfWeek;
    const bool slotPass = !allDay && type == ZibDefs::TIT_Url;

    QString statement = QStringLiteral("SELECT * FROM %1 WHERE type = :type AND date_type = :date_type")
                            .arg(quotedIdentifier(ScheduleTable));
    if (byDate)
        statement += QStringLiteral(" AND date = :date");
    // A slot includes its start and excludes its end: with slots 540-600 and 600-660, minute 600
    // belongs to the second. Where slots overlap, the one that ends last comes first. A trigger
    // must start at exactly this value, so one stored as 630 is found for 630 and not for 630.25.
    if (slotPass)
        statement += QStringLiteral(
            " AND start_time <= :start_time AND end_time > :end_time ORDER BY end_time DESC");
    else
        statement += QStringLiteral(" AND start_time = :start_time");

    query.prepare(statement);
    query.bindValue(QStringLiteral(":type"), int(type));
    query.bindValue(QStringLiteral(":date_type"), int(dateType));
    if (byDate)
        query.bindValue(QStringLiteral(":date"), rowDateText(date, dateType));
    // All-day rows are stored with a start of -1, which no time of day can equal, so the two
    // passes never find the same row.
    query.bindValue(QStringLiteral(":start_time"), allDay ? -1.0 : minutes);
    if (slotPass)
        query.bindValue(QStringLiteral(":end_time"), minutes);
}

// Expects the query to stand on a row of a select with all the columns. allDay comes from the pass
// that found the row and is not read from it.
ZibDataInfo::TimeInfo ZibDataInfo::readTimeInfoRow(const QSqlQuery &query, ZibDefs::TimeInfoTypes type, bool allDay)
{
    TimeInfo info;
    bool ok = false;
    const qint64 id = query.value(QStringLiteral("id")).toLongLong(&ok);
    // -1 marks an entry whose id could not be read as a number.
    info.rowId = ok ? id : -1;
    info.startTime = timeFromMinutes(query.value(QStringLiteral("start_time")).toDouble());
    info.endTime = timeFromMinutes(query.value(QStringLiteral("end_time")).toDouble());
    info.name = query.value(QStringLiteral("name")).toString();
    info.url = query.value(QStringLiteral("url")).toString();
    info.date = QDate::fromString(query.value(QStringLiteral("date")).toString(), DateFormat);
    info.dateType = ZibDefs::DateInfoTypes(query.value(QStringLiteral("date_type")).toInt());
    info.type = ZibDefs::TimeInfoTypes(query.value(QStringLiteral("type")).toInt());
    info.isDefault = allDay;
    // Only triggers carry actions, so the JSON in extra is not parsed for the others.
    if (type == ZibDefs::TIT_Trigger)
        info.executableInfo = getExecutableInfoList(query.value(QStringLiteral("extra")).toByteArray());
    return info;
}

// Weekly entries are stored under a date of one fixed week, so the asked date is mapped to it
// first: 2024-05-01, a Wednesday, becomes 2006-07-12. For the other date types the date is used as
// it is.
QString ZibDataInfo::rowDateText(const QDate &date, ZibDefs::DateInfoTypes dateType)
{
    const QDate rowDate = dateType == ZibDefs::DIT_DayOfWeek ? getDateFroDayOfWeek(date.dayOfWeek()) : date;
    return rowDate.toString(DateFormat);
}

// Reads the first row of one pass. The timed pass returns at once, found or not; the all-day pass
// goes on to count the rows of the level, so that "nothing now" can be told from "nothing at all".
ZibDataInfo::TimeInfo ZibDataInfo::runTimeInfoPass(QSqlDatabase &db, const QDate &date, double minutes,
    ZibDefs::TimeInfoTypes type, ZibDefs::DateInfoTypes dateType, bool allDay)
{
    TimeInfo info;
    QSqlQuery query(db);
    prepareTimeInfoPass(query, date, minutes, type, dateType, allDay);
    if (query.exec() && query.next())
        info = readTimeInfoRow(query, type, allDay);
    if (!allDay)
        return info;

    const bool byDate = dateType == ZibDefs::DIT_Date || dateType == ZibDefs::DIT_DayOfWeek;
    QString count = QStringLiteral("SELECT count(id) FROM %1 WHERE ").arg(quotedIdentifier(ScheduleTable));
    // The type is not part of the condition, so a date that has only a trigger also counts as
    // having entries and gives a blank answer for its content.
    count += byDate ? QStringLiteral("date = :date AND date_type = :date_type")
                    : QStringLiteral("date_type = :date_type");
    query.prepare(count);
    if (byDate)
        query.bindValue(QStringLiteral(":date"), rowDateText(date, dateType));
    query.bindValue(QStringLiteral(":date_type"), int(dateType));
    if (query.exec() && query.next()) {
        bool ok = false;
        const qint64 rows = query.value(0).toLongLong(&ok);
        // The counted rows include an all-day row found above, so that entry is marked blank too
        // but keeps its type, name and address. The date becomes the asked one in place of the
        // stored one, which for a weekly row lies in the fixed week.
        if (ok && rows > 0) {
            info.dateType = dateType;
            info.isBlank = true;
            info.date = date;
        }
    }
    return info;
}

// On true the caller has an open read-only connection and must end it with closeConnection. On
// false nothing stays open. The table is checked because SQLite reports a file that is no database
// only when it is first read.
bool ZibDataInfo::openScheduleFile(const QString &path, QSqlDatabase &db)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    db = database(path, true);
    if (openWhenNeeded(db) && hasTable(db, ScheduleTable))
        return true;
    closeConnection(db);
    return false;
}

// Returns all the triggers that start at this moment, where getTimeInfo gives just one. It looks
// at the given date type alone, without all-day pass or fallback, so the caller chooses the level.
// The list is empty also when the file cannot be read.
QList<ZibDataInfo::TimeInfo> ZibDataInfo::getTriggerTimeInfoList(
    const QString &path, const QDate &date, double minutes, ZibDefs::DateInfoTypes dateType)
{
    QList<TimeInfo> list;
    QSqlDatabase db;
    if (!openScheduleFile(path, db))
        return list;
    {
        // The inner block ends the query before closeConnection, as closing a connection
        // invalidates the queries that still use it.
        QSqlQuery query(db);
        prepareTimeInfoPass(query, date, minutes, ZibDefs::TIT_Trigger, dateType, false);
        if (query.exec()) {
            while (query.next())
                list << readTimeInfoRow(query, ZibDefs::TIT_Trigger, false);
        }
    }
    closeConnection(db);
    return list;
}

// Counts schedule entries meant for holidays, not the rows of the holidays table. False also when
// the file is missing or is not a schedule file.
bool ZibDataInfo::hasHolidayEntries(const QString &path)
{
    QSqlDatabase db;
    if (!openScheduleFile(path, db))
        return false;
    bool found = false;
    {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT count(id) FROM %1 WHERE date_type = :date_type")
                          .arg(quotedIdentifier(ScheduleTable)));
        query.bindValue(QStringLiteral(":date_type"), int(ZibDefs::DIT_Holiday));
        if (query.exec() && query.next())
            found = query.value(0).toLongLong() > 0;
    }
    closeConnection(db);
    return found;
}

// 2006-07-10 is a Monday, so days 1 to 7 give the 10th to the 16th. Weekly rows are found by these
// dates; another week here would hide those in existing files. A number outside 1 to 7 gives an
// invalid date.
QDate ZibDataInfo::getDateFroDayOfWeek(int dayOfWeek)
{
    for (QDate date(2006, 7, 10); date <= QDate(2006, 7, 16); date = date.addDays(1)) {
        if (date.dayOfWeek() == dayOfWeek)
            return date;
    }
    return QDate();
}

// Matches the territory but not the language: a holiday saved under any language of the territory
// makes the day one. A missing table or a failed query means no holiday.
bool ZibDataInfo::isHolidayInSchedule(QSqlDatabase &db, const QDate &date, const QLocale &locale)
{
    if (!openWhenNeeded(db))
        return false;
    QSqlQuery query(db);
    query.prepare(
        QStringLiteral("SELECT count(id) FROM %1 WHERE date = :date AND territory_code = :territory_code")
            .arg(quotedIdentifier(HolidaysTable)));
    query.bindValue(QStringLiteral(":date"), date.toString(DateFormat));
    query.bindValue(QStringLiteral(":territory_code"), territoryCode(locale));
    if (!query.exec() || !query.next())
        return false;
    bool ok = false;
    const qint64 count = query.value(0).toLongLong(&ok);
    return ok && count > 0;
}

// Finds the table for the language first and then looks for the date in it. Whatever fails on the
// way counts as no holiday, so the look-up goes on to the weekday.
bool ZibDataInfo::isHolidayInDefault(const QDate &date, const QLocale &locale)
{
    const QString path = defaultHolidayDatabasePath(locale);
    // open only an existing file, read-only: a missing database means no holiday and stays missing
    if (!QFileInfo(path).isFile()) {
        qCWarning(lcZibData).noquote() << "Holiday database not found:" << path;
        return false;
    }
    QSqlDatabase db = database(path, true);
    if (!openWhenNeeded(db)) {
        closeConnection(db);
        return false;
    }
    const QString tables = quotedIdentifier(QStringLiteral("tables_tbl"));
    QString tableName;
    {
        QSqlQuery query(db);
        query.prepare(
            QStringLiteral("SELECT table_name FROM %1 WHERE language_code=:language_code").arg(tables));
        query.bindValue(QStringLiteral(":language_code"), languageCode(locale));
        if (query.exec() && query.next())
            tableName = query.value(0).toString();
        // Falls back to the table marked as default when the language has none or its name is
        // empty. The tests run from left to right, so the second select is made only when it is
        // needed.
        if (tableName.isEmpty()
            && query.exec(QStringLiteral("SELECT table_name FROM %1 WHERE default_language=true").arg(tables))
            && query.next()) {
            tableName = query.value(0).toString();
        }
    }
    // the table name comes from the file: it must name an existing table and stays a quoted identifier
    if (tableName.isEmpty() || !hasTable(db, tableName)) {
        closeConnection(db);
        return false;
    }
    bool holiday = false;
    {
        QSqlQuery query(db);
        query.prepare(
            QStringLiteral("SELECT count(id) FROM %1 WHERE date = :date").arg(quotedIdentifier(tableName)));
        query.bindValue(QStringLiteral(":date"), date.toString(DateFormat));
        if (query.exec() && query.next()) {
            bool ok = false;
            const qint64 count = query.value(0).toLongLong(&ok);
            holiday = ok && count > 0;
        }
    }
    closeConnection(db);
    return holiday;
}

// Reads the actions of a trigger from its JSON text. An empty or malformed text gives an empty
// list, so the trigger itself is still returned, only without actions.
QList<ZibExecutableInfo> ZibDataInfo::getExecutableInfoList(const QByteArray &extra)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(extra, &error);
    if (error.error != QJsonParseError::NoError)
        return {};
    // object() is empty when the document is an array, and a missing key gives an undefined value;
    // both fail the isArray test.
    const QJsonValue value
        = document.object().value(QString::fromLatin1(ZibExecutableInfo::Json_ExecutableInfo));
    if (!value.isArray())
        return {};
    QList<ZibExecutableInfo> list;
    const QJsonArray array = value.toArray();
    for (const QJsonValue &element : array) {
        // Elements that are not objects are skipped and the others keep their order, so the list
        // can be shorter than the array.
        if (element.isObject())
            list.append(ZibExecutableInfo::fromJsonObject(element.toObject()));
    }
    return list;
}

} // namespace Nerot
