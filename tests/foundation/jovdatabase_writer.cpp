// Writes the settings database from a process of its own: creates the table when missing, inserts its row,
// then updates and reads it back and reserves sub-window ids, many times. Prints the reserved ids, one a
// line. Arguments: database file, window id, rounds. Exit code 0 when every operation succeeded.
// With the arguments database file and "hold" it locks the database exclusively, prints "locked" and
// keeps the lock until its standard input ends.
#include "JovDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QTextStream>

#include <cstdio>

using Pyra::JovDatabase;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(2) == QStringLiteral("hold")) {
        JovDatabase::setDatabaseFile(args.at(1));
        QSqlDatabase db = JovDatabase::getDatabase();
        if (!db.isOpen() && !db.open())
            return 1;
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("BEGIN EXCLUSIVE")))
            return 1;
        std::fputs("locked\n", stdout);
        std::fflush(stdout);
        QFile in;
        if (in.open(stdin, QIODevice::ReadOnly))
            in.readAll();
        query.exec(QStringLiteral("ROLLBACK"));
        return 0;
    }
    if (args.size() != 4)
        return 2;
    const QString id = args.at(2);
    const int rounds = args.at(3).toInt();
    QTextStream out(stdout);
    QTextStream err(stderr);

    JovDatabase::setDatabaseFile(args.at(1));
    QSqlDatabase db = JovDatabase::getDatabase();
    QString message;
    if (!JovDatabase::createDataBase(&message)) {
        err << "create: " << message << Qt::endl;
        return 1;
    }
    if (!JovDatabase::insertValueToDataBase(
            { { "Id", id }, { "Enabled", 1 }, { "Name", id } }, db, &message)) {
        err << "insert: " << message << Qt::endl;
        return 1;
    }
    for (int i = 0; i < rounds; ++i) {
        const QString name = QStringLiteral("%1-%2").arg(id).arg(i);
        const QByteArray json = QStringLiteral("{\"Round\":%1}").arg(i).toUtf8();
        if (!JovDatabase::updateDataBase(
                { { "Id", id }, { "Name", name }, { "Basic", json } }, db, &message)) {
            err << "update: " << message << Qt::endl;
            return 1;
        }
        bool found = false;
        const QVariantMap row = JovDatabase::loadAndGetParamsFromDataBase(db, id, &message, &found);
        if (!found || row.value("Name").toString() != name || row.value("Basic").toByteArray() != json) {
            err << "read: " << message << Qt::endl;
            return 1;
        }
        if (i % 10 == 0) {
            const QString reserved = JovDatabase::getNewSubId(true);
            if (reserved.isEmpty()) {
                err << "reserve failed" << Qt::endl;
                return 1;
            }
            out << reserved << Qt::endl;
        }
    }
    return 0;
}
