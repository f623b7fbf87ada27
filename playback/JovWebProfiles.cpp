/*
 * Hands out web engine profiles to web items and removes saved page data that no link file needs
 * any longer. Items whose links have the same key share one profile; a use count and a running
 * clock decide which idle profiles are released. A link that saves cookies gets a folder holding a
 * note with the link's path, the page storage and the cache. A periodic sweep reads those notes,
 * looks again at the link files or the settings database, and deletes a folder once the same
 * finding has held for some time. Whatever cannot be determined leaves the folder in place.
 */
#include "JovWebProfiles.h"

#include "JovCom.h"
#include "JovConfig.h"
#include "JovDatabase.h"
#include "JovDefs.h"
#include "JovLog.h"
#include "JovWebDocument.h"
#include "JovWebGuard.h"
#include "JovWebLink.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>

Q_LOGGING_CATEGORY(lcWebProfiles, "vistrela.playback.web")

namespace Pyra {

namespace {

// values of the web engine's profile enumerations
constexpr int NoPersistentCookies = 0;
constexpr int ForcePersistentCookies = 2;
constexpr int MemoryHttpCache = 0;

// the file in a profile folder that names its link file
const QString LinkMarker = QStringLiteral("link");

// The zero character between the parts keeps "ab", "c" and "a", "bc" from giving the same hash.
QString hashOf(const QStringList &parts)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(parts.join(QChar(0)).toUtf8(), QCryptographicHash::Sha256).toHex());
}

// The prefix keeps these keys apart from the plain hex hashes of profiles off the record, and lets
// dropFolder find an entry from its folder name alone.
QString keepingKey(const QString &name)
{
    return QStringLiteral("keep/") + name;
}

// The whole file, or null when it cannot be read whole (missing, unreadable, changing).
QByteArray readWhole(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A size that differs from the bytes read means the file changed meanwhile, so the content is
    // not used. An empty file gives an empty but non-null array, which sets it apart from a
    // failure.
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || bytes.size() != QFileInfo(path).size())
        return {};
    return bytes.isNull() ? QByteArray("") : bytes;
}

} // namespace

JovWebProfiles::JovWebProfiles(QObject *parent) : QObject(parent)
{
    bool ok = false;
    // The environment variable replaces the default interval only if it holds a positive whole
    // number.
    const int interval = qEnvironmentVariableIntValue("VISTRELA_WEB_SWEEP_MS", &ok);
    if (ok && interval > 0)
        m_sweepIntervalMs = interval;
}

JovWebProfiles *JovWebProfiles::instance()
{
    // The application owns the object and deletes it at its end; the guarded pointer then becomes
    // null instead of dangling.
    static QPointer<JovWebProfiles> profiles;
    if (!profiles)
        profiles = new JovWebProfiles(QCoreApplication::instance());
    return profiles;
}

QString JovWebProfiles::windowId()
{
    const QString wid = JovCom::wid();
    return wid.isEmpty() ? JovConfig::CONFIG_ID_MAIN : wid.toUpper();
}

QString JovWebProfiles::storageRoot()
{
    return JovCom::configDirectoryPath() + QStringLiteral("/WebProfiles");
}

QString JovWebProfiles::storageName(const QString &linkPath, const JovWebLink &link)
{
    // The name depends on the link's place, its users and its local page, but not on passwords or
    // language: a new password keeps the saved data, another user gets a new folder. The result is
    // the window id, a dash and 24 hex digits, and sweep() reads the window id back from the part
    // before the dash.
    QStringList parts { QFileInfo(linkPath).absoluteFilePath(), link.loginUser, link.proxyUser };
    // a local page's profile serves that page alone
    if (!link.documentPath.isEmpty())
        parts << link.documentPath;
    return windowId() + QLatin1Char('-') + hashOf(parts).left(24);
}

