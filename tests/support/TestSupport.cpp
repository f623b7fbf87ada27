/*
 * Sets up files, scripts and translations for tests and looks at other processes through Linux's
 * /proc. cpuMs() and processesOf() read it afresh on each call, so a process that has gone gives
 * -1 or is missing from the list. FakeClock does no clock work itself: it runs an outside tool on
 * a file, and the program started behind wrapper() is given the same file.
 */
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTranslator>

#include <unistd.h>

namespace TestSupport {

QString translationsDir()
{
    return QStringLiteral(VISTRELA_TRANSLATIONS_DIR);
}

bool installTranslation(const QString &language)
{
    // Owned here and taken out before the new one loads, so a failed load leaves no translation in
    // place.
    static QTranslator *current = nullptr;
    if (current) {
        QCoreApplication::removeTranslator(current);
        delete current;
        current = nullptr;
    }
    if (language.isEmpty())
        return true;
    auto *translator = new QTranslator;
    if (!translator->load(QStringLiteral("vistrela_%1").arg(language), translationsDir())) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    current = translator;
    return true;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // A folder that can't be made shows up as the open failing below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size();
}

QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool writeScript(const QString &path, const QByteArray &body)
{
    if (!writeFile(path, "#!/bin/sh\n" + body))
        return false;
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

static QByteArray readProcFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

qint64 cpuMs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // the fields after the command name, which may itself hold spaces
    const QByteArray text = stat.readAll();
    // Counting starts after the last ')', so "12 (my app) S 1 ..." gives "S" at index 0. User and
    // system time, fields 14 and 15 of the whole line, are then at 11 and 12. With 100 ticks a
    // second, 150 + 50 ticks make 200 * 1000 / 100 = 2000 ms.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    const qint64 ticks = fields.at(11).toLongLong() + fields.at(12).toLongLong();
    return ticks * 1000 / ::sysconf(_SC_CLK_TCK);
}

QList<ProcessEntry> processesOf(const QString &program)
{
    const QString executable = QFileInfo(program).canonicalFilePath();
    const QByteArray tmp = "TMPDIR=" + qgetenv("TMPDIR");
    QList<ProcessEntry> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        const QString proc = QStringLiteral("/proc/") + entry;
        if (QFileInfo(proc + QStringLiteral("/exe")).canonicalFilePath() != executable)
            continue;
        // Compares the whole entry, so a TMPDIR that merely begins with ours doesn't match. A file
        // that can't be read counts as no match.
        if (!readProcFile(proc + QStringLiteral("/environ")).split('\0').contains(tmp))
            continue;
        // Each argument ends in a NUL, so "prog\0-a\0" splits into "prog", "-a" and an empty part.
        // Only that last part is dropped; empty arguments before it stay.
        QList<QByteArray> parts = readProcFile(proc + QStringLiteral("/cmdline")).split('\0');
        if (!parts.isEmpty() && parts.last().isEmpty())
            parts.removeLast();
        ProcessEntry process;
        process.pid = pid;
        for (int i = 1; i < parts.size(); ++i)
            process.arguments.append(QString::fromLocal8Bit(parts.at(i)));
        found.append(process);
    }
    return found;
}

FakeClock::FakeClock(const QString &file)
    : m_file(file)
{
    set(QStringLiteral("+0"));
}

bool FakeClock::available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("faketime")).isEmpty();
}

QStringList FakeClock::wrapper() const
{
    return { QStringLiteral(VISTRELA_CLOCK_JUMP), QStringLiteral("run"), m_file, QStringLiteral("--") };
}

bool FakeClock::set(const QString &offset) const
{
    // Waits for the tool to end; a failed start or a crash gives a negative code and so counts as
    // failure too.
    return QProcess::execute(QStringLiteral(VISTRELA_CLOCK_JUMP), { QStringLiteral("set"), m_file, offset }) == 0;
}

void FakeClock::removeLeftovers(qint64 pid)
{
    if (pid <= 0)
        return;
    QFile::remove(QStringLiteral("/dev/shm/faketime_shm_%1").arg(pid));
    QFile::remove(QStringLiteral("/dev/shm/sem.faketime_sem_%1").arg(pid));
}

} // namespace TestSupport
