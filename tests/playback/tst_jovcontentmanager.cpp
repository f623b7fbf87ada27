/*
 * Runs a JovContentManager against a fake screen side and checks which items it shows, in what
 * order and how long after one another. A test writes the settings and the folder first and only
 * then sets up its Harness and calls start, because delays and failures given to the fake have to
 * be in place before the first item is asked for. The fake keeps a list of named events with times
 * from one clock, and the assertions read that list instead of the manager's own state. Waits
 * therefore poll until an event turns up, and durations are differences between two recorded
 * times. The Harness is local to the test function, so it is gone before cleanup() deletes the
 * settings and the folder.
 */
#include "JovConfig.h"
#include "JovContentManager.h"
#include "JovMediaInfo.h"
#include "FakeScreenSide.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <limits>

using Pyra::JovConfig;
using Pyra::JovContentManager;
using Pyra::JovMediaInfo;
using NodePtr = QSharedPointer<JovMediaInfo>;
namespace JovDefs = Pyra::JovDefs;

class TestJovContentManager : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init() before and cleanup() after every test function, and again for every data
    // row, so neither settings nor files carry over from one row to the next.
    void init();
    void cleanup();

    void playsInNaturalOrderWithTheSettingsTime();
    // QtTest pairs a slot with its data by name: the function ending in _data fills the table, and
    // the slot without the suffix runs once per row. Renaming one of the two alone breaks the
    // pair.
    void logoKeepsItsOwnTimeAtAnyDisplayTime_data();
    void logoKeepsItsOwnTimeAtAnyDisplayTime();
    void displayTimeFromTheName();
    void pauseKeepsTheRemainingTime();
    void nextReadyWhilePausedWaitsForResume();
    void errorInNextItemPreparesTheOneAfter();
    void damagedFilesAreSkippedOncePerPass_data();
    void damagedFilesAreSkippedOncePerPass();
    void changedFileIsTriedAgain_data();
    void changedFileIsTriedAgain();
    void onlyFileComesBackWhenItChanges_data();
    void onlyFileComesBackWhenItChanges();
    void folderThatCannotBeReadHasOneLineEachWay();
    void folderWithNothingToPlaySaysSoOnce_data();
    void folderWithNothingToPlaySaysSoOnce();
    void errorOfAnItemOffTheScreenKeepsTheWalk();
    void errorInCurrentItemChangesAtOnce();
    void videoEndingBeforeNextIsReadyChangesWhenReady();
    void failingRunToEndVideoDoesNotStopTheWalk();
    void videoRuleSwitchedWhileAVideoPlays_data();
    void videoRuleSwitchedWhileAVideoPlays();
    void videoEndDoesNotCutItsDisplayTime();
    void stopAndStartAgain();
    void quitDeletesTheManager();
    void relationIdReachesTheScreenSide();

private:
    QString folder(const QString &name, const QStringList &files);

    // Created anew for each run. Deleting the QTemporaryDir removes the directory with its content
    // from disk.
    QScopedPointer<QTemporaryDir> m_dir;
    QScopedPointer<JovConfig> m_config;
};

void TestJovContentManager::init()
{
    m_dir.reset(new QTemporaryDir());
    QVERIFY(m_dir->isValid());
    m_config.reset(new JovConfig());
    // The settings made through m_config count only if instance() returns this same object. An
    // object left over from an earlier test would show up here instead of as odd timing later.
    QCOMPARE(JovConfig::instance(), m_config.data());
    applyTestDefaults(m_config.data());
}

void TestJovContentManager::cleanup()
{
    // The settings go before the directory, so they do not outlive the folder their data path
    // points into.
    m_config.reset();
    m_dir.reset();
}

QString TestJovContentManager::folder(const QString &name, const QStringList &files)
{
    return makeFolder(*m_dir, name, files);
}