QObject *JovWebProfiles::take(QQmlEngine *engine, QObject *host, const QString &linkPath, const JovWebLink &link,
                              int httpCacheType, QString *why)
{
    QString key;
    QString folder;
    QString name;
    if (link.savingCookies) {
        name = storageName(linkPath, link);
        key = keepingKey(name);
        folder = storageRoot() + QLatin1Char('/') + name;
    } else {
        // Off the record, passwords and language are part of the key too, so links that differ in
        // them do not share a running session.
        key = hashOf({ QFileInfo(linkPath).absoluteFilePath(), link.httpAcceptLanguage, link.loginUser,
                       link.loginPassword, link.proxyUser, link.proxyPassword, link.documentPath });
    }
    auto found = m_entries.find(key);
    // An entry can outlive its profile, because the host that owns the profile may be destroyed;
    // such an entry counts as not found.
    if (found == m_entries.end() || !found->profile) {
        // Makes room for the one profile about to be added. This can remove entries, so the
        // iterator is not used again until insert() sets it.
        dropUnused(KeptLimit - 1);
        // the engine closes a dropped profile's files a moment later, on its own threads: the item
        // fails rather than wait, and the next one of the link file finds the folder free
        if (!folder.isEmpty() && folderInUse(folder)) {
            if (why)
                *why = tr("The saved web data of this link file is still being closed.");
            return nullptr;
        }
        QObject *profile = makeProfile(engine, host, linkPath, link, folder, name, why);
        if (!profile)
            return nullptr;
        // Asks the profile itself, since makeProfile falls back to off the record when the folder
        // cannot be prepared. The entry then has no folder, and its cache is treated as one in
        // memory.
        const bool keeping = !profile->property("offTheRecord").toBool();
        found = m_entries.insert(key, Entry { profile, 0, 0, keeping ? folder : QString() });
    }
    QObject *profile = found->profile;
    // Each successful take needs one giveBack, or the profile will never count as unused.
    ++found->users;
    found->used = ++m_clock;
    // Set on every take, as a shared profile may have been made with other values; the latest take
    // wins for all its users. A maximum of 0 leaves the cache size to the engine.
    profile->setProperty("httpAcceptLanguage", link.httpAcceptLanguage);
    profile->setProperty("httpCacheType", httpCacheType);
    // a cache the engine holds in memory (always so off the record) is bounded
    const bool inMemory = found->folder.isEmpty() || httpCacheType == MemoryHttpCache;
    profile->setProperty("httpCacheMaximumSize", inMemory ? MemoryCacheBytes : 0);
    return profile;
}

// Why a folder cannot be made: a file standing where it or a folder above it should be, a folder
// that cannot be written, or what the writer said.
QString JovWebProfiles::whyNoFolder(const QString &folder, const QString &writerSaid)
{
    // Climbs from the wanted folder to the nearest place that exists. If "/c/WebProfiles" is a
    // file, asking for "/c/WebProfiles/x" finds nothing at x and then names that file. The first
    // real folder ends the climb, because what lies above it is not the obstacle.
    for (QFileInfo place(folder); !place.isRoot() && !place.filePath().isEmpty(); place = QFileInfo(place.absolutePath())) {
        if (place.exists() && !place.isDir())
            return tr("%1 is a file, not a folder").arg(QDir::toNativeSeparators(place.absoluteFilePath()));
        if (place.isDir()) {
            if (!place.isWritable())
                return tr("%1 cannot be written").arg(QDir::toNativeSeparators(place.absoluteFilePath()));
            break;
        }
    }
    return writerSaid.isEmpty() || writerSaid == QLatin1String("Unknown error") ? tr("it cannot be written") : writerSaid;
}

bool JovWebProfiles::prepareFolder(const QString &folder, const QString &linkPath)
{
    // the note names the link file for the sweep; it holds no user and no password
    QSaveFile marker(folder + QLatin1Char('/') + LinkMarker);
    // The order counts: the folder must exist before the note can be opened in it. The commit puts
    // the finished note in place in one step, so a reader does not meet half a path.
    const bool made = QDir().mkpath(folder) && marker.open(QIODevice::WriteOnly)
        && marker.write(QFileInfo(linkPath).absoluteFilePath().toUtf8()) >= 0 && marker.commit();
    if (made) {
        m_folderFailureLogged = false;
        return true;
    }
    // rmdir removes only an empty folder, so data saved there earlier survives a failed note.
    QDir().rmdir(folder);
    // One warning per run of failures; the next success allows a new one.
    if (!m_folderFailureLogged) {
        m_folderFailureLogged = true;
        JovLog::warn(tr("Web pages play without keeping their cookies: the folder %1 cannot be made (%2).")
                         .arg(QDir::toNativeSeparators(folder), whyNoFolder(folder, marker.errorString())));
    }
    return false;
}

