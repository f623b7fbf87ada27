/*
 * Reads the system's local date and time on each call.
 */
#include "ZibClock.h"

namespace Nerot {

ZibClock::~ZibClock() = default;

QDateTime ZibClock::now() const
{
    return QDateTime::currentDateTime();
}

} // namespace Nerot
