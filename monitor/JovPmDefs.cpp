/*
 * Turns window ids into numbers and back, checks their form, and supplies the texts and type
 * registrations the monitor shares. Number 42 becomes "WID000000042", which converts back to 42.
 */
#include "JovPmDefs.h"

#include <QList>
#include <QMetaType>

// debug lines only when QT_LOGGING_RULES asks for them: the check runs every second
Q_LOGGING_CATEGORY(lcSentrel, "sentrel.monitor", QtInfoMsg)

QString JovPmDefs::messageTypeToString(MessageTypes type)
{
    switch (type) {
    case Information:
        return tr("Infomation");
    case Notice:
        return tr("Notice");
    case Warning:
    case Critical:
        return tr("Warning");
    }
    return tr("Unkown");
}

QMap<QString, bool> JovPmDefs::configTableColumns()
{
    return {
        { QStringLiteral("Id"), false },
        { QStringLiteral("Enabled"), false },
        { QStringLiteral("ConfigType"), false },
        { QStringLiteral("Name"), false },
        { QStringLiteral("UpdateTime"), false },
        { QStringLiteral("AutoStart"), false },
    };
}

quint64 JovPmDefs::wIdToInternalId(const QString &wid)
{
    // The prefix is skipped unchecked, so "ABC12" gives 12. Overflowing digits give 0, as does
    // "WID000000000".
    const QString digits = wid.mid(3);
    bool ok = false;
    const quint64 id = digits.toULongLong(&ok, 10);
    // toULongLong would take a leading "+" or blanks; only plain digits count
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    }
    return ok ? id : 0;
}

QString JovPmDefs::internalIdToWid(quint64 id)
{
    // Nine digits are a minimum, not a limit: 1234567890 keeps all ten.
    return QStringLiteral("WID%1").arg(id, 9, 10, QLatin1Char('0'));
}

bool JovPmDefs::isWellFormedWid(const QString &wid)
{
    // The length check turns down a bare "WID", which the loop would let through.
    if (wid.size() <= 3 || !wid.startsWith(QLatin1String("WID")))
        return false;
    for (int i = 3; i < wid.size(); ++i) {
        const QChar c = wid.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

void JovPmDefs::registerMetaTypes()
{
    // Queued signals copy their arguments by registered type, so this must run before such signals
    // are used.
    qRegisterMetaType<JovPmDefs::ProcessStates>("JovPmDefs::ProcessStates");
    qRegisterMetaType<JovPmDefs::MessageTypes>("JovPmDefs::MessageTypes");
    qRegisterMetaType<QList<QString>>("QList<QString>");
}
