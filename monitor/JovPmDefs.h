#pragma once

#include <QLoggingCategory>
#include <QMap>
#include <QObject>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcSentrel)

// States, message severities and window-id conversions shared by the process monitor.
class JovPmDefs : public QObject
{
    Q_OBJECT
public:
    enum ProcessStates {
        Unmonitoring = 0,
        Error = 1,
        Ready = 2,
        Starting = 3,
        Running = 4,
        Stopping = 5,
        Stopped = 6,
    };
    Q_ENUM(ProcessStates)

    enum MessageTypes {
        Information = 1,
        Notice = 2,
        Warning = 3,
        Critical = 4,
    };
    Q_ENUM(MessageTypes)

    [[nodiscard]] static QString messageTypeToString(MessageTypes type);
    // The columns of the player's settings table the monitor needs, each marked not found.
    [[nodiscard]] static QMap<QString, bool> configTableColumns();
    // The number after the first three characters; 0 when that is no unsigned decimal number.
    [[nodiscard]] static quint64 wIdToInternalId(const QString &wid);
    [[nodiscard]] static QString internalIdToWid(quint64 id);
    // "WID" followed by decimal digits only: the form that may become a key, socket or argument.
    [[nodiscard]] static bool isWellFormedWid(const QString &wid);

    static void registerMetaTypes();

private:
    JovPmDefs() = delete;
};
