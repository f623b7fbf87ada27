/*
 * Keeps settings rows in one SQLite table shared by several threads and processes, and turns
 * failures into translated messages. Each thread gets its own named connection from a
 * mutex-guarded singleton; the first request returns it closed, so the row methods open it when
 * needed and close it again if they opened it. Simple saves go straight to an UPDATE, while
 * writeRow takes SQLite's write lock, reads the row again and leaves alone what others changed
 * since the caller read it. The table has to be there before rows are read or written, which
 * createDataBase sees to. The remaining code picks free ids and window names and works out why a
 * file cannot be read or written.
 */
#include "JovDatabase.h"

#include "JovDefs.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QMutexLocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace Pyra {

namespace {

// Must equal the context repeated in each QT_TRANSLATE_NOOP below. The macro needs literals there,
// and a differing context would make translate() find no translation and give back the English
// source text.
const char *const MessageContext = "Pyra::JovConfig";

const char *const MsgOpenConfig
    = QT_TRANSLATE_NOOP("Pyra::JovConfig", "Failed to open the database of the config.");
const char *const MsgGetTable
    = QT_TRANSLATE_NOOP("Pyra::JovConfig", "Failed to execute the SQL to get a table.");
const char *const MsgReadScript
    = QT_TRANSLATE_NOOP("Pyra::JovConfig", "Unable to read the SQL to create the table.");
const char *const MsgCreateTable
    = QT_TRANSLATE_NOOP("Pyra::JovConfig", "Unable to create the table of database for config.");
const char *const MsgOpenConfiguration
    = QT_TRANSLATE_NOOP("Pyra::JovConfig", "Unable to open the database of the configuration.");
const char *const MsgInsert
    = QT_TRANSLATE_NOOP("Pyra::JovConfig", "Failed to insert a record to the database.");
const char *const MsgNoId = QT_TRANSLATE_NOOP("Pyra::JovConfig", "This data contains no Id.");
const char *const MsgExecute = QT_TRANSLATE_NOOP(
    "Pyra::JovConfig", "Unable to execute the SQL for the database of the configuration.(%1)");
const char *const MsgEmptyId = QT_TRANSLATE_NOOP("Pyra::JovConfig", "Id is empty.");
const char *const MsgOpen = QT_TRANSLATE_NOOP("Pyra::JovConfig", "Failed to open the database.");
const char *const MsgNotFound = QT_TRANSLATE_NOOP("Pyra::JovConfig", "The record of Id (%1) was not found.");
const char *const MsgNoColumns = QT_TRANSLATE_NOOP("Pyra::JovConfig", "To specify the columns are required.");
const char *const MsgUnknownColumn
    = QT_TRANSLATE_NOOP("Pyra::JovConfig", "The column (%1) is not in the table of the configuration.");

// The translation is looked up at the moment of the failure, so it follows the language installed
// then. A caller that wants no text passes null.
void setMessage(QString *message, const char *text)
{
    if (message)
        *message = QCoreApplication::translate(MessageContext, text);
}

void setMessage(QString *message, const char *text, const QString &arg)
{
    if (message)
        *message = QCoreApplication::translate(MessageContext, text).arg(arg);
}

// Opens the connection when it is not open; openedHere tells whether this call opened it.
bool openIfNeeded(QSqlDatabase &db, bool *openedHere)
{
    *openedHere = false;
    // A connection that is already open belongs to an outer caller. Leaving openedHere false keeps
    // the matching closeIf from closing it, which matters inside writeRow, where a close would end
    // the running transaction.
    if (db.isOpen())
        return true;
    if (!db.open())
        return false;
    *openedHere = true;
    return true;
}

void closeIf(QSqlDatabase &db, bool openedHere)
{
    if (openedHere)
        db.close();
}

// Empty texts are stored as NULL, booleans as 0 or 1; everything else as it is.
QVariant bindable(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        // The NULL keeps the string type. An empty id or name bound this way equals nothing in
        // SQL, so a search for it with = matches no row.
        return value.toString().isEmpty() ? QVariant(QMetaType::fromType<QString>()) : value;
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return value;
    }
}

// Column names are put into the SQL text, since placeholders can stand for values but not for
// names. Checking them against the fixed list first means no other text gets in as a name.
bool checkColumns(const QStringList &names, QString *message)
{
    for (const QString &name : names) {
        if (JovDatabase::columnNumber(name) < 0) {
            setMessage(message, MsgUnknownColumn, name);
            return false;
        }
    }
    return true;
}

// Binding goes by name, so the order of the map does not matter. Each placeholder is the column
// name after a colon, and the SQL that is prepared for the row has to use the same form.
void bindRow(QSqlQuery &query, const QVariantMap &row)
{
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        query.bindValue(QStringLiteral(":%1").arg(it.key()), bindable(it.value()));
}

QString subIdOf(int number)
{
    // The number is padded with zeros to nine digits: 11 gives WID000000011. The fixed width makes
    // the text order of ids the same as their number order, which getNewSubId relies on when it
    // asks for MAX.
    return QStringLiteral("%1%2").arg(JovDatabase::idPrefix()).arg(number, 9, 10, QLatin1Char('0'));
}

