#pragma once

// Starts the player's logger into a folder of the test and reads back the day log.

#include "JovLog.h"

#include <QFile>
#include <QSignalSpy>
#include <QStringList>
#include <QtTest>

namespace DayLog {

// "[level]\ttext" of every line, without the time stamps.
inline QStringList lines()
{
    QFile file(Pyra::JovLog::instance()->logFilePath(false));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList result;
    const QStringList all = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : all) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        result << line.mid(tab + 1);
    }
    return result;
}

inline bool start(const QString &folder)
{
    Pyra::JovLog::setBaseDirectory(folder);
    Pyra::JovLog::setWId(QStringLiteral("WID000000001"));
    QSignalSpy started(Pyra::JovLog::instance(), &Pyra::JovLog::started);
    Pyra::JovLog::start();
    if (!started.wait(5000))
        return false;
    // the logger announces itself with a first line
    for (int i = 0; i < 100 && lines().isEmpty(); ++i)
        QTest::qWait(50);
    return !lines().isEmpty();
}

// Lines written after the first `skip` lines.
inline QStringList linesAfter(qsizetype skip)
{
    return lines().mid(skip);
}

// The lines after the first `skip` once the logger, which writes every 500 ms, has written everything queued.
inline QStringList settledLinesAfter(qsizetype skip)
{
    QTest::qWait(700);
    QStringList seen = linesAfter(skip);
    for (;;) {
        QTest::qWait(300);
        const QStringList now = linesAfter(skip);
        if (now == seen)
            return now;
        seen = now;
    }
}

// Number of lines once everything queued so far has been written.
inline qsizetype settledCount()
{
    return settledLinesAfter(0).size();
}

} // namespace DayLog
