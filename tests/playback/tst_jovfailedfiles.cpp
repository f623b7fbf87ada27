// The memory of failed files: when a file that failed is tried again, and when its failure is worth
// a log line. Times are handed in, so the back-off runs without waiting for it.
#include "JovDefs.h"
#include "JovFailedFiles.h"
#include "TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using Pyra::JovFailedFiles;

namespace {

constexpr qint64 First = 1000;
constexpr qint64 Longest = 4000;
constexpr qint64 Settle = 500;

qint64 now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

bool setModified(const QString &path, qint64 msSinceEpoch)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite)
        && file.setFileTime(QDateTime::fromMSecsSinceEpoch(msSinceEpoch), QFileDevice::FileModificationTime);
}

} // namespace

class TestJovFailedFiles : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // A file written an hour ago.
    QString oldFile(const QString &name, const QByteArray &bytes = QByteArrayLiteral("broken"))
    {
        const QString path = m_dir.filePath(name);
        if (!TestSupport::writeFile(path, bytes) || !setModified(path, now() - 3600 * 1000))
            return {};
        return path;
    }

private slots:
    // Unchanged, a file rests for the back-off, which doubles with each failed try up to the longest.
    void backOffDoublesUpToTheLongest()
    {
        const QString path = oldFile(QStringLiteral("a.png"));
        QVERIFY(!path.isEmpty());
        JovFailedFiles files(First, Longest, Settle, 0);
        qint64 t = now();
        QVERIFY(files.noteFailure(path, path, t));
        for (qint64 wait : { First, 2 * First, Longest, Longest }) {
            QVERIFY(files.isResting(path, t + wait - 1));
            QVERIFY(!files.isResting(path, t + wait));
            t += wait;
            // tried again and failed again: no second line
            QVERIFY(!files.noteFailure(path, path, t));
        }
        QCOMPARE(files.size(), 1);
    }

    void changeMakesItDue_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("settles");
        QTest::newRow("made readable") << "permissions" << false;
        QTest::newRow("older modification time") << "time" << false;
        QTest::newRow("rewritten") << "content" << true;
        QTest::newRow("live update placed") << "update" << true;
        QTest::newRow("live update moved in whole") << "update moved in" << false;
    }

    // A change of the file or of its own live update makes it due before its back-off; one that
    // writes waits until the writing has kept still for the settle time.
    void changeMakesItDue()
    {
        QFETCH(QString, change);
        QFETCH(bool, settles);
        const QString path = oldFile(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'))
            + QStringLiteral(".png"));
        QVERIFY(!path.isEmpty());
        if (change == QLatin1String("permissions"))
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        JovFailedFiles files(First, Longest, Settle, 0);
        const qint64 failed = now();
        QVERIFY(files.noteFailure(path, path, failed));
        QVERIFY(files.isResting(path, failed + 10));

        // file times are compared to the millisecond
        QVERIFY(QTest::qWaitFor([failed] { return now() > failed + 1; }, 1000));
        const QString update = QStringLiteral("%1.%2").arg(path, Pyra::JovDefs::Extension_ToUpdate_File);
        if (change == QLatin1String("permissions")) {
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        } else if (change == QLatin1String("time")) {
            QVERIFY(setModified(path, now() - 7200 * 1000));
        } else if (change == QLatin1String("content")) {
            QVERIFY(TestSupport::writeFile(path, QByteArrayLiteral("repaired picture")));
        } else if (change == QLatin1String("update")) {
            QVERIFY(TestSupport::writeFile(update, QByteArrayLiteral("new picture")));
        } else {
            const QString elsewhere = oldFile(QStringLiteral("new.png"), QByteArrayLiteral("new picture"));
            QVERIFY(QFile::rename(elsewhere, update));
        }
        const qint64 changed = now();
        QCOMPARE(files.isResting(path, changed), settles);
        QVERIFY(!files.isResting(path, changed + Settle));
    }

    // A file that fails while it is being written (copied in) is not logged; it is tried again once
    // it has kept still for the still time, and a failure once it has kept still for the settle
    // time is its first line.
    void failureWhileWrittenIsNotLogged()
    {
        const QString path = m_dir.filePath(QStringLiteral("copied.mp4"));
        QVERIFY(TestSupport::writeFile(path, QByteArrayLiteral("first part")));
        JovFailedFiles files(First, Longest, Settle, 0);
        const qint64 failed = now();
        QVERIFY(!files.noteFailure(path, path, failed));
        QVERIFY(files.isResting(path, failed));
        // more of it comes
        QVERIFY(TestSupport::writeFile(path, QByteArrayLiteral("first part, second part")));
        // the file system's clock may lag ours by a tick
        const qint64 written = now();
        QVERIFY(setModified(path, written));
        QVERIFY(files.isResting(path, written + JovFailedFiles::StillMs - 1));
        QVERIFY(!files.isResting(path, written + JovFailedFiles::StillMs));
        // just written, a failure is still a passing fault
        QVERIFY(!files.noteFailure(path, path, written + JovFailedFiles::StillMs));
        QVERIFY(!files.isResting(path, written + JovFailedFiles::StillMs + 1));
        // complete and still damaged: now it is logged, and rests for the first back-off
        const qint64 tried = written + Settle;
        QVERIFY(files.noteFailure(path, path, tried));
        QVERIFY(files.isResting(path, tried + First - 1));
        QVERIFY(!files.isResting(path, tried + First));
        QVERIFY(files.notePlayed(path));
        QVERIFY(!files.contains(path));
    }

    // A file another program rewrites all the time never keeps still: a failed read of it is tried
    // again after the settle time however often it changes; only when it has kept failing for the
    // first retry time is it logged, once, and it is still tried after each settle time while it
    // keeps being written.
    void fileThatNeverKeepsStill()
    {
        const QString path = m_dir.filePath(QStringLiteral("feed.png"));
        JovFailedFiles files(First, Longest, Settle, 0);
        int n = 0;
        // written again at the moment given
        auto rewrite = [&](qint64 at) {
            return TestSupport::writeFile(path, QByteArray(100 + n++, 'x')) && setModified(path, at);
        };
        qint64 t = now();
        const qint64 start = t;
        QVERIFY(rewrite(t));
        QVERIFY(!files.noteFailure(path, path, t));
        while (t + Settle - start < First) {
            QVERIFY(rewrite(t + Settle - 1));
            QVERIFY(files.isResting(path, t + Settle - 1));
            t += Settle;
            QVERIFY(rewrite(t));
            QVERIFY(!files.isResting(path, t));
            QVERIFY(!files.noteFailure(path, path, t));
        }
        // kept failing: its line, and still the settle time between tries
        t += Settle;
        QVERIFY(rewrite(t));
        QVERIFY(files.noteFailure(path, path, t));
        for (int round = 0; round < 3; ++round) {
            QVERIFY(rewrite(t + Settle - 1));
            QVERIFY(files.isResting(path, t + Settle - 1));
            t += Settle;
            QVERIFY(rewrite(t));
            QVERIFY(!files.isResting(path, t));
            QVERIFY(!files.noteFailure(path, path, t));
        }
        // once it keeps still and still fails it is damaged: the back-off
        QVERIFY(!files.noteFailure(path, path, t + Settle));
        QVERIFY(files.isResting(path, t + Settle + First - 1));
        QVERIFY(!files.isResting(path, t + Settle + First));
        // a good read at last: forgotten, with the line that says it plays again
        QVERIFY(files.notePlayed(path));
    }

    // A try that came because the file changed does not double the back-off; one that came because
    // the back-off ran out on an unchanged file does.
    void onlyAnUnchangedFileBacksOffFurther()
    {
        const QString path = oldFile(QStringLiteral("mended-badly.png"));
        QVERIFY(!path.isEmpty());
        JovFailedFiles files(First, Longest, Settle, 0);
        const qint64 t = now();
        QVERIFY(files.noteFailure(path, path, t));
        QVERIFY(setModified(path, t - 3600 * 1000 + 5));
        QVERIFY(!files.isResting(path, t + 1));
        QVERIFY(!files.noteFailure(path, path, t + 1));
        QVERIFY(files.isResting(path, t + 1 + First - 1));
        QVERIFY(!files.isResting(path, t + 1 + First));
        QVERIFY(!files.noteFailure(path, path, t + 1 + First));
        QVERIFY(files.isResting(path, t + 1 + 3 * First - 1));
        QVERIFY(!files.isResting(path, t + 1 + 3 * First));
    }

    // Files that fail together do not all come due together: each is given up to a quarter of
    // its back-off more, by name.
    void triesAreSpreadOut()
    {
        JovFailedFiles files(First, Longest, Settle);
        const qint64 t = now();
        QList<QString> paths;
        for (int i = 0; i < 40; ++i) {
            paths << oldFile(QStringLiteral("spread-%1.png").arg(i));
            QVERIFY(files.noteFailure(paths.last(), paths.last(), t));
        }
        QSet<qint64> dueTimes;
        for (const QString &path : std::as_const(paths)) {
            qint64 due = t + First;
            while (files.isResting(path, due))
                due += 10;
            QVERIFY2(due <= t + First + First / 4 + 10, qPrintable(path));
            dueTimes.insert(due);
        }
        QVERIFY2(dueTimes.size() >= 10, qPrintable(QString::number(dueTimes.size())));
    }

    // A time far ahead of the clock does not hold a file back.
    void fileTimeAheadOfTheClock()
    {
        const QString path = oldFile(QStringLiteral("ahead.png"));
        QVERIFY(setModified(path, now() + 3600 * 1000));
        JovFailedFiles files(First, Longest, Settle, 0);
        QVERIFY(files.noteFailure(path, path, now()));
    }

    // The back-off runs on the monotonic clock: the wall clock set back a day or ahead a year
    // neither stretches nor cuts it.
    void wallClockJumps_data()
    {
        QTest::addColumn<qint64>("jump");
        QTest::newRow("a day back") << -24 * 3600 * 1000LL;
        QTest::newRow("a year ahead") << 365 * 24 * 3600 * 1000LL;
    }
    void wallClockJumps()
    {
        QFETCH(qint64, jump);
        const QString path = oldFile(QStringLiteral("clock.png"));
        QVERIFY(!path.isEmpty());
        JovFailedFiles files(First, Longest, Settle, 0);
        const qint64 wall = now();
        const qint64 steady = 5000;
        QVERIFY(files.noteFailure(path, path, JovFailedFiles::Time(wall, steady)));
        QVERIFY(files.isResting(path, JovFailedFiles::Time(wall + jump, steady + First - 1)));
        QVERIFY(!files.isResting(path, JovFailedFiles::Time(wall + jump, steady + First)));
    }

    // Playing forgets a file and says whether its failure was logged. A file that has gone is
    // forgotten after the longest retry time; put back sooner, it keeps its line.
    void playedAndGoneFilesAreForgotten()
    {
        const QString logged = oldFile(QStringLiteral("logged.png"));
        const QString quiet = m_dir.filePath(QStringLiteral("quiet.png"));
        QVERIFY(TestSupport::writeFile(quiet, QByteArrayLiteral("being written")));
        const QString gone = oldFile(QStringLiteral("gone.png"));
        const QString back = oldFile(QStringLiteral("back.png"));
        JovFailedFiles files(First, Longest, Settle, 0);
        const qint64 t = now();
        QVERIFY(files.noteFailure(logged, logged, t));
        QVERIFY(!files.noteFailure(quiet, quiet, t));
        QVERIFY(files.noteFailure(QStringLiteral("%1#2").arg(gone), gone, t));
        QVERIFY(files.noteFailure(back, back, t));
        QCOMPARE(files.size(), 4);

        QVERIFY(QFile::remove(gone));
        QVERIFY(QFile::remove(back));
        files.prune(t);
        files.prune(t + Longest / 2);
        QCOMPARE(files.size(), 4);
        // put back mended: it plays again, with its line
        QVERIFY(TestSupport::writeFile(back, QByteArrayLiteral("mended")));
        files.prune(t + Longest);
        QCOMPARE(files.size(), 3);
        QVERIFY(!files.contains(QStringLiteral("%1#2").arg(gone)));
        QVERIFY(files.notePlayed(back));
        QVERIFY(files.notePlayed(logged));
        QVERIFY(!files.notePlayed(quiet));
        QVERIFY(!files.notePlayed(logged));
        QCOMPARE(files.size(), 0);
        // a file that comes back after that starts afresh
        QVERIFY(TestSupport::writeFile(gone, QByteArrayLiteral("broken")));
        QVERIFY(!files.isResting(gone, t));
    }
};

QTEST_GUILESS_MAIN(TestJovFailedFiles)
#include "tst_jovfailedfiles.moc"