// A value as SQLite keeps it once bound: empty texts and NULL alike, booleans as 0 or 1.
QByteArray storedBytes(const QVariant &value)
{
    // Passing through bindable makes a value not yet written comparable with one read back: true
    // and the integer 1 both become the byte "1", and an empty text and NULL both become an empty
    // array.
    const QVariant bound = bindable(value);
    return bound.isNull() ? QByteArray() : bound.toByteArray();
}

// Runs a prepared counting statement with the value bound to the placeholder; -1 on failure.
qint64 countOf(QSqlQuery &query, const QString &placeholder, const QVariant &value)
{
    query.bindValue(placeholder, bindable(value));
    qint64 count = -1;
    if (query.exec() && query.next()) {
        // A result that is no number is treated like a failed query, so callers don't take it for
        // a count of zero, which to them means that the id or name is free.
        bool ok = false;
        const qint64 n = query.value(0).toLongLong(&ok);
        if (ok)
            count = n;
    }
    // a statement left unfinished keeps the file's read lock from other processes
    query.finish();
    return count;
}

} // namespace

JovDatabase::ThreadConnection::~ThreadConnection()
{
    // runs on the ending thread: its native id may be reused, so the name must be free again
    QMutexLocker locker(&JovDatabase::instance()->m_mutex);
    QSqlDatabase::removeDatabase(name);
}

JovDatabase::JovDatabase(QObject *parent)
    : QObject(parent)
{
}

JovDatabase *JovDatabase::instance()
{
    // The object is created on first use and is not deleted, so a thread that ends late can still
    // lock its mutex in ~ThreadConnection.
    static JovDatabase *const db = new JovDatabase;
    return db;
}

void JovDatabase::setDatabaseFile(const QString &path)
{
    instance()->_setDatabaseFile(path);
}

QString JovDatabase::databaseFile()
{
    return instance()->_databaseFile();
}

QSqlDatabase JovDatabase::getDatabase()
{
    return instance()->_getDatabase();
}

QString JovDatabase::createConnectionIdForCurrentThread()
{
    // Qt ties a database connection to the thread that created it, so the name holds the thread's
    // native id. The process id in front makes it differ between processes too.
    const auto threadId = static_cast<qint64>(reinterpret_cast<quintptr>(QThread::currentThreadId()));
    return QStringLiteral("id-%1-%2").arg(QCoreApplication::applicationPid()).arg(threadId);
}

void JovDatabase::_setDatabaseFile(const QString &path)
{
    // A connection that is already registered keeps the path it was made with. A new path counts
    // for connections added afterwards, so it should be set before the first getDatabase call.
    QMutexLocker locker(&m_mutex);
    m_databaseFile = path;
}

QString JovDatabase::_databaseFile() const
{
    QMutexLocker locker(&m_mutex);
    return m_databaseFile;
}

QSqlDatabase JovDatabase::_getDatabase()
{
    // The mutex covers the look-up and the registration as well as the read of m_databaseFile, so
    // a path being set at the same time is seen either whole or not at all.
    QMutexLocker locker(&m_mutex);
    const QString name = createConnectionIdForCurrentThread();
    if (m_connections.hasLocalData() && m_connections.localData()->name == name
        && QSqlDatabase::contains(name)) {
        ThreadConnection *owner = m_connections.localData();
        // The false stops Qt from opening the connection by itself, so that its open state can be
        // judged here first.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        // an open connection keeps writing a file that was removed or replaced since: open the one there now
        if (db.isOpen() && owner->fileIdentity != fileIdentity(db.databaseName()))
            db.close();
        if (!db.isOpen()) {
            db.open();
            // Read after the open, because SQLite creates a file that was not there and the
            // identity would otherwise be empty. A failed open is not reported here; callers find
            // the connection still closed and try again themselves.
            owner->fileIdentity = fileIdentity(db.databaseName());
        }
        return db;
    }
    // a name registered without this thread's owner belongs to a thread that has gone
    if (QSqlDatabase::contains(name))
        QSqlDatabase::removeDatabase(name);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    // Path and options are set before the connection is first opened, as they take effect on open.
    // The timeout makes a statement wait for another connection's lock for a while before it fails
    // as busy. The connection is returned closed.
    db.setDatabaseName(m_databaseFile);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
    // an owner of the same name stays: replacing it would remove the connection just made
    if (!m_connections.hasLocalData() || m_connections.localData()->name != name)
        m_connections.setLocalData(new ThreadConnection(name));
    return db;
}

QString JovDatabase::tableName()
{
    // The creation script has to make a table of exactly this name: createTableIfMissing compares
    // names with it, and the other statements are built from it.
    return QStringLiteral("AppConfig_TBL");
}

QString JovDatabase::indexName()
{
    return QStringLiteral("AppConfig_IDX");
}

QString JovDatabase::mainId()
{
    // Number 1 lies below 11, the lowest number that getNewSubId hands out, so a generated id
    // cannot collide with this one.
    return QStringLiteral("WID000000001");
}

QString JovDatabase::idPrefix()
{
    return QStringLiteral("WID");
}

QString JovDatabase::rowVersion()
{
    return QStringLiteral("3.0.0.0");
}

const QStringList &JovDatabase::columnNames()
{
    using namespace JovDefs;
    // The order carries meaning. Columns from Window on, numbers 8 to 13, are treated as JSON
    // groups by sameStoredValue and writeRow; those before it are compared as plain values. A new
    // plain column therefore belongs before Window, and a new JSON group after it.
    static const QStringList names {
        NameStrs::Id,
        NameStrs::Enabled,
        NameStrs::ConfigType,
        NameStrs::Name,
        NameStrs::Version,
        NameStrs::UpdateTime,
        NameStrs::AutoStart,
        NameStrs::ReferMainSettings,
        GroupStrs::Window,
        GroupStrs::Basic,
        GroupStrs::Content,
        GroupStrs::Transition,
        GroupStrs::MotionEffect,
        GroupStrs::Others,
    };
    return names;
}

