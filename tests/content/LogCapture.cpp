/*
 * Gives tests access to the running logger: start it, then poll its file until an expected text
 * turns up.
 */
#include "LogCapture.h"

#include "JovLog.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace LogCapture {

// The spy is attached before the logger is started, otherwise an early signal would be lost. False
// means no signal within five seconds.
bool start()
{
    Pyra::JovLog *log = Pyra::JovLog::instance();
    if (log->running())
        return true;
    QSignalSpy started(log, &Pyra::JovLog::started);
    Pyra::JovLog::start();
    // started may already have come from the logger's thread before a wait() could begin
    return QTest::qWaitFor([&] { return started.count() > 0; }, 5000);
}

// Reads the whole file again on each call; a file that cannot be opened counts as empty, so
// waitFor() keeps polling.
QStringList lines()
{
    QFile file(Pyra::JovLog::instance()->logFilePath(false));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool waitFor(const QString &text, int timeout)
{
    return QTest::qWaitFor(
        [&] {
            const QStringList all = lines();
            return std::any_of(
                all.cbegin(), all.cend(), [&](const QString &line) { return line.contains(text); });
        },
        timeout);
}

} // namespace LogCapture
