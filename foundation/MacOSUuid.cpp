/*
 * Formats Qt's machine id as an upper-case UUID, or gives empty text unless it holds exactly 32
 * hex digits.
 */
#include "MacOSUuid.h"

#include <QSysInfo>

QString MacOSUuid::getUuidString()
{
    QString hex = QString::fromLatin1(QSysInfo::machineUniqueId()).remove(QLatin1Char('-')).toUpper();
    if (hex.size() != 32)
        return {};
    for (const QChar c : hex) {
        const bool hexDigit = (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        if (!hexDigit)
            return {};
    }
    // Going from right to left keeps the remaining offsets valid while the text grows.
    for (const int at : { 20, 16, 12, 8 })
        hex.insert(at, QLatin1Char('-'));
    return hex;
}