int JovDatabase::columnNumber(const QString &name)
{
    // The match is case-sensitive, and an unknown name gives -1, which checkColumns takes as a
    // refusal.
    return columnNames().indexOf(name);
}

bool JovDatabase::createDataBase(QString *message)
{
    QSqlDatabase db = getDatabase();
    // getDatabase may return the connection closed, either because it was just registered or
    // because its open failed, so it is tried here before giving up.
    if (!db.isOpen() && !db.open()) {
        setMessage(message, MsgOpenConfig);
        return false;
    }
    const bool done = createTableIfMissing(db, message);
    db.close();
    return done;
}

// Returns true when the table is there at the end, whoever made it; made tells whether this call
// did. The connection must be open and outside a transaction, since this method begins its own.
bool JovDatabase::createTableIfMissing(QSqlDatabase &db, QString *message, bool *made)
{
    if (made)
        *made = false;
    // -1: the look-up failed
    const auto tablePresent = [&db]() -> int {
        // The query lives inside the lambda, so it is gone on return. A SELECT left half read, as
        // after the early return of 1, could otherwise hold up the ROLLBACK or COMMIT that
        // follows.
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'")))
            return -1;
        while (query.next()) {
            if (query.value(QStringLiteral("name")).toString() == tableName())
                return 1;
        }
        return 0;
    };
    const auto exec = [&db](const QString &sql) {
        QSqlQuery query(db);
        return query.exec(sql);
    };

    // This first look takes no write lock, so the usual case of an existing table does not hold up
    // other processes.
    int present = tablePresent();
    if (present != 0) {
        if (present < 0)
            setMessage(message, MsgGetTable);
        return present > 0;
    }
    // Another process may create the table at the same moment: take the write lock, then look again.
    if (!exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        setMessage(message, MsgCreateTable);
        return false;
    }
    present = tablePresent();
    if (present != 0) {
        exec(QStringLiteral("ROLLBACK"));
        if (present < 0)
            setMessage(message, MsgGetTable);
        return present > 0;
    }
    // The table comes first because the index is built on it. Both run in one transaction, so
    // other connections see the two together or neither of them.
    const QStringList scripts { QStringLiteral(":/SQL/CreateTableAppConfig.sql"),
        QStringLiteral(":/SQL/CreateIndexAppConfig.sql") };
    for (const QString &script : scripts) {
        QFile file(script);
        if (!file.open(QIODevice::ReadOnly)) {
            exec(QStringLiteral("ROLLBACK"));
            setMessage(message, MsgReadScript);
            return false;
        }
        // Line breaks become spaces, so a script must not contain a "--" comment: it would swallow
        // the rest of the statement. Each script holds one statement, as Qt's SQLite driver runs
        // no more than one per exec.
        QString sql = QString::fromUtf8(file.readAll());
        sql.replace(QLatin1Char('\t'), QLatin1Char(' '))
            .replace(QLatin1Char('\r'), QLatin1Char(' '))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (!exec(sql)) {
            exec(QStringLiteral("ROLLBACK"));
            setMessage(message, MsgCreateTable);
            return false;
        }
    }
    if (!exec(QStringLiteral("COMMIT"))) {
        // A failed COMMIT can leave the transaction open, for instance when the database is busy.
        // The rollback gives the lock back and leaves the connection usable.
        exec(QStringLiteral("ROLLBACK"));
        setMessage(message, MsgCreateTable);
        return false;
    }
    if (made)
        *made = true;
    return true;
}

bool JovDatabase::insertValueToDataBase(const QVariantMap &row, QSqlDatabase &db, QString *message)
{
    if (row.isEmpty()) {
        setMessage(message, MsgInsert);
        return false;
    }
    // An unknown name is refused before the connection is touched, so this failure needs no
    // clean-up.
    if (!checkColumns(row.keys(), message))
        return false;
    bool openedHere = false;
    if (!openIfNeeded(db, &openedHere)) {
        setMessage(message, MsgOpenConfiguration);
        return false;
    }
    QStringList columns;
    QStringList placeholders;
    // Both lists are filled in the same pass, so names and placeholders stay paired. Columns A and
    // B give "(A,B) VALUES (:A,:B)". Columns absent from the row get the table's defaults.
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        columns << it.key();
        placeholders << QStringLiteral(":%1").arg(it.key());
    }
    const QString sql
        = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(tableName(), columns.join(QLatin1Char(',')), placeholders.join(QLatin1Char(',')));
    bool done = false;
    {
        // The inner block destroys the query before closeIf runs, so no statement is still active
        // when the connection closes. The other row methods use the same pattern.
        QSqlQuery query(db);
        done = query.prepare(sql);
        if (done) {
            bindRow(query, row);
            done = query.exec();
        }
    }
    closeIf(db, openedHere);
    if (!done)
        setMessage(message, MsgInsert);
    return done;
}