void TestJovContentManager::playsInNaturalOrderWithTheSettingsTime()
{
    // In plain string order a10.png comes before a2.png. The expected list below has a2.png first,
    // so it holds only if the digits are compared as numbers.
    m_config->setDataDirPath(folder(QStringLiteral("a"), { "a1.png", "a10.png", "a2.png" }));
    Harness h;
    QVERIFY(h.setUp());
    h.call(&JovContentManager::start);

    QVERIFY(h.waitShown(QStringLiteral("a2.png"), 6000));
    // The list has exactly five entries only while the second a1.png is on screen, about 400 ms,
    // after which a sixth follows. The wait catches this moment, and the fifth entry shows that
    // the walk starts over after the last file.
    QTRY_COMPARE_WITH_TIMEOUT(h.fake.shown().size(), 5, 4000);
    QCOMPARE(h.fake.shown(), (QStringList { "<logo>", "a1.png", "a2.png", "a10.png", "a1.png" }));

    // the logo stays 2000 ms; every file the configured 400 ms
    const qint64 logo = h.fake.timeOf("current", "<logo>");
    // a1.png has been current twice by now. The differences below need its first time, so timeOf()
    // is relied on to return the first matching event.
    const qint64 a1 = h.fake.timeOf("current", "a1.png");
    const qint64 a2 = h.fake.timeOf("current", "a2.png");
    const qint64 a10 = h.fake.timeOf("current", "a10.png");
    // The lower bounds lie 5 % under the nominal times, 1900 for 2000 ms and 380 for 400 ms, which
    // is the margin Qt gives its coarse timers. The upper bounds leave room for a busy machine and
    // still tell the logo's time from a file's.
    QVERIFY2(a1 - logo >= 1900 && a1 - logo < 2600, qPrintable(QString::number(a1 - logo)));
    QVERIFY2(a2 - a1 >= 380 && a2 - a1 < 900, qPrintable(QString::number(a2 - a1)));
    QVERIFY2(a10 - a2 >= 380 && a10 - a2 < 900, qPrintable(QString::number(a10 - a2)));
    QVERIFY(h.fake.states.contains(JovDefs::PlayingState_Started));
}

// One display time is below the logo's 2000 ms and one above it. If the logo took the configured
// time, the short row would give about 400 ms and miss the lower bound, and the long row would
// need 10000 ms and run into the 4000 ms wait.
void TestJovContentManager::logoKeepsItsOwnTimeAtAnyDisplayTime_data()
{
    QTest::addColumn<int>("duration");
    QTest::newRow("short") << 400;
    QTest::newRow("long") << 10000;
}

void TestJovContentManager::logoKeepsItsOwnTimeAtAnyDisplayTime()
{
    QFETCH(int, duration);
    m_config->setDuration(duration);
    m_config->setDataDirPath(folder(QStringLiteral("l"), { "a.png", "b.png" }));
    Harness h;
    QVERIFY(h.setUp());
    h.call(&JovContentManager::start);

    QVERIFY(h.waitShown(QStringLiteral("a.png"), 4000));
    const qint64 wait = h.fake.timeOf("current", "a.png") - h.fake.timeOf("current", "<logo>");
    QVERIFY2(wait >= 1900 && wait < 2600, qPrintable(QString::number(wait)));
}

void TestJovContentManager::displayTimeFromTheName()
{
    m_config->setExtractingDurationEmbeddedInName(true);
    m_config->setDataDirPath(folder(QStringLiteral("n"), { "a@t1200ms.png", "b.png", "c.png" }));
    Harness h;
    QVERIFY(h.setUp());
    h.call(&JovContentManager::start);

    QVERIFY(h.waitShown(QStringLiteral("c.png"), 8000));
    const qint64 a = h.fake.timeOf("current", "a@t1200ms.png");
    const qint64 b = h.fake.timeOf("current", "b.png");
    const qint64 c = h.fake.timeOf("current", "c.png");
    QVERIFY2(b - a >= 1180 && b - a < 1800, qPrintable(QString::number(b - a)));
    QVERIFY2(c - b >= 380 && c - b < 900, qPrintable(QString::number(c - b)));
}

void TestJovContentManager::pauseKeepsTheRemainingTime()
{
    m_config->setDuration(1000);
    m_config->setDataDirPath(folder(QStringLiteral("p"), { "a.png", "b.png" }));
    Harness h;
    QVERIFY(h.setUp());
    h.call(&JovContentManager::start);

    // The time is taken from the start event, as the pause has to come at a known point of a.png's
    // display time.
    QVERIFY(QTest::qWaitFor([&h]() { return h.fake.timeOf("start", "a.png") >= 0; }, 6000));
    const qint64 started = h.fake.timeOf("start", "a.png");
    // Waits until 300 ms after the recorded start, less what has already passed. The lower limit
    // of 0 matters when the test thread wakes late and the difference is negative.
    QTest::qWait(int(qMax<qint64>(0, started + 300 - h.fake.clock.elapsed())));
    h.call(&JovContentManager::pause);
    // The pause takes effect some time after the call, so the test waits for the reported state
    // before it looks at what the fake was told.
    QVERIFY(QTest::qWaitFor([&h]() { return h.fake.states.contains(JovDefs::PlayingState_Paused); }, 2000));
    QCOMPARE(h.fake.names("pause"), QStringList { "a.png" });
    QTest::qWait(500);
    // timeOf() gives -1 for an event that has not happened, so this says that b.png has not been
    // on screen yet.
    QCOMPARE(h.fake.timeOf("current", "b.png"), -1);

    const qint64 resumed = h.fake.clock.elapsed();
    h.call(&JovContentManager::start);
    QVERIFY(h.waitShown(QStringLiteral("b.png"), 3000));
    const qint64 after = h.fake.timeOf("current", "b.png") - resumed;
    qInfo() << "changed" << after << "ms after the resume";
    // 300 of the 1000 ms were used before the pause, so about 700 are left. A display time started
    // afresh would take 1000 ms and miss the upper bound; a clock that ran on during the 500 ms
    // pause would leave only 200 and miss the lower one.
    QVERIFY2(after >= 650 && after < 1000, qPrintable(QString::number(after)));
}

