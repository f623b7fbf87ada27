/*
 * Holds the values of one window row in a QObject, which cannot be copied, so rows are passed by
 * pointer. The setters only assign: they check nothing and emit no signal, so whoever changes a
 * value has to tell its readers.
 */
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

// Basic facts of one window row.
class WindowBasicInfo : public QObject
{
    Q_OBJECT
public:
    explicit WindowBasicInfo(QObject *parent = nullptr);

    [[nodiscard]] QString id() const { return m_id; }
    void setId(const QString &id) { m_id = id; }
    [[nodiscard]] bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    [[nodiscard]] int configType() const { return m_configType; }
    void setConfigType(int type) { m_configType = type; }
    [[nodiscard]] QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    [[nodiscard]] QDateTime updateTime() const { return m_updateTime; }
    void setUpdateTime(const QDateTime &time) { m_updateTime = time; }
    [[nodiscard]] bool autoStart() const { return m_autoStart; }
    void setAutoStart(bool autoStart) { m_autoStart = autoStart; }

private:
    QString m_id;
    bool m_enabled = false;
    int m_configType = 0;
    QString m_name;
    // Invalid until setUpdateTime() is called, unlike the flags, which start as false.
    QDateTime m_updateTime;
    bool m_autoStart = false;
};