// Changes the row named by the Id in values and leaves columns that are not given as they are.
// Without rowWhenMissing, a missing row is an error; with it, the row is inserted instead.
bool JovDatabase::updateDataBase(
    const QVariantMap &values, QSqlDatabase &db, QString *message, const QVariantMap &rowWhenMissing)
{
    const QString idColumn = JovDefs::NameStrs::Id;
    if (!values.contains(idColumn)) {
        setMessage(message, MsgNoId);
        return false;
    }
    if (!checkColumns(values.keys(), message))
        return false;
    const QString id = values.value(idColumn).toString();
    bool openedHere = false;
    if (!openIfNeeded(db, &openedHere)) {
        setMessage(message, MsgOpenConfiguration);
        return false;
    }
    if (!rowWhenMissing.isEmpty()) {
        qint64 count = -1;
        QString error;
        {
            QSqlQuery query(db);
            if (query.prepare(QStringLiteral("SELECT COUNT(*) AS size FROM %1 WHERE %2=:%2")
                                  .arg(tableName(), idColumn)))
                count = countOf(query, QStringLiteral(":%1").arg(idColumn), id);
            // The text has to be copied before the block ends, because the error goes away with
            // the query and closing comes next.
            error = query.lastError().text();
        }
        if (count < 0) {
            closeIf(db, openedHere);
            setMessage(message, MsgExecute, error);
            return false;
        }
        if (count < 1) {
            // rowWhenMissing goes in by itself and values is not applied on top, so it has to be a
            // full row that already holds the new values. The connection is open here, so the
            // nested call leaves it open.
            const bool inserted = insertValueToDataBase(rowWhenMissing, db, message);
            closeIf(db, openedHere);
            return inserted;
        }
    }
    QStringList sets;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // The id selects the row and is not itself changed, so it stays out of SET. bindRow still
        // binds it, for the :Id placeholder of the WHERE part.
        if (it.key() != idColumn)
            sets << QStringLiteral(" %1=:%1").arg(it.key());
    }
    const QString sql = QStringLiteral("UPDATE %1 SET%2 WHERE %3=:%3")
                            .arg(tableName(), sets.join(QLatin1Char(',')), idColumn);
    bool done = false;
    int changed = 0;
    QString error;
    {
        QSqlQuery query(db);
        done = query.prepare(sql);
        if (done) {
            bindRow(query, values);
            done = query.exec();
            changed = query.numRowsAffected();
        }
        error = query.lastError().text();
    }
    closeIf(db, openedHere);
    if (!done) {
        setMessage(message, MsgExecute, error);
        return false;
    }
    // SQLite counts each row that the WHERE part matches, even if its values stay the same. Zero
    // therefore means that there is no row with this id, not that nothing was different.
    if (changed < 1) {
        setMessage(message, MsgNotFound, id);
        return false;
    }
    return true;
}

// Three outcomes can be told apart: found is set for a row that was read, failed when the database
// could not be opened or queried, and neither when the id is empty or has no row. writeRow needs
// this, as it may insert a missing row but must not do so after a failed read.
QVariantMap JovDatabase::loadAndGetParamsFromDataBase(
    QSqlDatabase &db, const QString &id, QString *message, bool *found, bool *failed)
{
    if (found)
        *found = false;
    if (failed)
        *failed = false;
    QVariantMap result;
    if (id.isEmpty()) {
        setMessage(message, MsgEmptyId);
        return result;
    }
    bool openedHere = false;
    if (!openIfNeeded(db, &openedHere)) {
        if (failed)
            *failed = true;
        setMessage(message, MsgOpen);
        return result;
    }
    bool executed = false;
    QString error;
    {
        QSqlQuery query(db);
        const QString idColumn = JovDefs::NameStrs::Id;
        if (query.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2=:%2").arg(tableName(), idColumn))) {
            query.bindValue(QStringLiteral(":%1").arg(idColumn), id);
            executed = query.exec();
        }
        if (executed && query.next()) {
            // Each known column gets a key, even when its value is NULL. A row that exists thus
            // never yields an empty map, and the isEmpty test below can stand for "no such row".
            for (const QString &column : columnNames())
                result.insert(column, query.value(column));
        }
        error = query.lastError().text();
    }
    closeIf(db, openedHere);
    if (!executed) {
        if (failed)
            *failed = true;
        setMessage(message, MsgExecute, error);
        return result;
    }
    if (result.isEmpty()) {
        setMessage(message, MsgNotFound, id);
        return result;
    }
    if (found)
        *found = true;
    return result;
}

QVariantMap JovDatabase::loadColumnsFromDataBase(
    const QStringList &columns, QSqlDatabase &db, const QString &id, QString *message, bool *ok)
{
    if (ok)
        *ok = false;
    QVariantMap result;
    if (columns.isEmpty()) {
        setMessage(message, MsgNoColumns);
        return result;
    }
    // Refused early because the names go into the SELECT text as they are. ok is still false at
    // this point.
    if (!checkColumns(columns, message))
        return result;
    bool openedHere = false;
    if (!openIfNeeded(db, &openedHere)) {
        setMessage(message, MsgOpen);
        return result;
    }
    QStringList parts;
    // Each part starts with a space since the statement text reads "SELECT%1": columns A and B
    // give "SELECT A, B".
    for (const QString &column : columns)
        parts << QStringLiteral(" %1").arg(column);
    const QString idColumn = JovDefs::NameStrs::Id;
    bool executed = false;
    bool gotRow = false;
    QString error;
    {
        QSqlQuery query(db);
        if (query.prepare(QStringLiteral("SELECT%1 FROM %2 WHERE %3=:%3")
                              .arg(parts.join(QLatin1Char(',')), tableName(), idColumn))) {
            query.bindValue(QStringLiteral(":%1").arg(idColumn), id);
            executed = query.exec();
        }
        if (executed && query.next()) {
            gotRow = true;
            for (const QString &column : columns)
                result.insert(column, query.value(column));
        }
        error = query.lastError().text();
    }
    closeIf(db, openedHere);
    if (!executed)
        setMessage(message, MsgExecute, error);
    else if (!gotRow)
        setMessage(message, MsgNotFound, id);
    // True when a row was read, even if its columns are all NULL. A failed query and a missing row
    // both leave it false and differ just in the message.
    if (ok)
        *ok = gotRow;
    return result;
}

