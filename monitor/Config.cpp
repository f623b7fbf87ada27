/*
 * Keeps the monitor's settings and target list in one in-memory object and copies them to and from
 * an INI file. The static accessors read and change just that object; load() and save() are what
 * touch the file. setAppDataFolderPath() has to run before either, since it sets the file path
 * they use. load() also checks the raw text of the file and reports damage through its result,
 * while still filling every setting from the file or a default.
 */
#include "Config.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStringDecoder>

namespace {

// An existing file that cannot be opened, or whose text has lines that are none of blank, comment,
// [section] and key=value, is damaged; QSettings reads such a file without complaint.
bool soundIniFile(const QString &path)
{
    QFile file(path);
    // A missing file counts as sound, so a first run is not reported as damage and load() just
    // takes the defaults.
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    // The zero byte needs its own test because it is valid UTF-8 and the decoder accepts it.
    if (decoder.hasError() || bytes.contains('\0'))
        return false;
    for (QStringView line : QStringView(text).tokenize(u'\n')) {
        // Trimming also removes the carriage return that Windows line ends leave after splitting
        // at the newline.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        // The equals sign must follow at least one character: "WId=a" has it at index 3 and
        // passes, "=a" at 0 and "abc" at -1 make the file damaged.
        if ((line.startsWith(u'[') && line.endsWith(u']')) || line.indexOf(u'=') > 0)
            continue;
        return false;
    }
    return true;
}

} // namespace

bool Config::gOptions = false;

// These strings are the keys stored in the file. Changing one, even its spelling, makes values
// saved under the old key read as defaults.
const QString Config::Param_ShowWindowAtStartup = QStringLiteral("ShowWindowAtStartup");
const QString Config::Param_StartMonitoringAtStartup = QStringLiteral("StartMonitoringAtStartup");
const QString Config::Param_SurpressMessageOnWindowClosed = QStringLiteral("SurpressMessageOnWindowClosed");
const QString Config::Param_TargetInfo = QStringLiteral("TargetInfo");
const QString Config::Param_WId = QStringLiteral("WId");
const QString Config::Param_AutoStart = QStringLiteral("AutoStart");
const QString Config::Param_PreventMonitorPowerOff = QStringLiteral("PreventMonitorPowerOff");
const QString Config::FileName = QStringLiteral("ProcMon.config");

Config *Config::instance()
{
    // Created on the first call and never deleted, so it stays usable while other static objects
    // are destroyed at exit.
    static Config *config = new Config;
    return config;
}

void Config::setAppDataFolderPath(const QString &path)
{
    // The folder is kept as passed in, but the file path is made absolute, so a later change of
    // working directory does not move the settings file.
    Config *config = instance();
    config->m_appDataFolderPath = path;
    const QDir dir(path);
    if (!dir.exists())
        QDir().mkpath(dir.absolutePath());
    config->m_settingsFilePath = dir.absoluteFilePath(FileName);
}

QString Config::appDataFolderPath()
{
    return instance()->m_appDataFolderPath;
}

QString Config::settingsFilePath()
{
    return instance()->m_settingsFilePath;
}

bool Config::load()
{
    Config *config = instance();
    // The outcome goes only into the return value. Reading carries on, so after false the object
    // still holds whatever could be read, with defaults for the rest.
    const bool sound = soundIniFile(config->m_settingsFilePath);
    QSettings settings(config->m_settingsFilePath, QSettings::IniFormat);
    config->m_showWindowAtStartup = settings.value(Param_ShowWindowAtStartup, false).toBool();
    config->m_startMonitoringAtStartup = settings.value(Param_StartMonitoringAtStartup, true).toBool();
    config->m_surpressMessageOnWindowClosed = settings.value(Param_SurpressMessageOnWindowClosed, false).toBool();
    config->m_preventMonitorPowerOff = settings.value(Param_PreventMonitorPowerOff, true).toBool();

    // Clearing first makes a repeated load replace the targets instead of merging them with the
    // old ones.
    config->m_targets.clear();
    const int size = settings.beginReadArray(Param_TargetInfo);
    for (int i = 0; i < size; ++i) {
        settings.setArrayIndex(i);
        const QString wid = settings.value(Param_WId, QString()).toString();
        // An entry without an id has no usable map key. Stored ids "a", "" and "b" give two
        // targets, and the next save numbers them without the gap.
        if (wid.isEmpty())
            continue;
        const bool autoStart = settings.value(Param_AutoStart, false).toBool();
        // Only the id and the auto-start flag come from the file; a loaded target starts as
        // Unmonitoring whatever it was doing when saved. A repeated id replaces the earlier entry.
        config->m_targets.insert(wid, ProcessInfo(wid, QString(), autoStart, QDateTime(), 0, JovPmDefs::Unmonitoring));
    }
    settings.endArray();
    return sound && settings.status() == QSettings::NoError;
}

bool Config::save()
{
    Config *config = instance();
    QSettings settings(config->m_settingsFilePath, QSettings::IniFormat);
    settings.setValue(Param_ShowWindowAtStartup, config->m_showWindowAtStartup);
    settings.setValue(Param_StartMonitoringAtStartup, config->m_startMonitoringAtStartup);
    settings.setValue(Param_SurpressMessageOnWindowClosed, config->m_surpressMessageOnWindowClosed);
    settings.setValue(Param_PreventMonitorPowerOff, config->m_preventMonitorPowerOff);

    // No length is given, so endArray() records it from the highest index used. After three
    // targets shrink to one, the stored size is 1 and load() reads just the first entry.
    settings.beginWriteArray(Param_TargetInfo);
    int index = 0;
    // The map iterates in id order, so entries are written sorted by id and not in the order they
    // were added.
    for (auto it = config->m_targets.cbegin(); it != config->m_targets.cend(); ++it, ++index) {
        settings.setArrayIndex(index);
        settings.setValue(Param_WId, it.key());
        settings.setValue(Param_AutoStart, it->autoStart());
    }
    settings.endArray();
    return true;
}

bool Config::showWindowAtStartup()
{
    return instance()->m_showWindowAtStartup;
}

void Config::setShowWindowAtStartup(bool value)
{
    instance()->m_showWindowAtStartup = value;
}

bool Config::startMonitoringAtStartup()
{
    return instance()->m_startMonitoringAtStartup;
}

void Config::setStartMonitoringAtStartup(bool value)
{
    instance()->m_startMonitoringAtStartup = value;
}

bool Config::surpressMessageOnWindowClosed()
{
    return instance()->m_surpressMessageOnWindowClosed;
}

void Config::setSurpressMessageOnWindowClosed(bool value)
{
    instance()->m_surpressMessageOnWindowClosed = value;
}

bool Config::preventMonitorPowerOff()
{
    return instance()->m_preventMonitorPowerOff;
}

void Config::setPreventMonitorPowerOff(bool value)
{
    instance()->m_preventMonitorPowerOff = value;
}

// Returns a copy; changes to it reach the settings only through setTargetInfoList(), and the file
// only after save().
QMap<QString, ProcessInfo> Config::targetInfoList()
{
    return instance()->m_targets;
}

void Config::setTargetInfoList(const QMap<QString, ProcessInfo> &map)
{
    instance()->m_targets = map;
}

void Config::setTargetInfoList(const QList<ProcessInfo> &list)
{
    // Keyed by id, so the list order is lost and the last of several entries with the same id
    // wins: ids b, a, b give a and the second b.
    QMap<QString, ProcessInfo> map;
    for (const ProcessInfo &info : list)
        map.insert(info.wid(), info);
    instance()->m_targets = map;
}
