#pragma once

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>

namespace Pyra {

// Decides which day logs have outlived their retention, on a calendar that a clock jump cannot move
// ahead.
// Today is the date of the earlier of the wall clock and the wall time of the first look plus the
// monotonic time since (a clock set back moves that look to the new time). So a clock that jumps
// ahead while the process runs deletes nothing; a clock set back deletes less at once, never more.
// A start under a clock that is already ahead is taken at its word: nothing tells it from a box
// that was off for that long.
// A log dated after today has an age that its name cannot tell: its modification time is pulled
// back to now whenever it is ahead of now, and the log goes once that time is more than the
// retention behind. Cost: one look at the folder's listing per pass.
class JovDayLogExpiry
{
public:
    struct DayLog
    {
        QString path;
        QDate date; // the date of its name
    };

    // The paths of the logs to delete: dated more than maxAgeDays before today, or dated ahead and
    // known for more than maxAgeDays.
    [[nodiscard]] QStringList expired(
        const QList<DayLog> &logs, int maxAgeDays, const QDateTime &wallNow = QDateTime::currentDateTime());

private:
    QDateTime m_lookedAt; // the wall time of the last look that the monotonic clock vouches for
    QElapsedTimer m_sinceLook;
};

} // namespace Pyra