// Tells whether two values would be the same once stored. writeRow uses it to see if somebody else
// changed a column since the caller read it, so a mere difference in form must not count as a
// change.
bool JovDatabase::sameStoredValue(const QString &column, const QVariant &a, const QVariant &b)
{
    const QByteArray left = storedBytes(a);
    const QByteArray right = storedBytes(b);
    if (left == right)
        return true;
    // Plain columns have to match byte for byte. Just the groups from Window on get the second,
    // JSON comparison, in which {"a":1,"b":2} equals {"b":2,"a":1}.
    if (columnNumber(column) < columnNumber(JovDefs::GroupStrs::Window))
        return false;
    // the same settings written by another program may differ in spacing or key order
    QJsonParseError leftError;
    QJsonParseError rightError;
    const QJsonDocument leftJson = QJsonDocument::fromJson(left, &leftError);
    const QJsonDocument rightJson = QJsonDocument::fromJson(right, &rightError);
    // If either side does not parse, the values count as different, since their bytes already
    // were.
    return leftError.error == QJsonParseError::NoError && rightError.error == QJsonParseError::NoError
        && leftJson == rightJson;
}

namespace {

// A stored settings group as a JSON object; false when it is none.
bool storedObject(const QVariant &value, QJsonObject *object)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(storedBytes(value), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    *object = document.object();
    return true;
}

// The stored group with the writer's changes (from the seen group to the written one) of the keys
// that nobody else changed since; false when one of them is no JSON object.
bool mergedGroup(const QVariant &stored, const QVariant &seen, const QVariant &written, QByteArray *merged)
{
    QJsonObject current;
    QJsonObject before;
    QJsonObject after;
    if (!storedObject(stored, &current) || !storedObject(seen, &before) || !storedObject(written, &after))
        return false;
    // Keys of both groups are needed: one found just in after was added by the writer, and one
    // found just in before was removed.
    QStringList keys = before.keys() + after.keys();
    keys.removeDuplicates();
    for (const QString &key : std::as_const(keys)) {
        // Skips keys the writer did not touch and keys somebody else changed, so the stored value
        // wins a conflict. With seen {a:1,b:2}, written {a:5,b:2} and stored {a:1,b:9}, the result
        // is {a:5,b:9}; had a been stored as 3, it would stay 3. A missing key reads as undefined,
        // so adding and removing count as changes too.
        if (after.value(key) == before.value(key) || current.value(key) != before.value(key))
            continue;
        if (after.contains(key))
            current.insert(key, after.value(key));
        else
            current.remove(key);
    }
    *merged = QJsonDocument(current).toJson(QJsonDocument::Compact);
    return true;
}

// SQLite's codes for a database that another connection holds.
bool isBusy(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("5") || code == QLatin1String("6");
}

} // namespace

// Negative times become 0, which makes a locked database fail at once. The setting belongs to the
// open connection: after a close, the next open takes the timeout from the connect options again.
void JovDatabase::setBusyTimeout(QSqlDatabase &db, int ms)
{
    QSqlQuery query(db);
    query.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(qMax(0, ms)));
}

