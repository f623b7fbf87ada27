#include "JovFailedFiles.h"

#include "JovDefs.h"

#include <QDateTime>
#include <QFileInfo>

namespace Pyra {

namespace {

// how often the memory looks for files that have gone
constexpr qint64 PruneEveryMs = 10000;

qint64 msOf(const QDateTime &time)
{
    return time.isValid() ? time.toMSecsSinceEpoch() : 0;
}

} // namespace

JovFailedFiles::JovFailedFiles(qint64 firstRetryMs, qint64 longestRetryMs, qint64 settleMs, int spreadPercent)
    : m_firstRetryMs(firstRetryMs)
    , m_longestRetryMs(longestRetryMs)
    , m_settleMs(settleMs)
    , m_spreadPercent(spreadPercent)
{
}

// Writes only: a change of permissions or owner, or a file moved in whole, has nothing to wait for.
qint64 JovFailedFiles::Stamp::lastChange() const
{
    return qMax(modified, updateModified);
}

bool JovFailedFiles::Stamp::operator==(const Stamp &other) const
{
    return size == other.size && modified == other.modified && statusChanged == other.statusChanged
        && updateSize == other.updateSize && updateModified == other.updateModified
        && updateStatusChanged == other.updateStatusChanged;
}

JovFailedFiles::Stamp JovFailedFiles::stampOf(const QString &path)
{
    Stamp stamp;
    const QFileInfo file(path);
    if (file.exists()) {
        stamp.size = file.size();
        stamp.modified = msOf(file.lastModified());
        // permissions and owner change only this one
        stamp.statusChanged = msOf(file.metadataChangeTime());
    }
    const QFileInfo update(QStringLiteral("%1.%2").arg(path, JovDefs::Extension_ToUpdate_File));
    if (update.exists()) {
        stamp.updateSize = update.size();
        stamp.updateModified = msOf(update.lastModified());
        stamp.updateStatusChanged = msOf(update.metadataChangeTime());
    }
    return stamp;
}

// A time ahead of the clock by more than the settle time does not hold a file back for ever.
bool JovFailedFiles::settled(const Stamp &stamp, qint64 now) const
{
    const qint64 since = now - stamp.lastChange();
    return since >= m_settleMs || since <= -m_settleMs;
}

qint64 JovFailedFiles::spreadOf(const QString &key, qint64 backOff) const
{
    return backOff * qint64(qHash(key) % 1000) * m_spreadPercent / 100000;
}

bool JovFailedFiles::noteFailure(const QString &key, const QString &path, Time now)
{
    const Stamp stamp = stampOf(path);
    const bool writing = !settled(stamp, now.wall);
    auto entry = m_files.find(key);
    if (entry == m_files.end()) {
        entry = m_files.insert(key, Entry());
        entry->backOff = m_firstRetryMs;
        entry->firstFailedAt = now.steady;
    } else if (!entry->passing && !writing && stamp == entry->stamp) {
        // tried because its back-off ran out, not because it changed
        entry->backOff = qMin(entry->backOff * 2, m_longestRetryMs);
    }
    entry->path = path;
    entry->stamp = stamp;
    entry->goneSince = -1;
    entry->passing = writing;
    // a passing fault is tried again once the file has kept still for the settle time, or at the
    // latest the settle time from now
    entry->retryAt = now.steady
        + (entry->passing ? qBound(qint64(0), stamp.lastChange() + m_settleMs - now.wall, m_settleMs)
                          : entry->backOff + spreadOf(key, entry->backOff));
    const bool keptFailing = !writing || now.steady - entry->firstFailedAt >= m_firstRetryMs;
    if (entry->logged || !keptFailing)
        return false;
    entry->logged = true;
    return true;
}

bool JovFailedFiles::isResting(const QString &key, Time now) const
{
    const auto entry = m_files.constFind(key);
    if (entry == m_files.constEnd())
        return false;
    // the back-off bounds every wait
    if (now.steady >= entry->retryAt)
        return false;
    const Stamp stamp = stampOf(entry->path);
    if (entry->passing) {
        const qint64 since = now.wall - stamp.lastChange();
        return since < StillMs && since > -m_settleMs;
    }
    if (stamp != entry->stamp)
        return !settled(stamp, now.wall);
    return true;
}

bool JovFailedFiles::notePlayed(const QString &key)
{
    const auto entry = m_files.constFind(key);
    if (entry == m_files.constEnd())
        return false;
    const bool logged = entry->logged;
    m_files.erase(entry);
    return logged;
}

void JovFailedFiles::prune(qint64 steadyNow)
{
    if (m_prunedAt >= 0 && steadyNow - m_prunedAt < qMin(PruneEveryMs, m_longestRetryMs / 4))
        return;
    m_prunedAt = steadyNow;
    // a file put back soon keeps what is known of it, its line included
    m_files.removeIf([this, steadyNow](QHash<QString, Entry>::iterator entry) {
        if (QFileInfo::exists(entry->path)) {
            entry->goneSince = -1;
            return false;
        }
        if (entry->goneSince < 0)
            entry->goneSince = steadyNow;
        return steadyNow - entry->goneSince >= m_longestRetryMs;
    });
}

void JovFailedFiles::clear()
{
    m_files.clear();
    m_prunedAt = -1;
}

} // namespace Pyra
