/*
 * Puts a real settings record, its models and optionally a controller on the root context, backed
 * by a database file that is recreated for each publish. publish() tears down the previous set,
 * loads the record and only then exposes the names; publishManager() builds on that record's
 * presence. Tests check persistence through a second record loaded from the same folder and id, so
 * they see what was stored and not what the published object holds in memory. unpublish() undoes
 * all of it, including the URL handlers.
 */
#include "SettingsTestObjects.h"

#include "JovConfig.h"
#include "JovConfigManager.h"
#include "JovDatabase.h"
#include "JovDirectionModel.h"
#include "JovManager.h"
#include "JovTransitionModel.h"
#include "JovVersionInfo.h"
#include "TestSupport.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaProperty>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace Pyra;

SettingsTestObjects::SettingsTestObjects(QQmlEngine *engine, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
{
    // the names exist from the start so that lookups made before publish() are not cached as missing
    setAll(nullptr, nullptr, nullptr, nullptr);
    if (m_engine)
        m_engine->rootContext()->setContextProperty(QStringLiteral("versionInfo"), nullptr);
}

SettingsTestObjects::~SettingsTestObjects() = default;

// The settings database is one file per process (each thread keeps its connection to it), so
// every engine of the run shares one folder and a publish starts on a new database file there.
static QTemporaryDir &settingsDir()
{
    // Created on the first call and kept until the process ends, when the folder is removed with
    // its contents.
    static QTemporaryDir dir;
    return dir;
}

bool SettingsTestObjects::publish()
{
    // Clears the previous set first, so a failure further down leaves the names null instead of
    // pointing at old objects.
    unpublish();
    if (!settingsDir().isValid()) {
        qWarning("SettingsTestObjects: no temp folder");
        return false;
    }
    const QString file = QDir(settingsDir().path()).filePath(JovConfig::CONFIG_DB_NAME);
    JovDatabase::setDatabaseFile(file);
    // The connection has to be closed before the file is removed, or it would keep working on the
    // deleted file.
    JovDatabase::getDatabase().close();
    QFile::remove(file);
    m_config = new JovConfig(this);
    m_config->setDirPath(settingsDir().path());
    m_config->setId(QStringLiteral("WID000000001"));
    QString message;
    if (!m_config->load(&message)) {
        qWarning("SettingsTestObjects: the settings record did not load: %s", qPrintable(message));
        // The guarded pointer turns null with this delete, so publishManager() and storedRecord()
        // then act as if nothing was published.
        delete m_config;
        return false;
    }
    m_manager = new JovConfigManager(this);
    m_transitions = new JovTransitionModel(this);
    m_directions = new JovDirectionModel(this);
    setAll(m_config, m_manager, m_transitions, m_directions);
    m_versionInfo = new JovVersionInfo(this);
    if (m_engine)
        m_engine->rootContext()->setContextProperty(QStringLiteral("versionInfo"), m_versionInfo);
    return true;
}

bool SettingsTestObjects::publishManager()
{
    // The record is the sign that publish() succeeded; without it there is no version object to
    // hand over either.
    if (!m_config || !m_engine)
        return false;
    delete m_controller;
    // without an engine the controller publishes nothing itself
    m_controller = new JovManager(nullptr, m_versionInfo, this);
    m_engine->rootContext()->setContextProperty(QStringLiteral("manager"), m_controller);
    return true;
}

void SettingsTestObjects::unpublish()
{
    // QML bindings see null before the objects go, so none of them evaluates against an object
    // that is being deleted.
    setAll(nullptr, nullptr, nullptr, nullptr);
    if (m_engine) {
        m_engine->rootContext()->setContextProperty(QStringLiteral("versionInfo"), nullptr);
        // WindowTestObjects uses the name "manager" too, so it is reset only when the controller
        // behind it was made here.
        if (m_controller)
            m_engine->rootContext()->setContextProperty(QStringLiteral("manager"), nullptr);
    }
    // The controller was given the version object, so it is deleted ahead of it.
    delete m_controller;
    delete m_versionInfo;
    // The handlers point at this object and apply to the whole process; left in place they would
    // keep swallowing links after the test.
    for (const QString &scheme : std::as_const(m_caughtSchemes))
        QDesktopServices::unsetUrlHandler(scheme);
    m_caughtSchemes.clear();
    m_caughtUrls.clear();
    delete m_directions;
    delete m_transitions;
    delete m_manager;
    delete m_config;
}

// A second record of the published window, loaded from the database as stored now.
bool SettingsTestObjects::loadStoredRecord(JovConfig &record) const
{
    if (!m_config)
        return false;
    // The same folder and id as the published record make this one read the same row.
    record.setDirPath(settingsDir().path());
    record.setId(m_config->id());
    QString message;
    if (!record.load(&message)) {
        qWarning("SettingsTestObjects: the stored record did not load: %s", qPrintable(message));
        return false;
    }
    return true;
}

QVariantMap SettingsTestObjects::storedRecord() const
{
    JovConfig stored;
    if (!loadStoredRecord(stored))
        return {};
    QVariantMap values;
    const QMetaObject *meta = stored.metaObject();
    // Starting at the offset leaves out inherited properties such as objectName.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.isWritable())
            values.insert(QString::fromLatin1(property.name()), property.read(&stored));
    }
    return values;
}

