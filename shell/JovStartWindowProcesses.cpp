/*
 * Reads the ids of the enabled auto-start windows from the settings database and tries to give
 * each a process. start() fills m_wids and queues one startProcess() per id; that probes the
 * window's local server and launches a process only if the connection fails. Both outcomes go
 * through done(), which takes the id off the list, and the last one emits finished. The thread
 * needs a running event loop, as the probes are queued and report by signals.
 */
#include "JovStartWindowProcesses.h"

#include "JovConfig.h"
#include "JovDefs.h"
#include "JovWindowMonitor.h"

#include <QCoreApplication>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

namespace Pyra {

JovStartWindowProcesses::JovStartWindowProcesses(JovConfig *config, QObject *parent)
    : QObject(parent)
    , m_config(config)
{
}

QString JovStartWindowProcesses::program() const
{
    return m_program.isEmpty() ? QCoreApplication::applicationFilePath() : m_program;
}

void JovStartWindowProcesses::setProgram(const QString &program)
{
    m_program = program;
}

void JovStartWindowProcesses::start()
{
    if (!m_config) {
        emit finished();
        return;
    }
    using namespace JovDefs;
    QSqlDatabase db = m_config->getDataBaseObject();
    // Remembered so that a connection which was open before is left open.
    const bool wasOpen = db.isOpen();
    if (!wasOpen && !db.open()) {
        qCWarning(lcJovWindows) << "cannot open the settings database:" << db.lastError().text();
        emit finished();
        return;
    }
    {
        // The query lives in its own block because it must be gone before the database is closed.
        QSqlQuery query(db);
        // only rows in use: a disabled row is a deleted or a reserved window
        const QString statement = QStringLiteral("SELECT %1 FROM %2 WHERE %3=:%3 AND %4=:%4 AND %5=:%5")
                                      .arg(NameStrs::Id, JovConfig::CONFIG_DB_TABLE_NAME, NameStrs::AutoStart,
                                          NameStrs::ConfigType, NameStrs::Enabled);
        // a held database fails the prepare already: its error is the one that says why
        bool ok = query.prepare(statement);
        if (ok) {
            query.bindValue(QLatin1Char(':') + NameStrs::AutoStart, 1);
            query.bindValue(QLatin1Char(':') + NameStrs::ConfigType, 1);
            query.bindValue(QLatin1Char(':') + NameStrs::Enabled, 1);
            ok = query.exec();
        }
        if (!ok)
            qCWarning(lcJovWindows) << "cannot read the auto-start rows:" << query.lastError().text();
        // After a failed query next() returns false, so no id is added and the code below carries
        // on as with an empty result.
        while (query.next())
            m_wids.append(query.value(0).toString());
    }
    if (!wasOpen)
        db.close();

    if (m_wids.isEmpty()) {
        emit finished();
        return;
    }
    // Queued instead of called, because done() shortens m_wids and must not do so while this loop
    // walks it.
    for (const QString &wid : std::as_const(m_wids))
        QTimer::singleShot(0, this, [this, wid]() { startProcess(wid); });
}

void JovStartWindowProcesses::startProcess(QString wid)
{
    auto *socket = new QLocalSocket;
    connect(socket, &QLocalSocket::connected, this, [this, socket, wid]() {
        socket->disconnect(this);
        socket->deleteLater();
        done(wid);
    });
    connect(socket, &QLocalSocket::errorOccurred, this, [this, socket, wid](QLocalSocket::LocalSocketError) {
        // Cut off first, so that a further error of this socket cannot launch a second process or
        // report the id twice.
        socket->disconnect(this);
        socket->deleteLater();
        launchWindowProcess(program(), wid);
        // Also after a failed launch, or finished would never come.
        done(wid);
    });
    socket->connectToServer(JovDefs::IpcServerBaseName + wid, QIODevice::ReadWrite);
}

bool JovStartWindowProcesses::launchWindowProcess(const QString &program, const QString &wid)
{
    // The detached process outlives this local QProcess object.
    QProcess process;
    process.setProgram(program);
    process.setArguments({ QStringLiteral("--id"), wid });
    process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    if (process.startDetached())
        return true;
    qCWarning(lcJovWindows) << "could not start" << program << "for" << wid;
    return false;
}

void JovStartWindowProcesses::done(const QString &wid)
{
    m_wids.removeOne(wid);
    if (m_wids.isEmpty())
        emit finished();
}

} // namespace Pyra