// Writes a row without undoing what others wrote since write.seen was read. The answers are left
// in write: stored is the row as committed, and kept names the columns where another writer's
// change was found, including those that could be merged.
bool JovDatabase::writeRow(RowWrite &write, QSqlDatabase &db, QString *message)
{
    const QString idColumn = JovDefs::NameStrs::Id;
    const QString timeColumn = JovDefs::NameStrs::UpdateTime;
    // The result fields are reset first, so a RowWrite used for a second try carries nothing over
    // from the one before.
    write.stored.clear();
    write.kept.clear();
    write.unread = false;
    write.inserted = false;
    write.busy = false;
    write.missing = false;
    write.nativeError.clear();
    if (!write.values.contains(idColumn)) {
        setMessage(message, MsgNoId);
        return false;
    }
    const QString id = write.values.value(idColumn).toString();
    if (id.isEmpty()) {
        setMessage(message, MsgEmptyId);
        return false;
    }
    if (!checkColumns(write.values.keys(), message))
        return false;
    bool openedHere = false;
    if (!openIfNeeded(db, &openedHere)) {
        setMessage(message, MsgOpenConfiguration);
        return false;
    }
    const auto exec = [&db, &write](const QString &sql, QString *error) {
        QSqlQuery query(db);
        const bool done = query.exec(sql);
        if (!done && error) {
            *error = query.lastError().text();
            // Recorded just for callers that pass an error string. The ROLLBACK in fail passes
            // none, so its own outcome cannot overwrite the reason for the original failure.
            write.busy = isBusy(query.lastError());
            write.nativeError = query.lastError().nativeErrorCode();
        }
        return done;
    };
    // Every failure after BEGIN has to leave through here, or the write lock would stay held. An
    // empty text leaves the caller's message untouched.
    const auto fail = [&](const QString &text) {
        exec(QStringLiteral("ROLLBACK"), nullptr);
        closeIf(db, openedHere);
        if (message && !text.isEmpty())
            *message = text;
        return false;
    };
    // the write lock first: no other writer comes between this read and the write
    QString error;
    if (!exec(QStringLiteral("BEGIN IMMEDIATE"), &error)) {
        closeIf(db, openedHere);
        setMessage(message, MsgExecute, error);
        return false;
    }
    // Collects the messages of the nested calls. fail is what passes it on, so the "not found"
    // text of a row that is then inserted successfully does not reach the caller.
    QString text;
    bool found = false;
    bool failed = false;
    // Read under the write lock, so this is the newest state and it stays so until the commit. The
    // nested calls find the connection open and therefore do not close it, which would drop the
    // transaction.
    const QVariantMap current = loadAndGetParamsFromDataBase(db, id, &text, &found, &failed);
    if (failed)
        return fail(text);
    if (!found) {
        write.missing = write.rowWhenMissing.isEmpty();
        if (write.missing || !insertValueToDataBase(write.rowWhenMissing, db, &text))
            return fail(text);
        write.inserted = true;
    } else if (write.seen.isEmpty()) {
        // A row exists, but the caller has not said what it saw of it, so changes by others could
        // not be recognised. Nothing is written, and unread tells the caller to read the row
        // first; no message is set.
        write.unread = true;
        return fail(QString());
    } else {
        QVariantMap values;
        for (auto it = write.values.cbegin(); it != write.values.cend(); ++it) {
            const QString &column = it.key();
            // The id and the update time are exempt: the id selects the row and the time is meant
            // to differ with each write. A column missing from seen has nothing to compare with
            // and is written as given.
            if (column != idColumn && column != timeColumn && write.seen.contains(column)
                && !sameStoredValue(column, current.value(column), write.seen.value(column))) {
                write.kept << column;
                QByteArray merged;
                // Just the JSON groups can be merged key by key. For a plain column, or a group
                // that is no JSON object, nothing goes into values and the stored content stays.
                if (columnNumber(column) >= columnNumber(JovDefs::GroupStrs::Window)
                    && mergedGroup(current.value(column), write.seen.value(column), it.value(), &merged))
                    values.insert(column, merged);
                continue;
            }
            values.insert(column, it.value());
        }
        if (!updateDataBase(values, db, &text))
            return fail(text);
    }
    // Read back before the commit, while the lock still keeps other writers out, so stored shows
    // the result of this write and not a later one. It is cleared again if the commit fails.
    write.stored = loadAndGetParamsFromDataBase(db, id, &text, &found, &failed);
    if (!found) {
        write.stored.clear();
        return fail(text);
    }
    if (!exec(QStringLiteral("COMMIT"), &error)) {
        write.stored.clear();
        return fail(QCoreApplication::translate(MessageContext, MsgExecute).arg(error));
    }
    closeIf(db, openedHere);
    return true;
}

// Finds out the state of a file by a real read, through a separate short-lived connection, so the
// thread's normal connection and its transaction are left alone.
JovDatabase::Access JovDatabase::accessNow(const QString &path)
{
    if (!QFile::exists(path))
        return Access::Missing;
    const QString name = createConnectionIdForCurrentThread() + QStringLiteral("-probe");
    Access access = Access::Unreadable;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // Read-only, so the probe cannot create a file that vanished after the check above. With a
        // timeout of 0 a locked database is reported as held at once and the caller does not wait.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=0"));
        if (db.open()) {
            QSqlQuery query(db);
            // A successful open proves little, as SQLite does not read the file's content until
            // the first statement. This query makes it do so, and its error code then tells a lock
            // from a file that is no database.
            bool done = query.prepare(
                QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name=:name"));
            if (done) {
                query.bindValue(QStringLiteral(":name"), tableName());
                done = query.exec() && query.next();
            }
            const QString code = query.lastError().nativeErrorCode();
            if (done)
                access = query.value(0).toInt() > 0 ? Access::Readable : Access::NoTable;
            else if (isBusy(query.lastError()))
                access = Access::Held;
            else if (code == QLatin1String("26") || code == QLatin1String("11"))
                access = Access::NotADatabase;
        }
        db.close();
    }
    // Runs after the block has ended, because Qt requires that no QSqlDatabase or QSqlQuery still
    // uses a connection when it is removed.
    QSqlDatabase::removeDatabase(name);
    return access;
}

bool JovDatabase::readableNow(const QString &path)
{
    const Access access = accessNow(path);
    // A file or table that is not there yet counts as readable, since nothing stands in the way of
    // it. Held, NotADatabase and Unreadable do not.
    return access == Access::Readable || access == Access::Missing || access == Access::NoTable;
}

namespace {

// The folder itself, or the nearest one above it that exists: where a missing folder would be made.
QString existingFolder(const QString &folder)
{
    QDir dir(folder);
    while (!dir.exists() && !dir.isRoot()) {
        if (!dir.cdUp())
            break;
    }
    return dir.absolutePath();
}

// Below this, a failed write counts as one the disk had no room for: a write needs room for the
// journal and the pages it touches, a few kilobytes for a settings row.
constexpr quint64 NearlyFullBytes = 1024 * 1024;

} // namespace

