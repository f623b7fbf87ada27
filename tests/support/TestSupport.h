#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace TestSupport {

// Loads the player's compiled translation for the given language into the application;
// returns false when the file is missing. Passing an empty language removes it again.
bool installTranslation(const QString &language);

// Folder that holds the compiled translations of the build.
QString translationsDir();

// Writes the text to the file (creating parent folders); returns false on failure.
bool writeFile(const QString &path, const QByteArray &bytes);

// Lines of a text file without empty ones; empty when it cannot be read.
QStringList readLines(const QString &path);

// Writes an executable shell script (owner only) with the given body after "#!/bin/sh".
bool writeScript(const QString &path, const QByteArray &body);

struct ProcessEntry
{
    qint64 pid = 0;
    QStringList arguments; // without the program itself
};

// Running processes of the given executable that share this test's TMPDIR, from /proc.
[[nodiscard]] QList<ProcessEntry> processesOf(const QString &program);

// A wall clock of a program's own, moved by the test while the program runs, as NTP moves the clock
// of a box without a battery (tests/support/clock-jump: only the wall clock moves, not the monotonic
// one). Needs Debian's faketime package.
class FakeClock
{
public:
    // The clock is kept in the file, at +0 until set.
    explicit FakeClock(const QString &file);
    [[nodiscard]] static bool available();
    // What to put before the program so that it runs on this clock; the program keeps its pid.
    [[nodiscard]] QStringList wrapper() const;
    // Moves the clock to the offset from the real time: "-1h", "+1d", "+1y", "+0".
    bool set(const QString &offset) const;
    // Removes what the clock's library leaves in /dev/shm for a program that has ended.
    static void removeLeftovers(qint64 pid);

private:
    QString m_file;
};

// CPU time a process has used so far, in ms (user and system, from /proc); -1 when unknown.
[[nodiscard]] qint64 cpuMs(qint64 pid);

} // namespace TestSupport
