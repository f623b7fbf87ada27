/*
 * Sorts logs by whether the date in their name has been reached: those age by that date,
 * later-dated ones by file modification time.
 */
#include "JovDayLogExpiry.h"

#include <QFile>
#include <QFileInfo>

namespace Pyra {

QStringList JovDayLogExpiry::expired(const QList<DayLog> &logs, int maxAgeDays, const QDateTime &wallNow)
{
    if (!m_sinceLook.isValid() || wallNow < m_lookedAt.addMSecs(m_sinceLook.elapsed())) {
        m_lookedAt = wallNow;
        m_sinceLook.start();
    }
    const QDateTime now = m_lookedAt.addMSecs(m_sinceLook.elapsed());
    const QDate today = now.date();

    QStringList paths;
    for (const DayLog &log : logs) {
        if (!log.date.isValid())
            continue;
        if (log.date <= today) {
            // Strictly more: with maxAgeDays 7 on the 10th, a log of the 3rd stays and one of the
            // 2nd goes.
            if (log.date.daysTo(today) > maxAgeDays)
                paths << log.path;
            continue;
        }
        QDateTime known = QFileInfo(log.path).lastModified();
        if (!known.isValid() || known > now) {
            QFile file(log.path);
            if (file.open(QIODevice::Append))
                file.setFileTime(now, QFileDevice::FileModificationTime);
            // Counts as seen now even if the open fails, so its age is 0 days.
            known = now;
        }
        if (known.daysTo(now) > maxAgeDays)
            paths << log.path;
    }
    return paths;
}

} // namespace Pyra
