#pragma once

#include "ProcessInfo.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

// The monitor's own settings ("ProcMon.config" in the data folder) and the windows it monitors.
class Config : public QObject
{
    Q_OBJECT
public:
    static bool gOptions;

    static const QString Param_ShowWindowAtStartup;
    static const QString Param_StartMonitoringAtStartup;
    static const QString Param_SurpressMessageOnWindowClosed;
    static const QString Param_TargetInfo;
    static const QString Param_WId;
    static const QString Param_AutoStart;
    static const QString Param_PreventMonitorPowerOff;
    static const QString FileName;

    static Config *instance();

    static void setAppDataFolderPath(const QString &path);
    [[nodiscard]] static QString appDataFolderPath();
    [[nodiscard]] static QString settingsFilePath();
    // False when the file exists but cannot be read or holds no INI text; what could be read is
    // taken, every other setting keeps its default.
    static bool load();
    static bool save();

    [[nodiscard]] static bool showWindowAtStartup();
    static void setShowWindowAtStartup(bool value);
    [[nodiscard]] static bool startMonitoringAtStartup();
    static void setStartMonitoringAtStartup(bool value);
    [[nodiscard]] static bool surpressMessageOnWindowClosed();
    static void setSurpressMessageOnWindowClosed(bool value);
    [[nodiscard]] static bool preventMonitorPowerOff();
    static void setPreventMonitorPowerOff(bool value);

    [[nodiscard]] static QMap<QString, ProcessInfo> targetInfoList();
    static void setTargetInfoList(const QMap<QString, ProcessInfo> &map);
    static void setTargetInfoList(const QList<ProcessInfo> &list);

private:
    Config() = default;

    QString m_appDataFolderPath;
    QString m_settingsFilePath;
    bool m_showWindowAtStartup = false;
    bool m_startMonitoringAtStartup = true;
    bool m_surpressMessageOnWindowClosed = false;
    bool m_preventMonitorPowerOff = true;
    QMap<QString, ProcessInfo> m_targets;
};
