#pragma once

#include <QDateTime>

namespace Nerot {

// Where the scheduler reads the local date and time; a replacement drives its evaluations at chosen moments.
class ZibClock
{
public:
    virtual ~ZibClock();
    [[nodiscard]] virtual QDateTime now() const;
};

} // namespace Nerot