QObject *JovWebProfiles::makeProfile(QQmlEngine *engine, QObject *host, const QString &linkPath,
                                     const JovWebLink &link, const QString &folder, const QString &name,
                                     QString *why)
{
    if (!engine)
        return nullptr;
    // the documents' scheme is registered before the engine makes its first profile
    QString guardMissing;
    // Loaded for web addresses too, since a later local page would come too late to register the
    // scheme. Only a local page fails when this does not work.
    const bool guarded = JovWebGuard::load(&guardMissing);
    if (!link.documentPath.isEmpty() && !guarded) {
        if (why)
            *why = tr("Local pages cannot be shown safely: %1").arg(guardMissing);
        return nullptr;
    }
    // When the folder cannot be prepared, the page still gets a profile, but one that keeps
    // nothing.
    const bool keeping = !folder.isEmpty() && prepareFolder(folder, linkPath);
    QQmlComponent component(engine);
    component.setData("import QtWebEngine\nWebEngineProfile {}\n", QUrl());
    QObject *profile = component.create();
    if (!profile) {
        if (why)
            *why = tr("The web engine cannot be started: %1").arg(component.errorString());
        return nullptr;
    }
    // Keeps the QML engine from collecting the profile. The host becomes its owner, so the profile
    // ends with the host at the latest.
    QQmlEngine::setObjectOwnership(profile, QQmlEngine::CppOwnership);
    profile->setParent(host);
    // The guard is attached before the profile is handed out, so no page can load in it unguarded;
    // if that fails, the profile is deleted.
    if (!link.documentPath.isEmpty()
        && !JovWebGuard::guardDocument(profile, new JovWebDocument(link.documentPath, profile))) {
        delete profile;
        if (why)
            *why = tr("Local pages cannot be shown safely: the web profile cannot be kept to the page's folder.");
        return nullptr;
    }
    // made off the record; a keeping profile gets its folders before it leaves the record
    if (!keeping) {
        profile->setProperty("persistentCookiesPolicy", NoPersistentCookies);
        return profile;
    }
    // Storage and cache both lie under the folder with the note, so removing that one folder
    // removes everything.
    profile->setProperty("persistentStoragePath", folder + QStringLiteral("/storage"));
    profile->setProperty("cachePath", folder + QStringLiteral("/cache"));
    profile->setProperty("storageName", name);
    profile->setProperty("offTheRecord", false);
    profile->setProperty("persistentCookiesPolicy", ForcePersistentCookies);
    return profile;
}

void JovWebProfiles::giveBack(QObject *profile)
{
    if (!profile)
        return;
    // Only lowers the count. The profile stays ready for reuse until dropUnused or a sweep
    // releases it, and a profile not in the table is ignored.
    for (Entry &entry : m_entries) {
        if (entry.profile == profile) {
            if (entry.users > 0)
                --entry.users;
            return;
        }
    }
}

void JovWebProfiles::dropUnused(int limit)
{
    QList<QString> unused;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        if (!it->profile)
            unused.prepend(it.key());
        else if (it->users == 0)
            unused.append(it.key());
    }
    // The least recently taken come first. With a limit of 2 and idle profiles taken at clock 3, 5
    // and 9, the one from 3 is released. Profiles in use are not in the list, so the table may
    // hold more than the limit.
    std::sort(unused.begin(), unused.end(),
              [this](const QString &a, const QString &b) { return m_entries.value(a).used < m_entries.value(b).used; });
    while (unused.size() > limit) {
        // The entry leaves the table before its profile is deleted.
        const Entry entry = m_entries.take(unused.takeFirst());
        qCDebug(lcWebProfiles) << "unused web profile released:" << entry.folder;
        delete entry.profile.data();
    }
}

