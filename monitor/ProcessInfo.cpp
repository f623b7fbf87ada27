/*
 * Copies the arguments into a new record; the monitoring flag is no argument and keeps its
 * default, false.
 */
#include "ProcessInfo.h"

ProcessInfo::ProcessInfo(const QString &wid, const QString &name, bool autoStart, const QDateTime &updateTime,
                         quint64 internalId, JovPmDefs::ProcessStates state)
    : m_wid(wid)
    , m_name(name)
    , m_autoStart(autoStart)
    , m_updateTime(updateTime)
    , m_internalId(internalId)
    , m_state(state)
{
}