void TestJovContentManager::nextReadyWhilePausedWaitsForResume()
{
    m_config->setDuration(1000);
    m_config->setDataDirPath(folder(QStringLiteral("p"), { "a.png", "b.png" }));
    Harness h;
    // 600 ms is long enough for the pause to fall between the request for b.png and its being
    // ready.
    h.fake.createDelay.insert(QStringLiteral("b.png"), 600);
    QVERIFY(h.setUp());
    h.call(&JovContentManager::start);

    // b is asked for at 500 ms and ready at 1100 ms; the pause comes at 700 ms
    QVERIFY(QTest::qWaitFor([&h]() { return h.fake.timeOf("create", "b.png") >= 0; }, 6000));
    const qint64 asked = h.fake.timeOf("create", "b.png");
    QTest::qWait(int(qMax<qint64>(0, asked + 200 - h.fake.clock.elapsed())));
    h.call(&JovContentManager::pause);
    // b.png needs about 400 ms more when the pause comes, so it gets ready well inside this wait.
    // The two checks that follow separate the steps: it is prepared as the next item but does not
    // become current.
    QTest::qWait(1500);
    QVERIFY(h.fake.timeOf("next", "b.png") >= 0);
    QCOMPARE(h.fake.timeOf("current", "b.png"), -1);

    const qint64 resumed = h.fake.clock.elapsed();
    h.call(&JovContentManager::start);
    QVERIFY(h.waitShown(QStringLiteral("b.png"), 3000));
    const qint64 after = h.fake.timeOf("current", "b.png") - resumed;
    // The pause came about 700 ms into a display time of 1000, so some 300 ms remain. The lower
    // bound rules out a change right at the resume just because b.png is ready, the upper one a
    // full display time from the start.
    QVERIFY2(after >= 250 && after < 700, qPrintable(QString::number(after)));
}

void TestJovContentManager::errorInNextItemPreparesTheOneAfter()
{
    m_config->setDataDirPath(folder(QStringLiteral("e"), { "a.png", "b.png", "c.png" }));
    Harness h;
    h.fake.failCreate << QStringLiteral("b.png");
    QVERIFY(h.setUp());
    h.call(&JovContentManager::start);

    QVERIFY(h.waitShown(QStringLiteral("c.png"), 6000));
    QVERIFY(h.waitShown(QStringLiteral("a.png")));
    // a.png was on screen once before c.png, so its second showing is the proof that the walk went
    // past the end of the folder and began again.
    QVERIFY(QTest::qWaitFor([&h]() { return h.fake.shown().count(QStringLiteral("a.png")) == 2; }, 3000));
    QCOMPARE(h.fake.shown().mid(0, 4), (QStringList { "<logo>", "a.png", "c.png", "a.png" }));
    QVERIFY(!h.fake.errors.isEmpty());
    // Recorded messages begin with a number and a colon. The failures checked in these tests start
    // with 4, the recoveries with 2.
    QVERIFY(h.fake.errors.first().startsWith(QStringLiteral("4:An error occurred while processing the media.")));
    QVERIFY(h.fake.errors.first().contains(QStringLiteral("b.png")));
    // c keeps the time that a had left, it does not wait a whole display time more
    const qint64 a = h.fake.timeOf("current", "a.png");
    const qint64 c = h.fake.timeOf("current", "c.png");
    QVERIFY2(c - a < 900, qPrintable(QString::number(c - a)));
}

// The rows differ in where the failure meets the walk: between two files, right after the logo,
// twice in succession, and with one good file that has to follow itself.
void TestJovContentManager::damagedFilesAreSkippedOncePerPass_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("damaged");
    QTest::newRow("between two good ones") << QStringList { "a.png", "b.png", "c.png" } << QStringList { "b.png" };
    QTest::newRow("first in the folder") << QStringList { "a.png", "b.png", "c.png" } << QStringList { "a.png" };
    QTest::newRow("two in a row") << QStringList { "a.png", "b.png", "c.png", "d.png" }
                                  << QStringList { "b.png", "c.png" };
    QTest::newRow("beside a single good one") << QStringList { "a.png", "b.png" } << QStringList { "b.png" };
    // nothing plays: one blank item stays, until a good file comes
    QTest::newRow("only damaged ones") << QStringList { "a.png", "b.png" } << QStringList { "a.png", "b.png" };
}

