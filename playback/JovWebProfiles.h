#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QQmlEngine;
class QTimer;

namespace Pyra {

class JovWebLink;

// The web-engine profiles of the web items: one for each link file with its users, never shared by
// two link files or two windows. A link file that does not save cookies gets a profile off the
// record: its cache, cookies and page storage live in memory and go with the profile. One that saves
// cookies gets a profile on a folder of its own under the data folder, named from the window, the
// link file and its users (never from a password); it lives while the process runs, so no two
// profiles ever open one folder. A folder whose link file no longer chooses it is removed.
class JovWebProfiles : public QObject
{
    Q_OBJECT
public:
    // unused profiles off the record kept for the link file's later items
    static constexpr int KeptLimit = 16;
    // bound of a cache held in memory
    static constexpr int MemoryCacheBytes = 8 * 1024 * 1024;
    static constexpr int SweepIntervalMs = 10 * 60 * 1000;

    static JovWebProfiles *instance();

    // The profile for an item of the link file at linkPath, made by engine as a child of host on
    // first use (host outlives the views that use it); httpCacheType is the settings' web cache
    // (0 memory, 1 disk, 2 none). Each take is matched by a giveBack. Null when none can be made.
    QObject *take(QQmlEngine *engine, QObject *host, const QString &linkPath, const JovWebLink &link,
                  int httpCacheType);
    void giveBack(QObject *profile);

    // Name of the folder of a link file that saves cookies, for this process's window.
    [[nodiscard]] static QString storageName(const QString &linkPath, const JovWebLink &link);
    // The folder that holds the profile folders.
    [[nodiscard]] static QString storageRoot();

    // Sweeps now and then every SweepIntervalMs.
    void startSweeping();

public slots:
    // Removes this window's folders that no profile of this process uses and whose link file, read
    // now, chooses another folder or none. A link file that exists but cannot be read, or whose
    // folder is missing or cannot be read (a drive pulled away), keeps its folder. A profile that no
    // view uses whose folder is no longer chosen goes, and its folder at the next sweep.
    void sweep();

private:
    explicit JovWebProfiles(QObject *parent = nullptr);

    struct Entry
    {
        QPointer<QObject> profile;
        int users = 0;
        quint64 used = 0;
        bool keeping = false;
    };

    [[nodiscard]] static QString windowId();
    [[nodiscard]] static bool linkKeepsFolder(const QString &linkPath, const QString &name);
    QObject *makeProfile(QQmlEngine *engine, QObject *host, const QString &linkPath, const QString &folder,
                         const QString &name);
    void dropUnused(int limit);

    QHash<QString, Entry> m_entries;
    quint64 m_clock = 0;
    QTimer *m_sweepTimer = nullptr;
};

} // namespace Pyra
