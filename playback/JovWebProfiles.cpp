#include "JovWebProfiles.h"

#include "JovCom.h"
#include "JovConfig.h"
#include "JovWebLink.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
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

QString hashOf(const QStringList &parts)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(parts.join(QChar(0)).toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString keepingKey(const QString &name)
{
    return QStringLiteral("keep/") + name;
}

} // namespace

JovWebProfiles::JovWebProfiles(QObject *parent) : QObject(parent) { }

JovWebProfiles *JovWebProfiles::instance()
{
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
    const QString path = QFileInfo(linkPath).absoluteFilePath();
    return windowId() + QLatin1Char('-') + hashOf({ path, link.loginUser, link.proxyUser }).left(24);
}

QObject *JovWebProfiles::take(QQmlEngine *engine, QObject *host, const QString &linkPath, const JovWebLink &link,
                              int httpCacheType)
{
    QString key;
    QString folder;
    QString name;
    if (link.savingCookies) {
        name = storageName(linkPath, link);
        key = keepingKey(name);
        folder = storageRoot() + QLatin1Char('/') + name;
    } else {
        key = hashOf({ QFileInfo(linkPath).absoluteFilePath(), link.httpAcceptLanguage, link.loginUser,
                       link.loginPassword, link.proxyUser, link.proxyPassword });
    }
    auto found = m_entries.find(key);
    if (found == m_entries.end() || !found->profile) {
        dropUnused(KeptLimit - 1);
        QObject *profile = makeProfile(engine, host, linkPath, folder, name);
        if (!profile)
            return nullptr;
        found = m_entries.insert(key, Entry { profile, 0, 0, link.savingCookies });
    }
    QObject *profile = found->profile;
    ++found->users;
    found->used = ++m_clock;
    profile->setProperty("httpAcceptLanguage", link.httpAcceptLanguage);
    profile->setProperty("httpCacheType", httpCacheType);
    // a cache the engine holds in memory (always so off the record) is bounded
    const bool inMemory = !link.savingCookies || httpCacheType == MemoryHttpCache;
    profile->setProperty("httpCacheMaximumSize", inMemory ? MemoryCacheBytes : 0);
    return profile;
}

QObject *JovWebProfiles::makeProfile(QQmlEngine *engine, QObject *host, const QString &linkPath,
                                     const QString &folder, const QString &name)
{
    if (!engine)
        return nullptr;
    if (!folder.isEmpty()) {
        // the marker names the link file for the sweep; it holds no user and no password
        QFile marker(folder + QLatin1Char('/') + LinkMarker);
        if (!QDir().mkpath(folder) || !marker.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || marker.write(QFileInfo(linkPath).absoluteFilePath().toUtf8()) < 0)
            qCWarning(lcWebProfiles) << "web storage folder cannot be written:" << folder;
    }
    QQmlComponent component(engine);
    component.setData("import QtWebEngine\nWebEngineProfile {}\n", QUrl());
    QObject *profile = component.create();
    if (!profile) {
        qCWarning(lcWebProfiles) << "no web profile:" << component.errorString();
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(profile, QQmlEngine::CppOwnership);
    profile->setParent(host);
    // made off the record; a keeping profile gets its folders before it leaves the record
    if (folder.isEmpty()) {
        profile->setProperty("persistentCookiesPolicy", NoPersistentCookies);
        return profile;
    }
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
        else if (!it->keeping && it->users == 0)
            unused.append(it.key());
    }
    std::sort(unused.begin(), unused.end(),
              [this](const QString &a, const QString &b) { return m_entries.value(a).used < m_entries.value(b).used; });
    while (unused.size() > limit) {
        const Entry entry = m_entries.take(unused.takeFirst());
        delete entry.profile.data();
    }
}

bool JovWebProfiles::linkKeepsFolder(const QString &linkPath, const QString &name)
{
    const QFileInfo file(linkPath);
    if (linkPath.isEmpty())
        return false;
    if (file.exists() && !file.isReadable())
        return true;
    const QFileInfo folder(file.absolutePath());
    if (!file.exists())
        return !folder.isDir() || !folder.isReadable();
    const JovWebLink link = JovWebLink::read(linkPath);
    return link.savingCookies && storageName(linkPath, link) == name;
}

void JovWebProfiles::sweep()
{
    const QString prefix = windowId() + QLatin1Char('-');
    const QFileInfoList folders = QDir(storageRoot()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &folder : folders) {
        const QString name = folder.fileName();
        if (!name.startsWith(prefix))
            continue;
        QFile marker(folder.filePath() + QLatin1Char('/') + LinkMarker);
        const QString linkPath = marker.open(QIODevice::ReadOnly) ? QString::fromUtf8(marker.readAll()) : QString();
        if (linkKeepsFolder(linkPath, name))
            continue;
        const auto entry = m_entries.find(keepingKey(name));
        if (entry != m_entries.end() && entry->profile) {
            if (entry->users == 0) {
                delete entry->profile.data();
                m_entries.erase(entry);
            }
            continue;
        }
        qCDebug(lcWebProfiles) << "web storage without its link file removed:" << name;
        QDir(folder.filePath()).removeRecursively();
    }
}

void JovWebProfiles::startSweeping()
{
    if (m_sweepTimer)
        return;
    m_sweepTimer = new QTimer(this);
    m_sweepTimer->setInterval(SweepIntervalMs);
    connect(m_sweepTimer, &QTimer::timeout, this, &JovWebProfiles::sweep);
    m_sweepTimer->start();
    QTimer::singleShot(0, this, &JovWebProfiles::sweep);
}

} // namespace Pyra