// A file that failed is tried once and then passed over while it stays as it is.
void TestJovContentManager::damagedFilesAreSkippedOncePerPass()
{
    // The files to expect on screen are the folder's files less the damaged ones. The last row
    // leaves this list empty and takes the branch for the blank screen.
    QFETCH(QStringList, files);
    QFETCH(QStringList, damaged);
    QStringList good = files;
    for (const QString &name : damaged)
        good.removeAll(name);
    const QString path = folder(QStringLiteral("d"), files);
    m_config->setDataDirPath(path);
    Harness h;
    for (const QString &name : damaged)
        h.fake.failCreate << name;
    QVERIFY(h.setUp());
    h.call(&JovContentManager::start);

    // The good file is added only after the blank screen has appeared, so the row covers both the
    // wait with nothing to play and the way out of it.
    if (good.isEmpty()) {
        QVERIFY2(h.waitShown(QStringLiteral("<blank>"), 8000), qPrintable(h.fake.shown().join(' ')));
        // a good file that comes is found by the blank screen's next look
        writeContentFile(QDir(path).filePath(QStringLiteral("z.png")));
        good << QStringLiteral("z.png");
    }
    // passes of the folder so far: how often each good file has been on screen
    const auto passes = [&h, &good]() {
        const QStringList shown = h.fake.shown();
        // The count of the file shown least often is the number of full passes. With <logo>, a, c,
        // a, c, a on screen, a has 3 and c has 2, which makes 2 passes. An empty list would return
        // the largest int and end the wait at once; z.png, added above, prevents that in the row
        // without good files.
        int fewest = std::numeric_limits<int>::max();
        for (const QString &name : good)
            fewest = qMin(fewest, int(shown.count(name)));
        return fewest;
    };
    QVERIFY2(QTest::qWaitFor([&passes]() { return passes() >= 3; }, 15000), qPrintable(h.fake.shown().join(' ')));
    // Three passes have gone by, so a file tried again in each would have three create events and
    // three messages. One of each shows that the failure is remembered from pass to pass.
    for (const QString &name : damaged) {
        QVERIFY(!h.fake.shown().contains(name));
        QCOMPARE(h.fake.count(QStringLiteral("create"), name), 1);
        QCOMPARE(h.fake.errors.filter(name).size(), 1);
    }
    // The blank screen belongs to the row with only damaged files, once. In the other rows
    // skipping a file must not bring it up repeatedly between good ones.
    QVERIFY2(h.fake.shown().count(QStringLiteral("<blank>")) <= 1, qPrintable(h.fake.shown().join(' ')));
}

void TestJovContentManager::changedFileIsTriedAgain_data()
{
    QTest::addColumn<bool>("newSize");
    QTest::newRow("new size") << true;
    QTest::newRow("new modification time") << false;
}

