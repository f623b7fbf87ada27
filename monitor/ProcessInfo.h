/*
 * A plain value that the item model copies in and out of its list; it sends no signals, so an edit
 * shows in a view only once the model announces it.
 */
#pragma once

#include "JovPmDefs.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>

// One window row of the player's settings table, with its monitoring flag and state.
class ProcessInfo
{
public:
    ProcessInfo() = default;
    ProcessInfo(const QString &wid, const QString &name, bool autoStart, const QDateTime &updateTime,
                quint64 internalId, JovPmDefs::ProcessStates state);

    [[nodiscard]] QString wid() const { return m_wid; }
    void setWid(const QString &wid) { m_wid = wid; }
    [[nodiscard]] QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    [[nodiscard]] bool autoStart() const { return m_autoStart; }
    void setAutoStart(bool autoStart) { m_autoStart = autoStart; }
    [[nodiscard]] QDateTime updateTime() const { return m_updateTime; }
    void setUpdateTime(const QDateTime &time) { m_updateTime = time; }
    [[nodiscard]] quint64 internalId() const { return m_internalId; }
    void setInternalId(quint64 id) { m_internalId = id; }
    [[nodiscard]] bool monitoring() const { return m_monitoring; }
    void setMonitoring(bool monitoring) { m_monitoring = monitoring; }
    [[nodiscard]] JovPmDefs::ProcessStates state() const { return m_state; }
    void setState(JovPmDefs::ProcessStates state) { m_state = state; }

    // An empty window id marks "not found", which is how ProcessInfoModel::getProcessInfo()
    // reports a miss.
    [[nodiscard]] bool isValid() const { return !m_wid.isEmpty(); }

private:
    QString m_wid;
    QString m_name;
    bool m_autoStart = false;
    QDateTime m_updateTime;
    // Numeric form of the window id, carried by the model's indexes; 0 until it is set.
    quint64 m_internalId = 0;
    // Stays false until setMonitoring() is called, whichever constructor was used.
    bool m_monitoring = false;
    JovPmDefs::ProcessStates m_state = JovPmDefs::Unmonitoring;
};

Q_DECLARE_METATYPE(ProcessInfo)