// Names the cause of a failed write, from the kept error code first and the present state of file
// and disk second. The order of the tests decides when several apply.
JovDatabase::Trouble JovDatabase::troubleOf(const QString &path, bool busy, const QString &nativeError)
{
    if (busy || nativeError == QLatin1String("5") || nativeError == QLatin1String("6"))
        return Trouble::Held;
    // a statement whose error was not kept: the file as it is now tells
    const Access access = accessNow(path);
    // A lock seen now counts just when no error code was kept. With a code at hand, the lock may
    // have come later and have nothing to do with the failure.
    if (nativeError.isEmpty() && access == Access::Held)
        return Trouble::Held;
    if (nativeError == QLatin1String("26") || nativeError == QLatin1String("11") || access == Access::NotADatabase)
        return Trouble::NotADatabase;
    const QFileInfo file(path);
    const QString folder = existingFolder(file.absolutePath());
    const QByteArray folderName = QFile::encodeName(folder);
    struct statvfs disk {};
    const bool diskKnown = ::statvfs(folderName.constData(), &disk) == 0;
    // The folder must be writable as well as the file, because SQLite creates its journal beside
    // the database.
    if (nativeError == QLatin1String("8") || (diskKnown && (disk.f_flag & ST_RDONLY))
        || ::access(folderName.constData(), W_OK) != 0
        || (file.exists() && ::access(QFile::encodeName(path).constData(), W_OK) != 0))
        return Trouble::ReadOnly;
    if (nativeError == QLatin1String("13")
        || (diskKnown && quint64(disk.f_bavail) * disk.f_frsize < NearlyFullBytes))
        return Trouble::Full;
    // Tested after the read-only and full cases, because those also explain why a missing file
    // could not be made again and tell the user more.
    if (!file.exists())
        return Trouble::Removed;
    return Trouble::Other;
}

QString JovDatabase::troubleText(Trouble trouble, const QString &detail)
{
    switch (trouble) {
    case Trouble::None:
        return {};
    case Trouble::Held:
        return QCoreApplication::translate(MessageContext, "another program holds the settings database");
    case Trouble::Full:
        return QCoreApplication::translate(MessageContext, "the disk is full");
    case Trouble::ReadOnly:
        return QCoreApplication::translate(MessageContext, "the settings database or its folder is read-only");
    case Trouble::NotADatabase:
        return QCoreApplication::translate(MessageContext, "the settings file is not a database");
    case Trouble::Removed:
        return QCoreApplication::translate(MessageContext, "the settings database was removed and cannot be made again");
    // Leaves the switch for the general text below, the one case in which detail is used. Without
    // a default branch, the compiler can warn when a new Trouble value is not handled.
    case Trouble::Other:
        break;
    }
    return detail.isEmpty()
        ? QCoreApplication::translate(MessageContext, "the settings database cannot be written")
        : QCoreApplication::translate(MessageContext, "the settings database cannot be written (%1)").arg(detail);
}

bool JovDatabase::beingWritten(const QString &path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return false;
    // a time far ahead is a clock set back since: it tells nothing of a write going on
    const qint64 age = file.lastModified().msecsTo(QDateTime::currentDateTime());
    // Both limits are exclusive. A slightly negative age still counts as a write going on, which
    // allows for small differences between the file's time and the clock.
    return age > -StillMs && age < StillMs;
}

// Device and inode together name a file on this machine. A file replaced by renaming another over
// it gets a different identity, while one written in place keeps its own. A path that cannot be
// examined gives an empty text, so it differs from that of an existing file.
QString JovDatabase::fileIdentity(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return QStringLiteral("%1:%2").arg(quint64(info.st_dev)).arg(quint64(info.st_ino));
}

// Name and update time change in one UPDATE, so they cannot get out of step. No row is given for
// the missing case, so an unknown id is an error. Unlike writeRow, this does not check whether
// somebody else changed the name in between.
bool JovDatabase::saveWindowName(const QString &id, const QString &name, QString *message)
{
    using namespace JovDefs;
    QSqlDatabase db = getDatabase();
    return updateDataBase({ { NameStrs::Id, id }, { NameStrs::Name, name },
                              { NameStrs::UpdateTime, getCurrentDateTimeString() } },
        db, message);
}

bool JovDatabase::saveAutoStart(const QString &id, bool autoStart, QString *message)
{
    using namespace JovDefs;
    QSqlDatabase db = getDatabase();
    return updateDataBase({ { NameStrs::Id, id }, { NameStrs::AutoStart, autoStart },
                              { NameStrs::UpdateTime, getCurrentDateTimeString() } },
        db, message);
}

bool JovDatabase::saveWindowInfo(const QString &id, const QByteArray &windows, QString *message)
{
    using namespace JovDefs;
    QSqlDatabase db = getDatabase();
    // The bytes are stored as given, without a check that they are JSON, and they replace the
    // whole group, including keys that another program may have changed.
    return updateDataBase({ { NameStrs::Id, id }, { GroupStrs::Window, windows },
                              { NameStrs::UpdateTime, getCurrentDateTimeString() } },
        db, message);
}