bool JovWebProfiles::folderInUse(const QString &folder)
{
    // Looks through this process's own open file handles, which Linux lists as links to real
    // paths; hence the canonical path here. A missing folder has no open files. The slash keeps a
    // folder whose name merely begins the same from matching.
    const QString real = QFileInfo(folder).canonicalFilePath();
    if (real.isEmpty())
        return false;
    const QString inside = real + QLatin1Char('/');
    const QDir open(QStringLiteral("/proc/self/fd"));
    const QStringList handles = open.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    return std::any_of(handles.cbegin(), handles.cend(), [&](const QString &handle) {
        const QString target = QFile::symLinkTarget(open.filePath(handle));
        return target == real || target.startsWith(inside);
    });
}

JovWebProfiles::Look JovWebProfiles::lookAtLink(const QString &folder, const QString &name)
{
    // The answer for each doubtful case. Only a link that is gone, no longer saves cookies or now
    // leads to another folder name gives up the folder.
    const Look keep;
    // a note made by a save that never ended, or that cannot be read, decides nothing
    const QByteArray note = readWhole(folder + QLatin1Char('/') + LinkMarker);
    const QString linkPath = QString::fromUtf8(note);
    if (linkPath.isEmpty())
        return keep;
    const QFileInfo link(linkPath);
    const QFileInfo place(link.absolutePath());
    // a share not mounted yet leaves its mount point missing or empty
    if (!place.isDir() || !place.isReadable() || !place.isExecutable()
        || QDir(place.absoluteFilePath()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        return keep;
    // exists() follows symbolic links, so a link whose target is missing looks absent as well; its
    // target may come back, and the folder is kept.
    if (!link.exists()) {
        if (link.isSymLink())
            return keep;
        return { true, QStringLiteral("missing"), tr("its link file %1 was removed").arg(QDir::toNativeSeparators(linkPath)) };
    }
    // Read before and after the settings are parsed. Only if both reads agree do the settings
    // belong to these bytes and not to a file being rewritten.
    const QByteArray before = readWhole(linkPath);
    // an empty file is one an editor or a copy is writing
    if (!link.isFile() || before.isEmpty())
        return keep;
    const JovWebLink read = JovWebLink::read(linkPath);
    if (readWhole(linkPath) != before)
        return keep;
    // A file without an address may be incomplete, so it decides nothing; an HTML document needs
    // no address.
    if (!read.hasAddress && !JovWebLink::isHtmlDocument(linkPath))
        return keep;
    if (read.savingCookies && storageName(linkPath, read) == name)
        return keep;
    // The hash of the content identifies this finding. Any edit of the link file changes it and
    // makes sweep() start the wait anew.
    return { true, QString::fromLatin1(QCryptographicHash::hash(before, QCryptographicHash::Sha256).toHex()),
             read.savingCookies ? tr("its link file %1 keeps them elsewhere").arg(QDir::toNativeSeparators(linkPath))
                                : tr("its link file %1 no longer keeps cookies").arg(QDir::toNativeSeparators(linkPath)) };
}

JovWebProfiles::Look JovWebProfiles::lookAtWindow(const QString &windowId)
{
    const Look keep;
    QString path = JovDatabase::databaseFile();
    if (path.isEmpty())
        path = QDir(JovCom::configDirectoryPath()).filePath(JovConfig::CONFIG_DB_NAME);
    if (!JovConfig::validateAsSubId(windowId) || !QFileInfo(path).isFile())
        return keep;
    const QString connection = QStringLiteral("jov-web-profiles-%1").arg(QCoreApplication::applicationPid());
    // Stays -1 when opening, preparing or running the query fails, so that only a real count of 0
    // means the window was deleted.
    int rows = -1;
    {
        // read only, and never waiting for another writer: a held database decides nothing
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=0"));
        if (db.open()) {
            QSqlQuery query(db);
            // Table and column names cannot be bound as values, so they are put into the text; the
            // window id is bound.
            if (query.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE UPPER(%2)=:id")
                                  .arg(JovDatabase::tableName(), JovDefs::NameStrs::Id))) {
                query.bindValue(QStringLiteral(":id"), windowId.toUpper());
                if (query.exec() && query.next())
                    rows = query.value(0).toInt();
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    if (rows != 0)
        return keep;
    return { true, QStringLiteral("deleted"), tr("window %1 was deleted").arg(windowId) };
}

void JovWebProfiles::sweep()
{
    const QString own = windowId();
    // Every window judges its own folders by their link files. Only the main window also judges
    // those of other windows, and only by whether the window still exists.
    const bool main = own == JovConfig::CONFIG_ID_MAIN;
    const QFileInfoList folders = QDir(storageRoot()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    QSet<QString> seen;
    // one read of the settings database for each other window's folders
    QHash<QString, Look> windows;
    for (const QFileInfo &folder : folders) {
        const QString name = folder.fileName();
        const QString window = name.section(QLatin1Char('-'), 0, 0);
        Look look;
        if (window == own) {
            look = lookAtLink(folder.filePath(), name);
        } else if (main) {
            if (!windows.contains(window))
                windows.insert(window, lookAtWindow(window));
            look = windows.value(window);
        } else {
            continue;
        }
        seen << name;
        // A single look in favour of keeping cancels the wait, and a later finding starts from
        // zero.
        if (!look.drop) {
            m_doomed.remove(name);
            continue;
        }
        // the first look that finds it let go, or a look that finds another file than the last one
        auto doomed = m_doomed.find(name);
        // Removal takes two looks with the same finding, so the first only starts the clock.
        if (doomed == m_doomed.end() || doomed->print != look.print) {
            Doomed first { look.print, {} };
            first.since.start();
            m_doomed.insert(name, first);
            continue;
        }
        // Half an interval is enough, so that a timer firing slightly early does not cost a whole
        // round: at 60000 ms, the finding must be at least 30000 ms old. It also keeps the extra
        // looks asked for by dropFolder from shortening the wait much.
        if (doomed->since.elapsed() >= m_sweepIntervalMs / 2)
            dropFolder(name, folder.filePath(), look);
    }
    // Forgets folders that have vanished, so that a new one of the same name starts its own wait.
    for (auto it = m_doomed.begin(); it != m_doomed.end();) {
        if (seen.contains(it.key()))
            ++it;
        else
            it = m_doomed.erase(it);
    }
}

void JovWebProfiles::dropFolder(const QString &name, const QString &folder, const Look &look)
{
    const auto entry = m_entries.find(keepingKey(name));
    // A profile still in use keeps its folder; the next sweep tries again. An idle one is deleted
    // first, because the engine would otherwise hold files in the folder.
    if (entry != m_entries.end() && entry->profile) {
        if (entry->users > 0)
            return;
        delete entry->profile.data();
    }
    if (entry != m_entries.end())
        m_entries.erase(entry);
    // the engine closes the files of the profile just dropped a moment later: looked at again soon
    if (folderInUse(folder)) {
        // The finding stays noted, so the extra sweep can remove the folder at once. The counter
        // limits these quick looks; after that the regular timer carries on, and the count starts
        // again once a folder is found free.
        if (m_releaseLooks++ < ReleaseLooks)
            QTimer::singleShot(ReleaseLookMs, this, &JovWebProfiles::sweep);
        return;
    }
    m_releaseLooks = 0;
    // After a failed removal the finding stays noted too, and the next sweep tries again.
    if (!QDir(folder).removeRecursively()) {
        qCDebug(lcWebProfiles) << "web storage cannot be removed:" << folder;
        return;
    }
    m_doomed.remove(name);
    JovLog::info(tr("Saved cookies and page data removed (%1): %2.").arg(name, look.why));
}

void JovWebProfiles::startSweeping()
{
    // Further calls do nothing, so there is one timer however often this is called.
    if (m_sweepTimer)
        return;
    m_sweepTimer = new QTimer(this);
    m_sweepTimer->setInterval(m_sweepIntervalMs);
    connect(m_sweepTimer, &QTimer::timeout, this, &JovWebProfiles::sweep);
    m_sweepTimer->start();
    // The first look runs from the event loop, not inside the caller. It only notes findings, as
    // removal needs a second look.
    QTimer::singleShot(0, this, &JovWebProfiles::sweep);
}

} // namespace Pyra
