#pragma once

#include <QHash>
#include <QString>

namespace Pyra {

// Files whose item failed, so that a damaged file costs next to nothing. A damaged file is passed
// over until its next try, which comes after a back-off (doubling from the first retry time up to
// the longest while the file stays unchanged, and a little later for some files than for others, so
// that many files do not come due together), or sooner, as soon as the file or a live update of its
// own has changed (size, times, permissions, owner) and its content has kept still for the settle
// time. No rule holds a file longer than its back-off: one that never keeps still is tried when the
// back-off ends.
// A failure while the file was being written (changed within the settle time) is a passing fault:
// the file is tried again at the first look after it has kept still for the still time, or at the
// latest the settle time after the failure, for as long as it keeps being written (a feed rewritten
// every second stays in the rotation, and no fixed retry period falls into step with its writer;
// each such file costs a stat at each look and at most one try per turn),
// and only when it has kept failing for the first retry time is it logged, once. Files that have gone
// are forgotten after the longest retry time.
// Each look is taken at two clocks: the wall clock, in ms since the epoch, to compare with file
// times, and a monotonic one for every wait, so that a clock set back or ahead stretches none.
class JovFailedFiles
{
public:
    struct Time
    {
        qint64 wall = 0;
        qint64 steady = 0;
        // one value for both, as the tests hand times in
        Time(qint64 both) : wall(both), steady(both) { }
        Time(qint64 wallMs, qint64 steadyMs) : wall(wallMs), steady(steadyMs) { }
    };

    static constexpr qint64 FirstRetryMs = 30000;
    static constexpr qint64 LongestRetryMs = 600000;
    static constexpr qint64 SettleMs = 3000;
    // a file unchanged this long is taken as written whole
    static constexpr qint64 StillMs = 200;
    // at most this much of a back-off is added, by file, to spread tries out
    static constexpr int SpreadPercent = 25;

    explicit JovFailedFiles(qint64 firstRetryMs = FirstRetryMs, qint64 longestRetryMs = LongestRetryMs,
        qint64 settleMs = SettleMs, int spreadPercent = SpreadPercent);

    // Notes a failure of the file at path under key (a file may fail once per PDF page). True when it
    // is to be logged: the first failure of a damaged file, or of one that has kept failing while
    // it was written for the first retry time.
    bool noteFailure(const QString &key, const QString &path, Time now);

    // True while the file under key is to be passed over.
    [[nodiscard]] bool isResting(const QString &key, Time now) const;

    // The file under key has played: it is forgotten. True when its failure had been logged.
    bool notePlayed(const QString &key);

    // Forgets the files that have been gone for the longest retry time; looks at most once a
    // second.
    void prune(qint64 steadyNow);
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
        [[nodiscard]] bool exists() const { return size >= 0; }
        bool operator==(const Stamp &other) const;
        bool operator!=(const Stamp &other) const { return !(*this == other); }
    };
    [[nodiscard]] static Stamp stampOf(const QString &path);

private:
    struct Entry
    {
        QString path;
        Stamp stamp; // at the last failure
        qint64 backOff = 0;
        // on the monotonic clock
        qint64 retryAt = 0;
        qint64 firstFailedAt = 0; // the first failure since the file last played
        qint64 goneSince = -1; // -1 while the file is there
        bool logged = false;
        bool passing = false; // the last failure came while the file was being written
    };
    [[nodiscard]] bool settled(const Stamp &stamp, qint64 now) const;
    [[nodiscard]] qint64 spreadOf(const QString &key, qint64 backOff) const;

    qint64 m_firstRetryMs;
    qint64 m_longestRetryMs;
    qint64 m_settleMs;
    int m_spreadPercent;
    qint64 m_prunedAt = -1;
    QHash<QString, Entry> m_files;
};

} // namespace Pyra
