#pragma once

#include <QHash>
#include <QString>

namespace Pyra {

// Files whose item failed, so that a damaged file costs next to nothing: each is passed over until
// its next try, which comes after a back-off (doubling from the first retry time up to the longest),
// or as soon as the file or a live update of its own has changed (size, times, permissions, owner),
// once its content has kept still for the settle time. Times are ms since the epoch, as file times
// are. Only files that still exist are kept.
class JovFailedFiles
{
public:
    static constexpr qint64 FirstRetryMs = 30000;
    static constexpr qint64 LongestRetryMs = 600000;
    static constexpr qint64 SettleMs = 3000;

    explicit JovFailedFiles(qint64 firstRetryMs = FirstRetryMs, qint64 longestRetryMs = LongestRetryMs,
        qint64 settleMs = SettleMs);

    // Notes a failure of the file at path under key (a file may fail once per PDF page). True when it
    // is to be logged: the file's first failure once it has kept still. A failure of a file that
    // changed within the settle time (one being copied in) is not logged; it is tried again once the
    // file keeps still.
    bool noteFailure(const QString &key, const QString &path, qint64 now);

    // True while the file under key is to be passed over.
    [[nodiscard]] bool isResting(const QString &key, qint64 now) const;

    // The file under key has played: it is forgotten. True when its failure had been logged.
    bool notePlayed(const QString &key);

    // Forgets the files that are no longer there.
    void prune();
    void clear();
    [[nodiscard]] qsizetype size() const { return m_files.size(); }
    [[nodiscard]] bool contains(const QString &key) const { return m_files.contains(key); }

    // What a file and its waiting update file look like; any change counts.
    struct Stamp
    {
        qint64 size = -1;
        qint64 modified = 0;
        qint64 statusChanged = 0;
        qint64 updateSize = -1;
        qint64 updateModified = 0;
        qint64 updateStatusChanged = 0;
        [[nodiscard]] qint64 lastChange() const;
        bool operator==(const Stamp &other) const;
        bool operator!=(const Stamp &other) const { return !(*this == other); }
    };
    [[nodiscard]] static Stamp stampOf(const QString &path);

private:
    struct Entry
    {
        QString path;
        Stamp stamp;
        qint64 backOff = 0;
        qint64 retryAt = 0;
        bool logged = false;
        bool unsettled = false; // failed while the file was changing
    };
    [[nodiscard]] bool settled(const Stamp &stamp, qint64 now) const;

    qint64 m_firstRetryMs;
    qint64 m_longestRetryMs;
    qint64 m_settleMs;
    QHash<QString, Entry> m_files;
};

} // namespace Pyra