void TestJovContentManager::changedFileIsTriedAgain()
{
    QFETCH(bool, newSize);
    const QString path = folder(QStringLiteral("m"), { "a.png", "b.png" });
    m_config->setDataDirPath(path);
    Harness h;
    h.fake.failCreate << QStringLiteral("b.png");
    QVERIFY(h.setUp());
    h.call(&JovContentManager::start);
    // unchanged, it is not tried again in the passes that follow
    QVERIFY(QTest::qWaitFor([&h]() { return h.fake.shown().count(QStringLiteral("a.png")) >= 3; }, 8000));
    QCOMPARE(h.fake.count(QStringLiteral("create"), QStringLiteral("b.png")), 1);

    // repaired in place
    h.fake.failCreate.clear();
    // The fake stops failing b.png before the file is touched. In the other order the change could
    // lead to a new try at once, which would fail and add a second message.
    const QString b = QDir(path).filePath(QStringLiteral("b.png"));
    if (newSize) {
        QVERIFY(writeContentFile(b, 3));
    } else {
        // ReadWrite opens the file without truncating it, so the size stays the same and the
        // modification time is the only difference. The time goes an hour back, which is far
        // beyond the resolution of any file system's time stamps and shows that an older time
        // counts as a change too.
        QFile file(b);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    QVERIFY2(h.waitShown(QStringLiteral("b.png"), 6000), qPrintable(h.fake.shown().join(' ')));
    QCOMPARE(h.fake.errors.size(), 1);
}

void TestJovContentManager::onlyFileComesBackWhenItChanges_data()
{
    QTest::addColumn<bool>("update");
    QTest::newRow("made readable again") << false;
    QTest::newRow("live update placed") << true;
}

// The only file fails and the blank screen stays; a change that leaves its size and modification
// time as they were (permissions), or a live update placed beside it, makes it due at once. The log
// has one line for the failure, one each way for the blank screen and one when the file plays again.
void TestJovContentManager::onlyFileComesBackWhenItChanges()
{
    QFETCH(bool, update);
    const QString path = folder(QStringLiteral("o"), { "a.png" });
    const QString a = QDir(path).filePath(QStringLiteral("a.png"));
    m_config->setDataDirPath(path);
    Harness h;
    h.fake.failCreate << QStringLiteral("a.png");
    QVERIFY(h.setUp());
    h.call(&JovContentManager::start);
    QVERIFY2(h.waitShown(QStringLiteral("<blank>"), 8000), qPrintable(h.fake.shown().join(' ')));
    // the blank screen looks again every second and leaves the file alone
    const qint64 blankAt = h.fake.timeOf(QStringLiteral("current"), QStringLiteral("<blank>"));
    // 2500 ms covers two of the looks made every second. A single create event after that shows
    // that looking at the folder does not amount to trying the file again.
    QVERIFY(QTest::qWaitFor([&h, blankAt]() { return h.fake.clock.elapsed() - blankAt > 2500; }, 4000));
    QCOMPARE(h.fake.count(QStringLiteral("create"), QStringLiteral("a.png")), 1);

    // Comes before the change on disk, since the next look may try the file at once and must find
    // it playable.
    h.fake.failCreate.clear();
    if (update) {
        // The update is a separate file named a.png._qxu. a.png itself keeps its content, size and
        // time, so the change can only be noticed by way of the file next to it.
        QVERIFY(TestSupport::writeFile(a + QStringLiteral("._qxu"), QByteArrayLiteral("new")));
    } else {
        QVERIFY(QFile::setPermissions(a, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }
    // a written update is let settle for a few seconds first
    QVERIFY2(h.waitShown(QStringLiteral("a.png"), update ? 7000 : 2500), qPrintable(h.fake.shown().join(' ')));
    // One create event is the failed try at the beginning, the other the successful one after the
    // change.
    QCOMPARE(h.fake.count(QStringLiteral("create"), QStringLiteral("a.png")), 2);
    // The messages about the recovery may arrive after a.png is already on screen, so the test
    // waits for the fourth. The exact comparison that follows then catches one too many.
    QVERIFY(QTest::qWaitFor([&h]() { return h.fake.errors.size() >= 4; }, 3000));
    QCOMPARE(h.fake.errors.size(), 4);
    QVERIFY(h.fake.errors.at(0).contains(QDir::toNativeSeparators(a) + QStringLiteral(") cannot be made")));
    QVERIFY(h.fake.errors.at(1).startsWith(QStringLiteral("4:Nothing in the content folder can be played")));
    // recoveries are information
    QCOMPARE(h.fake.errors.at(2), QStringLiteral("2:The media file plays again: ") + QDir::toNativeSeparators(a));
    QVERIFY(h.fake.errors.at(3).startsWith(QStringLiteral("2:The content folder plays again: ")));
}

// A folder that goes away: one line when that starts, one when it comes back, and no try of its
// files in between.
void TestJovContentManager::folderThatCannotBeReadHasOneLineEachWay()
{
    const QString path = folder(QStringLiteral("g"), { "a.png", "b.png" });
    m_config->setDataDirPath(path);
    Harness h;
    QVERIFY(h.setUp());
    h.call(&JovContentManager::start);
    // b.png is the second file, so both files have played and failures from the first try are
    // ruled out before the folder goes away.
    QVERIFY(h.waitShown(QStringLiteral("b.png"), 6000));

    const QString away = m_dir->filePath(QStringLiteral("away"));
    // Renaming inside the same temporary directory makes the path vanish in one step and keeps the
    // files' sizes and times, so they come back unchanged when the name is restored.
    QVERIFY(QDir().rename(path, away));
    const int createsBefore = h.fake.names(QStringLiteral("create")).size();
    QVERIFY2(h.waitShown(QStringLiteral("<blank>"), 6000), qPrintable(h.fake.shown().join(' ')));
    // the blank screen looks again for a while: nothing is made and nothing more is written
    const qint64 blankAt = h.fake.timeOf(QStringLiteral("current"), QStringLiteral("<blank>"));
    QVERIFY(QTest::qWaitFor([&h, blankAt]() { return h.fake.clock.elapsed() - blankAt > 3000; }, 5000));
    // Creates from before the disappearance are cut off. What is left may include the blank item,
    // so only the names of the two files are looked for.
    const QStringList made = h.fake.names(QStringLiteral("create")).mid(createsBefore);
    QVERIFY2(!made.contains(QStringLiteral("a.png")) && !made.contains(QStringLiteral("b.png")), qPrintable(made.join(' ')));
    QCOMPARE(h.fake.errors.size(), 1);
    QVERIFY(h.fake.errors.first().startsWith(QStringLiteral("4:The content folder does not exist; ")));
    QVERIFY(h.fake.errors.first().endsWith(QDir::toNativeSeparators(path)));

    QVERIFY(QDir().rename(away, path));
    // a.png was on screen before the folder went away, so its presence in the list proves nothing.
    // The count has to rise above this value.
    const int shownBefore = h.fake.shown().count(QStringLiteral("a.png"));
    QVERIFY(QTest::qWaitFor([&h, shownBefore]() { return h.fake.shown().count(QStringLiteral("a.png")) > shownBefore; }, 6000));
    QCOMPARE(h.fake.errors.size(), 2);
    QVERIFY(h.fake.errors.last().startsWith(QStringLiteral("2:The content folder can be read again: ")));
}

// Both rows expect the same message: for the manager a folder full of files it does not play is no
// different from an empty one.
void TestJovContentManager::folderWithNothingToPlaySaysSoOnce_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::newRow("empty") << QStringList();
    QTest::newRow("nothing it plays") << QStringList { "a.webp", "b.tiff", "c.txt", "d.flv" };
}

// A folder with nothing to play gives a blank screen and one line saying so, however long it
// stays; a picture that comes plays, with one line saying the folder plays again.
void TestJovContentManager::folderWithNothingToPlaySaysSoOnce()
{
    QFETCH(QStringList, files);
    const QString path = folder(QStringLiteral("e"), files);
    m_config->setDataDirPath(path);
    Harness h;
    QVERIFY(h.setUp());
    h.call(&JovContentManager::start);
    QVERIFY2(h.waitShown(QStringLiteral("<blank>"), 8000), qPrintable(h.fake.shown().join(' ')));
    // the blank screen looks again every second
    const qint64 blankAt = h.fake.timeOf(QStringLiteral("current"), QStringLiteral("<blank>"));
    // 3500 ms spans three looks at the folder, so a message written at each look would raise the
    // count above 1.
    QVERIFY(QTest::qWaitFor([&h, blankAt]() { return h.fake.clock.elapsed() - blankAt > 3500; }, 5000));
    QCOMPARE(h.fake.errors.size(), 1);
    QCOMPARE(h.fake.errors.first(),
        QStringLiteral("4:Nothing in the content folder can be played; the screen stays blank: ") + QDir::toNativeSeparators(path));

    QVERIFY(writeContentFile(QDir(path).filePath(QStringLiteral("z.png"))));
    QVERIFY2(h.waitShown(QStringLiteral("z.png"), 6000), qPrintable(h.fake.shown().join(' ')));
    // The message that the folder plays again can come a little after the picture is on screen,
    // hence the repeated comparison instead of a single one.
    QTRY_COMPARE(h.fake.errors.size(), 2);
    QVERIFY(h.fake.errors.last().startsWith(QStringLiteral("2:The content folder plays again: ")));
}

void TestJovContentManager::errorOfAnItemOffTheScreenKeepsTheWalk()
{
    m_config->setDataDirPath(folder(QStringLiteral("p"), { "a.png", "b.png", "c.png" }));
    Harness h;
    QVERIFY(h.setUp());
    h.call(&JovContentManager::start);
    // With b.png on screen, a.png is the previous item, which is what the error sent next claims.
    QVERIFY(h.waitShown(QStringLiteral("b.png"), 6000));
    // a, now below b, fails as it is let go of
    emit h.fake.mediaItemErrorOccured(
        h.fake.nodes.value(QStringLiteral("a.png")), JovDefs::MediaContainer_Previous, QString());
    QVERIFY(h.waitShown(QStringLiteral("c.png")));
    QVERIFY(QTest::qWaitFor([&h]() { return h.fake.shown().size() >= 5; }, 3000));
    // The order is the one expected without the error. Had the error been taken for one in the
    // current or next item, a file would have been cut short or passed over.
    QCOMPARE(h.fake.shown().mid(0, 5), (QStringList { "<logo>", "a.png", "b.png", "c.png", "a.png" }));
    // nothing on screen is made again
    QCOMPARE(h.fake.names(QStringLiteral("create")).mid(0, 5), h.fake.shown().mid(0, 5));
    // The failure still leaves its message, although it changes nothing on the screen.
    QCOMPARE(h.fake.errors.size(), 1);
}

void TestJovContentManager::errorInCurrentItemChangesAtOnce()
{
    // The long display time separates the two ways to b.png. The regular change would come about
    // 1500 ms after the failure, which is past the 1000 ms that the test waits for it.
    m_config->setDuration(3000);
    m_config->setDataDirPath(folder(QStringLiteral("e"), { "a.png", "b.png" }));
    Harness h;
    QVERIFY(h.setUp());
    h.call(&JovContentManager::start);
    QVERIFY(h.waitShown(QStringLiteral("a.png"), 6000));
    // b is ready 1500 ms into a; a fails then: b follows at once instead of at 3000 ms
    QVERIFY(QTest::qWaitFor([&h]() { return h.fake.timeOf("next", "b.png") >= 0; }, 3000));
    const qint64 failed = h.fake.clock.elapsed();
    emit h.fake.mediaItemErrorOccured(
        h.fake.nodes.value(QStringLiteral("a.png")), JovDefs::MediaContainer_Current, QString());
    QVERIFY(h.waitShown(QStringLiteral("b.png"), 1000));
    QVERIFY(h.fake.timeOf("current", "b.png") - failed < 500);
}

void TestJovContentManager::videoEndingBeforeNextIsReadyChangesWhenReady()
{
    m_config->setVideoUseOwnDuration(true);
    m_config->setDataDirPath(folder(QStringLiteral("v"), { "a.mp4", "b.png" }));
    Harness h;
    // The video ends at 100 ms, while b.png takes 600 ms to make. The end finds nothing to change
    // to and has to be kept until b.png is ready.
    h.fake.endAfter.insert(QStringLiteral("a.mp4"), 100);
    h.fake.createDelay.insert(QStringLiteral("b.png"), 600);
    QVERIFY(h.setUp());
    h.call(&JovContentManager::start);

    QVERIFY(h.waitShown(QStringLiteral("b.png"), 8000));
    const qint64 started = h.fake.timeOf("start", "a.mp4");
    const qint64 changed = h.fake.timeOf("current", "b.png");
    // The lower bound follows from the 600 ms that b.png needs, the upper one from changing as
    // soon as it is ready. That <empty> never shows up means the video's last picture stays in
    // between.
    QVERIFY2(changed - started >= 550 && changed - started < 1000, qPrintable(QString::number(changed - started)));
    QVERIFY(!h.fake.shown().contains(QStringLiteral("<empty>")));
}

void TestJovContentManager::failingRunToEndVideoDoesNotStopTheWalk()
{
    m_config->setVideoUseOwnDuration(true);
    m_config->setDataDirPath(folder(QStringLiteral("v"), { "a.mp4", "b.png" }));
    Harness h;
    h.fake.failWhenCurrent << QStringLiteral("a.mp4");
    QVERIFY(h.setUp());
    h.call(&JovContentManager::start);

    // no end is ever reported for the failed video: the error itself moves on
    QVERIFY(h.waitShown(QStringLiteral("b.png"), 6000));
    const qint64 started = h.fake.timeOf("start", "a.mp4");
    const qint64 changed = h.fake.timeOf("current", "b.png");
    // The regular ways to leave a video are its end or its display time, and here the end decides
    // and never comes. A change within 500 ms can only follow from the error.
    QVERIFY2(changed - started < 500, qPrintable(QString::number(changed - started)));
    QCOMPARE(h.fake.errors.size(), 1);
}

void TestJovContentManager::videoRuleSwitchedWhileAVideoPlays_data()
{
    QTest::addColumn<bool>("runsToEnd"); // the rule it is switched to
    QTest::newRow("switched on") << true;
    QTest::newRow("switched off") << false;
}

// The screen side reports every video's end; the rule in force decides: switched on while the video
// plays, the change waits for its end; switched off, its display time decides at once.
void TestJovContentManager::videoRuleSwitchedWhileAVideoPlays()
{
    QFETCH(bool, runsToEnd);
    m_config->setDuration(800);
    // Playback begins under the opposite rule, so the switch below is a real change in both rows.
    m_config->setVideoUseOwnDuration(!runsToEnd);
    m_config->setDataDirPath(folder(QStringLiteral("r"), { "a.mp4", "b.png" }));
    Harness h;
    h.fake.endAfter.insert(QStringLiteral("a.mp4"), 3000);
    QVERIFY(h.setUp());
    h.call(&JovContentManager::start);
    QVERIFY(QTest::qWaitFor([&h]() { return h.fake.timeOf("start", "a.mp4") >= 0; }, 8000));
    const qint64 started = h.fake.timeOf("start", "a.mp4");
    // 300 ms is before the display time of 800 and before the end at 3000, so neither rule has led
    // to a change when the switch is made.
    QVERIFY(QTest::qWaitFor([&h, started]() { return h.fake.clock.elapsed() >= started + 300; }, 1000));
    m_config->setVideoUseOwnDuration(runsToEnd);

    QVERIFY2(h.waitShown(QStringLiteral("b.png"), 6000), qPrintable(h.fake.shown().join(' ')));
    const qint64 shown = h.fake.timeOf("current", "b.png") - started;
    // Switched on, the 800 ms pass without effect and b.png follows at about 3000. Switched off,
    // b.png follows at about 800 and the later end no longer matters. The two windows do not
    // overlap, so each row fails under the wrong rule.
    if (runsToEnd)
        // at its end, which the fake's coarse timer may bring 5 % early
        QVERIFY2(shown >= 2800 && shown < 3600, qPrintable(QString::number(shown)));
    else
        QVERIFY2(shown >= 750 && shown < 1400, qPrintable(QString::number(shown)));
    // and the walk goes on
    QVERIFY(QTest::qWaitFor([&h]() { return h.fake.shown().count(QStringLiteral("a.mp4")) >= 2; }, 8000));
}

// A video whose display time decides keeps its last picture until then, however early it ends.
void TestJovContentManager::videoEndDoesNotCutItsDisplayTime()
{
    // The rule for videos is not set here, so the test builds on the defaults leaving the display
    // time in charge.
    m_config->setDuration(1500);
    m_config->setDataDirPath(folder(QStringLiteral("t"), { "a.mp4", "b.png" }));
    Harness h;
    h.fake.endAfter.insert(QStringLiteral("a.mp4"), 100);
    QVERIFY(h.setUp());
    h.call(&JovContentManager::start);
    QVERIFY(h.waitShown(QStringLiteral("b.png"), 10000));
    const qint64 shown = h.fake.timeOf("current", "b.png") - h.fake.timeOf("start", "a.mp4");
    // The end comes at 100 ms and the change is due at 1500. Following the end would put b.png on
    // screen long before the lower bound.
    QVERIFY2(shown >= 1450 && shown < 2100, qPrintable(QString::number(shown)));
}

void TestJovContentManager::stopAndStartAgain()
{
    m_config->setDataDirPath(folder(QStringLiteral("s"), { "a.png", "b.png" }));
    Harness h;
    QVERIFY(h.setUp());
    // The spy has to be connected before stop is called, as it does not see signals sent earlier.
    QSignalSpy stopped(h.manager.data(), &JovContentManager::stopped);
    h.call(&JovContentManager::start);
    QVERIFY(h.waitShown(QStringLiteral("a.png"), 6000));

    h.call(&JovContentManager::stop);
    QTRY_COMPARE_WITH_TIMEOUT(stopped.count(), 1, 2000);
    QTRY_COMPARE_WITH_TIMEOUT(h.fake.names("stop"), QStringList { "a.png" }, 2000);
    // Counted after the stop, so the difference checked at the end comes from the second start
    // alone.
    const int creates = h.fake.count("create", "a.png");
    // 800 ms is twice the display time, so a timer still running after the stop would have brought
    // b.png on screen by now.
    QTest::qWait(800);
    QVERIFY(!h.fake.shown().contains(QStringLiteral("b.png")));

    h.call(&JovContentManager::start);
    QVERIFY(h.waitShown(QStringLiteral("b.png"), 3000));
    // The second start makes a.png exactly once more: its earlier item was let go of with the stop
    // and is not used again.
    QCOMPARE(h.fake.count("create", "a.png"), creates + 1);
}

void TestJovContentManager::quitDeletesTheManager()
{
    m_config->setDataDirPath(folder(QStringLiteral("q"), { "a.png" }));
    Harness h;
    QVERIFY(h.setUp());
    h.call(&JovContentManager::start);
    QVERIFY(h.waitShown(QStringLiteral("a.png"), 6000));
    h.call(&JovContentManager::quit);
    // The thread has to be finished before the pointer is read. Otherwise the manager could still
    // be in the middle of its deletion on the other thread.
    QVERIFY(h.thread.wait(3000));
    QVERIFY(h.manager.isNull());
}

void TestJovContentManager::relationIdReachesTheScreenSide()
{
    const QString a = folder(QStringLiteral("r"), { "a.png", "b.png" });
    m_config->setDataDirPath(a);
    Harness h;
    QVERIFY(h.setUp());
    h.call(&JovContentManager::start);
    QVERIFY(h.waitShown(QStringLiteral("b.png"), 6000));
    QStringList ids;
    for (const FakeScreen::Event &event : h.fake.events) {
        if (event.what == QLatin1String("create"))
            ids << event.name + QLatin1Char('=') + event.relationId;
    }
    // The logo and the first file share id 1, and the second file has id 2. The list is cut to
    // three because the item after b.png may already have been asked for.
    QCOMPARE(ids.mid(0, 3), (QStringList { "<logo>=1", "a.png=1", "b.png=2" }));
}

// Supplies main() with an application object and its event loop. The moc file is included below it
// because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(TestJovContentManager)
#include "tst_jovcontentmanager.moc"
