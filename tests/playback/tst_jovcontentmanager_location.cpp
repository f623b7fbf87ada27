/*
 * Checks how playback follows changes of the data folder setting, of the schedule switch and of
 * the scheduler's announced entry, judged by the pictures the fake screen side is asked to create.
 * Each test works on a live JovConfig and, where it needs folders, on ones below a fresh temporary
 * directory. The playback tests start the manager through a Harness, wait for the first picture
 * and only then change a setting, so that a later create can be traced to that change.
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

using Pyra::JovConfig;
using Pyra::JovContentManager;
using Pyra::JovMediaInfo;
using NodePtr = QSharedPointer<JovMediaInfo>;
namespace JovDefs = Pyra::JovDefs;

namespace {

// The scheduler's announcement of a slot playing the folder, as the screen side relays it.
void announce(Harness &h, const QString &folder)
{
    Nerot::ZibDataInfo::TimeInfo entry;
    entry.url = folder;
    entry.name = QStringLiteral("slot");
    // Queued, so the slot runs later in the manager's own thread and callers have to wait for the
    // effect. The slot is looked up by name at run time: a renamed slot would show only as a
    // picture that fails to appear.
    QMetaObject::invokeMethod(h.manager.data(), "onCurrentScheduleTimeInfoChanged", Qt::QueuedConnection,
        Q_ARG(Nerot::ZibDataInfo::TimeInfo, entry));
}

} // namespace

class TestJovContentManagerLocation : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs init and cleanup around each test function and around each data row, so
    // isSameDirectory gets a new directory for every row.
    void init();
    void cleanup();

    void locationChangeWhilePausedWaitsForStart();
    void sameFolderWrittenDifferentlyIsNoChange();
    void isSameDirectory_data();
    void isSameDirectory();
    void emptyDataFolderIsBlankNotTheWorkingFolder();
    void scheduleEntriesReplaceTheRoot();
    void switchingTheScheduleOnPlaysTheSchedulersEntry();
    void missingSettingsRecordIsCritical();

private:
    QString folder(const QString &name, const QStringList &files);
    bool startWithMissingSchedule(Harness &h, bool usingSchedule);

    // Declared ahead of m_config so that it is destroyed after it, the same order cleanup() uses.
    QScopedPointer<QTemporaryDir> m_dir;
    QScopedPointer<JovConfig> m_config;
};

void TestJovContentManagerLocation::init()
{
    m_dir.reset(new QTemporaryDir());
    QVERIFY(m_dir->isValid());
    m_config.reset(new JovConfig());
    // The tests change settings through m_config, which reaches the manager only if this object is
    // the one instance() returns.
    QCOMPARE(JovConfig::instance(), m_config.data());
    applyTestDefaults(m_config.data());
}

void TestJovContentManagerLocation::cleanup()
{
    // The settings go before the folder they point into. After missingSettingsRecordIsCritical the
    // pointer is already empty, and resetting it again does nothing.
    m_config.reset();
    m_dir.reset();
}

// Names such as "a" and "b" can be used again in each test, as the directory below them is new
// each time.
QString TestJovContentManagerLocation::folder(const QString &name, const QStringList &files)
{
    return makeFolder(*m_dir, name, files);
}

// Data folder "a" with the schedule file missing and the data folder as its fallback: "a.png" plays.
bool TestJovContentManagerLocation::startWithMissingSchedule(Harness &h, bool usingSchedule)
{
    m_config->setDataDirPath(folder(QStringLiteral("a"), { "a.png" }));
    m_config->setSchedulePath(m_dir->filePath(QStringLiteral("missing.qxscd")));
    m_config->setUseDefaultPathIfEmptySchedule(true);
    m_config->setUsingSchedule(usingSchedule);
    // QVERIFY expands to a plain return and cannot be used in a function that returns bool, so
    // failures are handed back for the caller to verify.
    if (!h.setUp())
        return false;
    h.call(&JovContentManager::start);
    return h.waitShown(QStringLiteral("a.png"), 6000);
}

// Two folder changes made during a pause have to stay without effect until start, and then only
// the last one counts: "c" plays and "b" is skipped.
void TestJovContentManagerLocation::locationChangeWhilePausedWaitsForStart()
{
    m_config->setDuration(600);
    m_config->setDataDirPath(folder(QStringLiteral("a"), { "a.png", "a2.png" }));
    const QString b = folder(QStringLiteral("b"), { "b.png" });
    const QString c = folder(QStringLiteral("c"), { "c.png" });
    Harness h;
    QVERIFY(h.setUp());
    h.call(&JovContentManager::start);
    QVERIFY(h.waitShown(QStringLiteral("a.png"), 6000));

    h.call(&JovContentManager::pause);
    // Waits until the pause has been reported, so that the changes below surely fall into it and
    // do not race with the queued call.
    QVERIFY(QTest::qWaitFor([&h]() { return h.fake.states.contains(JovDefs::PlayingState_Paused); }, 2000));
    m_config->setDataDirPath(b);
    m_config->setDataDirPath(c);
    // Longer than the duration of 600, so a picture change that the pause failed to hold back
    // would have come by now.
    QTest::qWait(800);
    QCOMPARE(h.fake.count("create", "b.png"), 0);
    QCOMPARE(h.fake.count("create", "c.png"), 0);

    // Taken before start is called, so the time measured includes the call itself. The create of
    // "c.png" has to come at least 480 later, four fifths of the duration of 600; one made right
    // on resuming would fail.
    const qint64 resumed = h.fake.clock.elapsed();
    h.call(&JovContentManager::start);
    QVERIFY(h.waitShown(QStringLiteral("c.png"), 3000));
    const qint64 created = h.fake.timeOf("create", "c.png") - resumed;
    QVERIFY2(created >= 480, qPrintable(QString::number(created)));
    QVERIFY(h.fake.hasImmediateCreate());
    QCOMPARE(h.fake.count("create", "b.png"), 0);
}

// Both spellings lead back to the same folder: "a/" differs by its separator and "a/../a" by a
// detour. Taking either for a new folder would bring an immediate create, which is looked for over
// the whole run, the start included.
void TestJovContentManagerLocation::sameFolderWrittenDifferentlyIsNoChange()
{
    const QString a = folder(QStringLiteral("a"), { "a.png", "a2.png" });
    m_config->setDataDirPath(a);
    Harness h;
    QVERIFY(h.setUp());
    h.call(&JovContentManager::start);
    QVERIFY(h.waitShown(QStringLiteral("a.png"), 6000));

    m_config->setDataDirPath(a + QLatin1Char('/'));
    m_config->setDataDirPath(a + QStringLiteral("/../a"));
    QTest::qWait(900);
    QVERIFY(!h.fake.hasImmediateCreate());
}

void TestJovContentManagerLocation::isSameDirectory_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("trailing separator") << "dir/" << "dir" << true;
    QTest::newRow("dot segments") << "dir/../dir/." << "dir" << true;
    QTest::newRow("link to it") << "link" << "dir" << true;
    QTest::newRow("other folder") << "other" << "dir" << false;
    // Nothing on disk can be compared here, yet two spellings of one missing path still have to
    // count as the same folder.
    QTest::newRow("neither exists") << "gone/" << "gone" << true;
    QTest::newRow("one missing") << "gone" << "dir" << false;
    // Holds on a file system that tells upper from lower case, where "Dir" does not exist beside
    // "dir".
    QTest::newRow("case differs") << "Dir" << "dir" << false;
}

void TestJovContentManagerLocation::isSameDirectory()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("dir")));
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("other")));
    // The "link to it" row needs a real symbolic link, which QFile::link makes on Unix.
    QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("dir")), m_dir->filePath(QStringLiteral("link"))));
    QCOMPARE(JovContentManager::isSameDirectory(m_dir->filePath(a), m_dir->filePath(b)), same);
}

void TestJovContentManagerLocation::emptyDataFolderIsBlankNotTheWorkingFolder()
{
    // Qt takes an empty path for the current directory. The working folder therefore holds a
    // picture, and "w.png" would play if the empty setting were passed on unchecked.
    const QString work = folder(QStringLiteral("work"), { "w.png" });
    const QString saved = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work));
    m_config->setDataDirPath(QString());
    Harness h;
    QVERIFY(h.setUp());
    h.call(&JovContentManager::start);

    QVERIFY(h.waitShown(QStringLiteral("<blank>"), 3000));
    QTRY_VERIFY_WITH_TIMEOUT(h.fake.states.contains(JovDefs::PlayingState_Started), 2000);
    QTest::qWait(600);
    // The working directory belongs to the whole process, so it is put back before the temporary
    // directory goes and before other tests run.
    QVERIFY(QDir::setCurrent(saved));
    QCOMPARE(h.fake.count("create", "w.png"), 0);

    // a folder set later plays at once
    m_config->setDataDirPath(folder(QStringLiteral("later"), { "l.png" }));
    QVERIFY(h.waitShown(QStringLiteral("l.png"), 3000));
}

// The root moves from "a", the fallback, to "b" by announcement and to "c" once the schedule is
// off. The change to "c" is made while it has no effect, so the last step also shows that the
// setting was kept.
void TestJovContentManagerLocation::scheduleEntriesReplaceTheRoot()
{
    const QString b = folder(QStringLiteral("b"), { "b.png" });
    Harness h;
    // no entry applies: the data folder plays
    QVERIFY(startWithMissingSchedule(h, true));

    announce(h, b);
    QVERIFY(h.waitShown(QStringLiteral("b.png"), 3000));

    // the data folder setting has no effect while the schedule is in use
    m_config->setDataDirPath(folder(QStringLiteral("c"), { "c.png" }));
    QTest::qWait(700);
    QCOMPARE(h.fake.count("create", "c.png"), 0);

    // switching the schedule off plays the data folder
    m_config->setUsingSchedule(false);
    QVERIFY(h.waitShown(QStringLiteral("c.png"), 3000));
}

// The scheduler keeps its last entry in force while the file is gone, where a look-up of our own finds
// nothing: switching the schedule on plays the scheduler's entry, also one announced while it was off.
void TestJovContentManagerLocation::switchingTheScheduleOnPlaysTheSchedulersEntry()
{
    const QString b = folder(QStringLiteral("b"), { "b.png" });
    Harness h;
    QVERIFY(startWithMissingSchedule(h, false));

    // With the schedule off the entry must not play, but it has to be remembered: no second
    // announcement follows before the switch below.
    announce(h, b);
    QTest::qWait(700);
    QCOMPARE(h.fake.count("create", "b.png"), 0);

    m_config->setUsingSchedule(true);
    QVERIFY(h.waitShown(QStringLiteral("b.png"), 3000));
}

void TestJovContentManagerLocation::missingSettingsRecordIsCritical()
{
    // The record has to be gone before the Harness is built, so that the manager finds none at any
    // point of its life.
    m_config.reset();
    QVERIFY(!JovConfig::instance());
    Harness h;
    QSignalSpy errors(h.manager.data(), &JovContentManager::errorOccured);
    // The thread is started directly, without setUp(), and the error is expected from that alone,
    // before start is called.
    h.thread.start();
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, 3000);
    // The text is compared letter by letter, so rewording it in the manager means changing it here
    // too.
    QCOMPARE(errors.first().at(0).toString(), QStringLiteral("The configuration dose not exist at Content Manager."));
    QCOMPARE(errors.first().at(1).value<Pyra::JovCommon::ErrorCode>(), Pyra::JovCommon::ErrorCode_Critical);
    // After the critical error start has to do nothing: no picture is created and no playing state
    // is reported.
    h.call(&JovContentManager::start);
    QTest::qWait(300);
    QVERIFY(h.fake.events.isEmpty());
    QVERIFY(h.fake.states.isEmpty());
}

QTEST_MAIN(TestJovContentManagerLocation)
#include "tst_jovcontentmanager_location.moc"
