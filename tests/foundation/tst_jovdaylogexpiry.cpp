// Which day logs outlive their retention when the wall clock jumps: a year ahead deletes nothing; a
// clock set back deletes less; a log dated ahead goes once it has been known for the retention.
#include "JovDayLogExpiry.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using Pyra::JovDayLogExpiry;

class TestJovDayLogExpiry : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void clockJumps();
    void logDatedAhead();

private:
    QString write(const QDate &date, const QDateTime &modified = QDateTime());
    QList<JovDayLogExpiry::DayLog> logs() const;

    QScopedPointer<QTemporaryDir> m_dir;
};

void TestJovDayLogExpiry::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

QString TestJovDayLogExpiry::write(const QDate &date, const QDateTime &modified)
{
    const QString path = m_dir->filePath(QStringLiteral("logs_%1.log").arg(date.toString(Qt::ISODate)));
    TestSupport::writeFile(path, "a line\n");
    if (modified.isValid()) {
        QFile file(path);
        if (file.open(QIODevice::Append))
            file.setFileTime(modified, QFileDevice::FileModificationTime);
    }
    return path;
}

QList<JovDayLogExpiry::DayLog> TestJovDayLogExpiry::logs() const
{
    QList<JovDayLogExpiry::DayLog> list;
    for (const QFileInfo &info : QDir(m_dir->path()).entryInfoList({ QStringLiteral("logs_*.log") }, QDir::Files))
        list.append({ info.absoluteFilePath(), QDate::fromString(info.fileName().mid(5, 10), Qt::ISODate) });
    return list;
}

void TestJovDayLogExpiry::clockJumps()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate today = now.date();
    write(today);
    write(today.addDays(-1));
    const QString old = write(today.addDays(-31));

    JovDayLogExpiry expiry;
    QCOMPARE(expiry.expired(logs(), 30, now), QStringList { old });
    QFile::remove(old);
    // a year ahead, then back, then back further: nothing more goes
    QCOMPARE(expiry.expired(logs(), 30, now.addYears(1)), QStringList());
    QCOMPARE(expiry.expired(logs(), 30, now), QStringList());
    QCOMPARE(expiry.expired(logs(), 30, now.addDays(-40)), QStringList());
    QCOMPARE(logs().size(), 2);
}

void TestJovDayLogExpiry::logDatedAhead()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate today = now.date();
    write(today);
    // written under a clock a year ahead: its time is pulled back to now, and it stays
    const QString ahead = write(today.addYears(1), now.addYears(1));
    JovDayLogExpiry expiry;
    QCOMPARE(expiry.expired(logs(), 30, now), QStringList());
    QVERIFY(qAbs(QFileInfo(ahead).lastModified().secsTo(now)) < 5);
    // known for longer than the retention: it goes
    const QString known = write(today.addYears(2), now.addDays(-31));
    QCOMPARE(expiry.expired(logs(), 30, now), QStringList { known });
}

QTEST_GUILESS_MAIN(TestJovDayLogExpiry)
#include "tst_jovdaylogexpiry.moc"
