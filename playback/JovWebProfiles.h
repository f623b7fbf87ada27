#pragma once

#include <QElapsedTimer>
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
// link file and its users (never from a password). A local page's profile serves its folder alone
// and reaches nothing else (JovWebGuard). Profiles that no view uses are kept up to KeptLimit and the
// oldest go first; a folder is opened again only once the engine has closed every file in it, so no
// two profiles ever use one folder (an item that finds it still open fails, without waiting). A folder whose link file no longer chooses it is removed.
class JovWebProfiles : public QObject
{
    Q_OBJECT
public:
    // unused profiles kept for their link file's later items (each holds a few open files)
    static constexpr int KeptLimit = 16;
    // bound of a cache held in memory
    static constexpr int MemoryCacheBytes = 8 * 1024 * 1024;
    static constexpr int SweepIntervalMs = 10 * 60 * 1000;
    // after a profile is dropped, its folder is looked at again this often, this many times, until
    // the engine has closed its files; after that, at the next sweeps
    static constexpr int ReleaseLookMs = 1000;
    static constexpr int ReleaseLooks = 10;

    static JovWebProfiles *instance();

    // The profile for an item of the link file at linkPath, made by engine as a child of host on
    // first use (host outlives the views that use it); httpCacheType is the settings' web cache
    // (0 memory, 1 disk, 2 none). Each take is matched by a giveBack. Null when none can be made,
    // with the reason in why.
    QObject *take(QQmlEngine *engine, QObject *host, const QString &linkPath, const JovWebLink &link,
                  int httpCacheType, QString *why = nullptr);
    void giveBack(QObject *profile);

    // Name of the folder of a link file that saves cookies, for this process's window.
    [[nodiscard]] static QString storageName(const QString &linkPath, const JovWebLink &link);
    // The folder that holds the profile folders.
    [[nodiscard]] static QString storageRoot();
    // Whether this process still has a file inside the folder open (the engine not done with it).
    [[nodiscard]] static bool folderInUse(const QString &folder);

    // no page process has died for this long: the engine is done with the dead ones
    static constexpr int QuietAfterDeathMs = 10000;
    // Deaths of the views' page processes, for the views that wait to be destroyed.
    Q_INVOKABLE void notePageProcessDeath() { m_lastPageProcessDeath.start(); }
    Q_INVOKABLE bool pageProcessesQuiet() const
    {
        return !m_lastPageProcessDeath.isValid() || m_lastPageProcessDeath.elapsed() >= QuietAfterDeathMs;
    }

    // Sweeps now and then every sweepIntervalMs().
    void startSweeping();
    // SweepIntervalMs, or the milliseconds in the environment variable VISTRELA_WEB_SWEEP_MS (read
    // once, when the profiles are first used), so that tests need not wait ten minutes.
    [[nodiscard]] int sweepIntervalMs() const { return m_sweepIntervalMs; }

public slots:
    // Removes a folder of this window whose link file, read whole, chooses another folder or none,
    // once two sweeps at least half an interval apart have found the same (so at most one and a half
    // intervals after the change, and ReleaseLooks * ReleaseLookMs more while the engine closes the files
    // of a profile dropped then). A link file that is
    // empty, cannot be read or names no address, a link file or folder missing from a folder that
    // is missing, empty or cannot be read (a share not mounted yet), or a folder without a readable
    // note of its link file, keeps its folder. The main window also removes the folders of sub
    // windows that the settings database, read whole, no longer lists. A profile still in use keeps
    // its folder until it is given back; the folder goes once the engine has closed its files.
    void sweep();

private:
    explicit JovWebProfiles(QObject *parent = nullptr);

    struct Entry
    {
        QPointer<QObject> profile;
        int users = 0;
        quint64 used = 0;
        QString folder; // of a profile that keeps cookies
    };
    // What a sweep found about one folder: whether its link file (or window) has let go of it,
    // and a print of what it read, which the next look must find again.
    struct Look
    {
        bool drop = false;
        QString print;
        QString why;
    };
    struct Doomed
    {
        QString print;
        QElapsedTimer since;
    };

    [[nodiscard]] static QString windowId();
    [[nodiscard]] static Look lookAtLink(const QString &folder, const QString &name);
    [[nodiscard]] static Look lookAtWindow(const QString &windowId);
    QObject *makeProfile(QQmlEngine *engine, QObject *host, const QString &linkPath, const JovWebLink &link,
                         const QString &folder, const QString &name, QString *why);
    bool prepareFolder(const QString &folder, const QString &linkPath);
    [[nodiscard]] static QString whyNoFolder(const QString &folder, const QString &writerSaid);
    void dropUnused(int limit);
    void dropFolder(const QString &name, const QString &folder, const Look &look);

    QHash<QString, Entry> m_entries;
    QHash<QString, Doomed> m_doomed;
    quint64 m_clock = 0;
    QTimer *m_sweepTimer = nullptr;
    int m_sweepIntervalMs = SweepIntervalMs;
    bool m_folderFailureLogged = false;
    int m_releaseLooks = 0;
    QElapsedTimer m_lastPageProcessDeath;
};

} // namespace Pyra
