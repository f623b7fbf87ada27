#include "JovFailedFiles.h"

#include "JovDefs.h"

#include <QDateTime>
#include <QFileInfo>

namespace Pyra {

namespace {

qint64 msOf(const QDateTime &time)
{
    return time.isValid() ? time.toMSecsSinceEpoch() : 0;
}

} // namespace

JovFailedFiles::JovFailedFiles(qint64 firstRetryMs, qint64 longestRetryMs, qint64 settleMs)
    : m_firstRetryMs(firstRetryMs)
    , m_longestRetryMs(longestRetryMs)
    , m_settleMs(settleMs)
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

bool JovFailedFiles::noteFailure(const QString &key, const QString &path, qint64 now)
{
    const Stamp stamp = stampOf(path);
    const bool changing = !settled(stamp, now);
    auto entry = m_files.find(key);
    if (entry == m_files.end()) {
        entry = m_files.insert(key, Entry());
        entry->backOff = m_firstRetryMs;
    } else if (!changing && !entry->unsettled) {
        entry->backOff = qMin(entry->backOff * 2, m_longestRetryMs);
    }
    entry->path = path;
    entry->stamp = stamp;
    entry->retryAt = now + entry->backOff;
    entry->unsettled = changing;
    if (changing || entry->logged)
        return false;
    entry->logged = true;
    return true;
}

bool JovFailedFiles::isResting(const QString &key, qint64 now) const
{
    const auto entry = m_files.constFind(key);
    if (entry == m_files.constEnd())
        return false;
    const Stamp stamp = stampOf(entry->path);
    if (stamp != entry->stamp || entry->unsettled)
        return !settled(stamp, now);
    // a clock set back does not stretch the rest beyond its back-off
    return now < entry->retryAt && entry->retryAt - now <= entry->backOff;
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

void JovFailedFiles::prune()
{
    m_files.removeIf([](QHash<QString, Entry>::iterator entry) { return !QFileInfo::exists(entry->path); });
}

void JovFailedFiles::clear()
{
    m_files.clear();
}

} // namespace Pyra