bool SettingsTestObjects::rewriteStoredRow(const QVariantMap &values)
{
    {
        // The block destroys the writer before the published record reloads below.
        JovConfig writer;
        if (!loadStoredRecord(writer))
            return false;
        // the type first: setting it gives the transition the type's default direction
        QStringList names = values.keys();
        // keys() comes back sorted, so a key such as "direction" would be set before
        // "transTypeNumber" and then be overwritten by the default; moving the type to the front
        // keeps the value the caller gave.
        if (names.removeOne(QStringLiteral("transTypeNumber")))
            names.prepend(QStringLiteral("transTypeNumber"));
        for (const QString &name : std::as_const(names)) {
            // setProperty() returns false for a name that is not a declared property. Nothing has
            // been saved at that point, so the stored row is unchanged.
            if (!writer.setProperty(name.toLatin1().constData(), values.value(name))) {
                qWarning("SettingsTestObjects: no setting %s", qPrintable(name));
                return false;
            }
        }
        QString message;
        if (!writer.save(&message)) {
            qWarning("SettingsTestObjects: the row was not rewritten: %s", qPrintable(message));
            return false;
        }
    }
    // The published record cannot be null here, since loadStoredRecord() has already refused that
    // case.
    return m_config->loadFromDataBase(nullptr, false, false);
}

bool SettingsTestObjects::writeExecutable(const QString &path, const QString &text) const
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(text.toUtf8());
    file.close();
    // This replaces the whole permission set, so group and others get no access whatever the umask
    // allowed.
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QString SettingsTestObjects::homePath() const
{
    return QDir::homePath();
}

QString SettingsTestObjects::readTextFile(const QString &path) const
{
    QFile file(path);
    // An unreadable file and an empty one give the same result; a test that must tell them apart
    // needs another check.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

bool SettingsTestObjects::removeFolder(const QString &path) const
{
    // A folder that does not exist counts as removed and gives true.
    return QDir(path).removeRecursively();
}

bool SettingsTestObjects::makeFolder(const QString &path) const
{
    return QDir().mkpath(path);
}

int SettingsTestObjects::databaseWrites() const
{
    // SQLite counts per connection and from its opening, so only the difference between two
    // readings means something, and publish() must not run between them because it closes the
    // connection. A failed query gives -1.
    QSqlQuery query(JovDatabase::getDatabase());
    if (!query.exec(QStringLiteral("SELECT total_changes()")) || !query.next())
        return -1;
    return query.value(0).toInt();
}

QString SettingsTestObjects::settingsFolder() const
{
    return m_config ? settingsDir().path() : QString();
}

bool SettingsTestObjects::installTranslation(const QString &language)
{
    const bool ok = TestSupport::installTranslation(language);
    // Bindings that use qsTr() keep their old text until the engine evaluates them again.
    if (m_engine)
        m_engine->retranslate();
    return ok;
}

void SettingsTestObjects::catchUrls(const QString &scheme)
{
    // The handler is looked up by method name, so catchUrl must stay a slot with this spelling.
    // Repeating a scheme only registers it again; the list keeps it once.
    QDesktopServices::setUrlHandler(scheme, this, "catchUrl");
    if (!m_caughtSchemes.contains(scheme))
        m_caughtSchemes.append(scheme);
}

void SettingsTestObjects::catchUrl(const QUrl &url)
{
    m_caughtUrls.append(url.toString());
}

QString SettingsTestObjects::artefactPath(const QString &fileName) const
{
    const QString folder = QStringLiteral(VISTRELA_TEST_ARTEFACT_DIR);
    QDir().mkpath(folder);
    return QDir(folder).filePath(fileName);
}

void SettingsTestObjects::setAll(QObject *config, QObject *manager, QObject *transitions, QObject *directions)
{
    if (!m_engine)
        return;
    QQmlContext *context = m_engine->rootContext();
    context->setContextProperty(QStringLiteral("appconfig"), config);
    context->setContextProperty(QStringLiteral("configManager"), manager);
    context->setContextProperty(QStringLiteral("transTypeModel"), transitions);
    context->setContextProperty(QStringLiteral("directionModel"), directions);
}
