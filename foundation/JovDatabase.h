#pragma once

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QThreadStorage>
#include <QVariantMap>

namespace Pyra {

// Process-wide access to the settings database: one SQLite connection per live thread, and the
// row operations on the settings table. Messages are translated in the settings record's context.
class JovDatabase : public QObject
{
    Q_OBJECT
public:
    // Milliseconds a statement waits while another connection or process holds the write lock.
    static constexpr int BusyTimeoutMs = 10000;

    static JovDatabase *instance();

    static void setDatabaseFile(const QString &path);
    [[nodiscard]] static QString databaseFile();
    // The calling thread's connection; use it on this thread only.
    [[nodiscard]] static QSqlDatabase getDatabase();
    [[nodiscard]] static QString createConnectionIdForCurrentThread();

    void _setDatabaseFile(const QString &path);
    [[nodiscard]] QString _databaseFile() const;
    [[nodiscard]] QSqlDatabase _getDatabase();

    // Store constants.
    [[nodiscard]] static QString tableName();
    [[nodiscard]] static QString indexName();
    [[nodiscard]] static QString mainId();
    [[nodiscard]] static QString idPrefix();
    [[nodiscard]] static QString rowVersion();
    // The 14 columns of the table, in table order; their position is the column number.
    [[nodiscard]] static const QStringList &columnNames();
    // -1 when the name is not a column (compared exactly).
    [[nodiscard]] static int columnNumber(const QString &name);

    // Creates the table and its index when the table is missing.
    static bool createDataBase(QString *message = nullptr);
    // The same on the given connection, which must be open; made tells whether the table was missing.
    static bool createTableIfMissing(QSqlDatabase &db, QString *message = nullptr, bool *made = nullptr);
    // Inserts one row; every key must be a column.
    static bool insertValueToDataBase(const QVariantMap &row, QSqlDatabase &db, QString *message = nullptr);
    // Updates the given columns of the row named by the map's Id. When the row is missing, inserts
    // rowWhenMissing if that is not empty, otherwise fails.
    static bool updateDataBase(const QVariantMap &values, QSqlDatabase &db, QString *message = nullptr,
        const QVariantMap &rowWhenMissing = {});
    // Reads the row of the id, keyed by column name. found: a row came back; failed: the query
    // itself failed (so nothing is known about the row).
    [[nodiscard]] static QVariantMap loadAndGetParamsFromDataBase(QSqlDatabase &db, const QString &id,
        QString *message = nullptr, bool *found = nullptr, bool *failed = nullptr);
    // A write of some columns of one row that leaves alone what others wrote since the writer's read.
    struct RowWrite
    {
        QVariantMap values; // the columns to write, Id included
        QVariantMap seen; // the row as the writer last read or wrote it; empty when it never did
        QVariantMap rowWhenMissing; // inserted when the row is missing; empty: a missing row fails
        QVariantMap stored; // out: the row as it stands after the write
        QStringList kept; // out: columns where another writer's change since the seen row stayed
        bool unread = false; // out: refused, the row exists and the writer never read it
        bool inserted = false; // out: the row was missing and rowWhenMissing was inserted
        bool missing = false; // out: refused, the row is missing and rowWhenMissing is empty
        bool busy = false; // out: failed, another connection held the database
        QString nativeError; // out: SQLite's code of the statement that failed, when one did
    };
    // In one write transaction: reads the row; a column (but Id and UpdateTime) whose stored value
    // differs from the seen one keeps what another writer put there: a settings group takes only the
    // writer's own changes of single keys that the other writer left alone, any other column stays
    // as stored. Writes the rest and reads the row back.
    static bool writeRow(RowWrite &write, QSqlDatabase &db, QString *message = nullptr);
    // How long statements of the connection wait while another connection holds the write lock.
    static void setBusyTimeout(QSqlDatabase &db, int ms);
    // Whether two values of the column are stored alike; settings groups compare by their JSON content.
    [[nodiscard]] static bool sameStoredValue(const QString &column, const QVariant &a, const QVariant &b);
    // What a look at the file finds at this moment, without waiting for another connection's lock.
    enum class Access {
        Readable, // a database with the settings table
        Missing, // no file
        NoTable, // a database without the settings table (an empty file is one)
        Held, // another connection holds it locked
        NotADatabase, // a file that SQLite does not read as a database
        Unreadable, // it cannot be opened or read for another reason
    };
    [[nodiscard]] static Access accessNow(const QString &path);
    // Whether the file can be read at this moment (or is missing), without waiting for another
    // connection's lock.
    [[nodiscard]] static bool readableNow(const QString &path);
    // Why a write of the file failed, from what SQLite said and what the file and its folder are now.
    enum class Trouble { None, Held, Full, ReadOnly, NotADatabase, Removed, Other };
    [[nodiscard]] static Trouble troubleOf(const QString &path, bool busy, const QString &nativeError);
    // The reason in words, for the user ("the disk is full").
    [[nodiscard]] static QString troubleText(Trouble trouble, const QString &detail = QString());
    // Whether another program may be writing the file at this moment: it changed less than StillMs
    // ago. A file without the settings table (an empty one, or one shorter than a database's header,
    // is one) that is being written is neither adopted nor made again until it keeps still.
    static constexpr int StillMs = 2000;
    [[nodiscard]] static bool beingWritten(const QString &path);
    // Device and inode of the file, empty when there is none: a file removed and made again, or
    // replaced, is another file even under the same name.
    [[nodiscard]] static QString fileIdentity(const QString &path);
    // Reads the named columns of the row of the id; ok is false on any failure or when no row came back.
    [[nodiscard]] static QVariantMap loadColumnsFromDataBase(const QStringList &columns, QSqlDatabase &db,
        const QString &id, QString *message = nullptr, bool *ok = nullptr);

    // Writes of a few columns on the calling thread's connection; UpdateTime becomes now.
    static bool saveWindowName(const QString &id, const QString &name, QString *message = nullptr);
    static bool saveAutoStart(const QString &id, bool autoStart, QString *message = nullptr);
    static bool saveWindowInfo(const QString &id, const QByteArray &windows, QString *message = nullptr);

    // A free sub-window id, reserved by a row with Enabled 0 when asked; empty on failure.
    [[nodiscard]] static QString getNewSubId(bool reserve);
    // The name made unique among the enabled rows; ok false (and the name unchanged) on failure.
    [[nodiscard]] static QString getCorrectedWindowName(
        QSqlDatabase &db, const QString &name, bool *ok = nullptr);

    [[nodiscard]] static bool validateAsSubId(const QString &id);
    [[nodiscard]] static bool validateAsMainId(const QString &id);
    [[nodiscard]] static QString getCurrentDateTimeString();

private:
    explicit JovDatabase(QObject *parent = nullptr);

    // Owned by the thread's local storage: removes the thread's connection when the thread ends.
    struct ThreadConnection
    {
        explicit ThreadConnection(const QString &name)
            : name(name)
        {
        }
        ~ThreadConnection();
        QString name;
        QString fileIdentity; // of the file the connection was last opened on
    };

    // recursive: replacing a thread's owner removes its connection under the same lock
    mutable QRecursiveMutex m_mutex;
    QString m_databaseFile;
    QThreadStorage<ThreadConnection *> m_connections;
};

} // namespace Pyra