// Returns an id that has no row yet, or an empty text on failure. Without reserve the id is free
// just at the moment of the check; with it, a row is inserted at once, so no other process can
// take the same id.
QString JovDatabase::getNewSubId(bool reserve)
{
    const QString idColumn = JovDefs::NameStrs::Id;
    const QString enabledColumn = JovDefs::NameStrs::Enabled;
    const QString idPlaceholder = QStringLiteral(":%1").arg(idColumn);
    QSqlDatabase db = getDatabase();
    // opened afresh so that a database file replaced since the last use is the one written
    if (!db.open())
        return {};
    QString result;
    {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("SELECT MAX(%1) FROM %2").arg(idColumn, tableName()))
            || !query.next()) {
            query.finish();
            db.close();
            return {};
        }
        bool ok = false;
        // Skips the three letters of the prefix. An empty table gives NULL for MAX, hence an empty
        // text that is no number, and the search then starts at 11.
        int number = query.value(0).toString().mid(3).toInt(&ok, 10);
        query.finish();
        if (!ok)
            number = 0;
        // One above the highest id in use: WID000000041 leads to 42. If just the main id exists, 1
        // is below 10 and the result is 11. At 999999999 there is no higher number, so the search
        // starts again at 11 to find gaps.
        number = (number >= 10 && number <= 999999998) ? number + 1 : 11;

        QSqlQuery probe(db);
        QSqlQuery insert(db);
        if (!probe.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2=:%2").arg(tableName(), idColumn))
            || (reserve
                && !insert.prepare(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (:%2, :%3)")
                                       .arg(tableName(), idColumn, enabledColumn)))) {
            probe.finish();
            db.close();
            return {};
        }
        for (int i = 0; i < 1000000000; ++i) {
            const QString candidate = subIdOf(number);
            const qint64 count = countOf(probe, idPlaceholder, candidate);
            if (count < 0)
                break;
            if (count < 1) {
                if (!reserve) {
                    result = candidate;
                    break;
                }
                insert.bindValue(idPlaceholder, candidate);
                // The reserved row is stored as disabled, so getCorrectedWindowName, which counts
                // enabled rows, ignores it until it is enabled.
                insert.bindValue(QStringLiteral(":%1").arg(enabledColumn), 0);
                const bool inserted = insert.exec();
                insert.finish();
                if (inserted) {
                    result = candidate;
                    break;
                }
                // another process may have reserved it in between; anything else is a failure
                if (countOf(probe, idPlaceholder, candidate) < 1)
                    break;
            }
            // Wraps round to 11 after the last nine-digit number, so ids freed by deleted rows are
            // found as well.
            number = number >= 999999999 ? 11 : number + 1;
        }
    }
    db.close();
    return result;
}

// Returns the name itself if no enabled row uses it, else the name with the first free number. If
// "Clock" and "Clock 1" are taken, the result is "Clock 2". When the database cannot be asked, the
// name comes back unchanged and ok is false, so callers have to look at ok.
QString JovDatabase::getCorrectedWindowName(QSqlDatabase &db, const QString &name, bool *ok)
{
    if (ok)
        *ok = false;
    bool openedHere = false;
    if (!openIfNeeded(db, &openedHere))
        return name;
    const QString nameColumn = JovDefs::NameStrs::Name;
    const QString placeholder = QStringLiteral(":%1").arg(nameColumn);
    QString result = name;
    bool found = false;
    {
        QSqlQuery probe(db);
        if (probe.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2=:%2 AND %3=1")
                              .arg(tableName(), nameColumn, JovDefs::NameStrs::Enabled))) {
            qint64 count = countOf(probe, placeholder, name);
            if (count == 0) {
                found = true;
            } else if (count > 0) {
                for (int n = 1; n < 2147483647; ++n) {
                    const QString candidate = QStringLiteral("%1 %2").arg(name).arg(n);
                    count = countOf(probe, placeholder, candidate);
                    // A failed count ends the search with found still false, so a name that was
                    // not checked is not returned as free.
                    if (count < 0)
                        break;
                    if (count == 0) {
                        result = candidate;
                        found = true;
                        break;
                    }
                }
            }
        }
    }
    closeIf(db, openedHere);
    if (ok)
        *ok = found;
    return found ? result : name;
}

// Accepts the ids that getNewSubId can produce, with the prefix in either case. WID000000011
// passes; WID000000010 and the main id do not.
bool JovDatabase::validateAsSubId(const QString &id)
{
    if (!id.startsWith(idPrefix(), Qt::CaseInsensitive))
        return false;
    const QString digits = id.mid(idPrefix().size());
    if (digits.size() != 9)
        return false;
    // Compared with the ASCII digits directly, because QChar::isDigit would also accept digits of
    // other scripts. Nine such digits fit in an int, so toInt cannot overflow.
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    const int number = digits.toInt();
    return number >= 11 && number <= 999999999;
}

bool JovDatabase::validateAsMainId(const QString &id)
{
    // An empty id stands for the main one here, whereas loadAndGetParamsFromDataBase and writeRow
    // refuse it. Callers have to put mainId() in its place before using those.
    return id.isEmpty() || id.compare(mainId(), Qt::CaseInsensitive) == 0;
}

QString JovDatabase::getCurrentDateTimeString()
{
    // Local time with fixed-width fields from year to millisecond, so these texts sort in time
    // order as long as the local clock is not set back.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}

} // namespace Pyra
