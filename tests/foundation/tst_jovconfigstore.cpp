/*
 * Tests how a JovConfig record and its row in the SQLite table AppConfig_TBL stay in step. init()
 * points JovDatabase at one file in a temporary folder and deletes it before a test runs;
 * prepareRecord() then aims a record at the same folder. From there the tests load and save
 * through records, or change the row or the file behind a record's back, and compare what the
 * record holds with what row() and group() read from the table. Several records in one process
 * stand for several windows or processes sharing the file.
 */
#include "SignalRecorder.h"
#include "JovConfig.h"
#include "JovDatabase.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using Pyra::JovConfig;
using Pyra::JovDatabase;

namespace {


// Reads past the records, so a test sees what was stored and not what a record holds. When found
// stays false the map is empty, which the tests take as proof that no row was made.
QVariantMap row(const QString &id)
{
    QSqlDatabase db = JovDatabase::getDatabase();
    bool found = false;
    const QVariantMap result = JovDatabase::loadAndGetParamsFromDataBase(db, id, nullptr, &found);
    db.close();
    return found ? result : QVariantMap();
}

// A column such as Content holds a JSON object. Text that does not parse gives an empty object,
// from which toInt() makes 0 and toBool() false, so a check for 7000 or true cannot pass on a
// missing column.
QJsonObject group(const QVariantMap &row, const QString &name)
{
    return QJsonDocument::fromJson(row.value(name).toByteArray()).object();
}

// The keys of values are the placeholders with their colon, such as ":Id". The result tells
// whether the statement ran, not whether it matched a row.
bool execute(const QString &sql, const QVariantMap &values = {})
{
    QSqlDatabase db = JovDatabase::getDatabase();
    bool done = false;
    {
        // The query lives in this block so that its statement is gone before the connection is
        // closed.
        QSqlQuery query(db);
        done = query.prepare(sql);
        // A failed prepare() skips both the binding and exec().
        for (auto it = values.constBegin(); done && it != values.constEnd(); ++it)
            query.bindValue(it.key(), it.value());
        done = done && query.exec();
    }
    db.close();
    return done;
}

// A sub window's row as the main window's window manager makes it before the window first starts.
bool addSubRow(const QString &id, const QString &name = QStringLiteral("New Sub Window"))
{
    QSqlDatabase db = JovDatabase::getDatabase();
    // ConfigType 1 marks a sub window, where the main row has 0, and ReferMainSettings 1 lets it
    // take the shared groups from the main row. Windows and Content are not filled here, so a
    // record loading this row finds no values of its own for them.
    const bool added = JovDatabase::insertValueToDataBase(
        { { QStringLiteral("Id"), id }, { QStringLiteral("Name"), name }, { QStringLiteral("Enabled"), 1 },
            { QStringLiteral("ConfigType"), 1 }, { QStringLiteral("ReferMainSettings"), 1 },
            { QStringLiteral("UpdateTime"), JovDatabase::getCurrentDateTimeString() } },
        db);
    db.close();
    return added;
}

} // namespace

// Qt Test runs the slots in the order declared here, with init() before each one and, where a slot
// has a _data twin, before each data row. No test can build on the database of the one before it.
class tst_JovConfigStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void migratesLegacyFileOnce();
    void firstStartWithoutAnything();
    void subWindowFirstStartWithoutAnything();
    void subWindowFirstLoad();
    void sharedGroupsFollowTheMainRow();
    void unchangedFileReloadsNothing();
    void unchangedFileSkipsTheRead();
    void writesWithinOneTickAreSeen_data();
    void writesWithinOneTickAreSeen();
    void unchangedMainRowIsNotAppliedAgain();
    void failedReadDoesNotStopLaterReloads();
    void saveRecreatesVanishedDatabase();
    void versionRule_data();
    void versionRule();
    void reloadLatorTwice();
    void reloadAnnouncesEveryChange();
    void partialWrites();
    void versionCompare_data();
    void versionCompare();

private:
    void prepareRecord(JovConfig &config, const QString &id = QString());
    // Must be the same path that a record derives from its folder, or the helpers would look into
    // another file than the records; partialWrites() compares the two.
    QString dbPath() const { return m_dir.filePath(QStringLiteral("AppConfig.db")); }

    QTemporaryDir m_dir;
};

void tst_JovConfigStore::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void tst_JovConfigStore::init()
{
    JovDatabase::setDatabaseFile(dbPath());
    // The connection is closed before the file goes: an open handle can block the removal on
    // Windows, and on Unix the connection would keep working on the deleted file.
    JovDatabase::getDatabase().close();
    QFile::remove(dbPath());
    // A legacy file left by an earlier test would be migrated by the next first load, giving for
    // example a duration of 7000 where 10000 is expected.
    QFile::remove(m_dir.filePath(QStringLiteral("App.config")));
    QDir(m_dir.filePath(QStringLiteral("configurations"))).removeRecursively();
}

// With an empty id the record is left to find the main row itself: load() then gives it
// WID000000001. A sub window has to name its id before load().
void tst_JovConfigStore::prepareRecord(JovConfig &config, const QString &id)
{
    config.setDirPath(m_dir.path());
    config.setId(id);
}

void tst_JovConfigStore::migratesLegacyFileOnce()
{
    // The Content section ends up as a JSON group in the column of that name, while Name from the
    // Windows section gets a column of its own.
    QVERIFY(TestSupport::writeFile(
        m_dir.filePath(QStringLiteral("App.config")), "[Content]\nDuration=7000\n[Windows]\nName=Lobby\n"));
    {
        JovConfig config;
        prepareRecord(config);
        // The record starts without an id, so load() has to set one and announce it exactly once.
        QSignalSpy ids(&config, &JovConfig::idChanged);
        QVERIFY(config.load());
        QCOMPARE(config.duration(), 7000);
        QCOMPARE(config.id(), QStringLiteral("WID000000001"));
        QCOMPARE(ids.count(), 1);
    }
    const QVariantMap main = row(QStringLiteral("WID000000001"));
    QCOMPARE(group(main, QStringLiteral("Content")).value(QStringLiteral("Duration")).toInt(), 7000);
    QCOMPARE(main.value(QStringLiteral("Name")).toString(), QStringLiteral("Lobby"));
    QCOMPARE(main.value(QStringLiteral("ConfigType")).toInt(), 0);
    // The legacy file names no version; the migrated row gets one all the same, and versionRule()
    // shows what a reload makes of it.
    QCOMPARE(main.value(QStringLiteral("Version")).toString(), QStringLiteral("3.0.0.0"));

    // the legacy file is read only while there is no database
    QVERIFY(
        TestSupport::writeFile(m_dir.filePath(QStringLiteral("App.config")), "[Content]\nDuration=9000\n"));
    JovConfig again;
    prepareRecord(again);
    QVERIFY(again.load());
    QCOMPARE(again.duration(), 7000);
    // The record could hold 7000 while the row had been rewritten with 9000, so the row is checked
    // as well.
    QCOMPARE(group(row(QStringLiteral("WID000000001")), QStringLiteral("Content"))
                 .value(QStringLiteral("Duration"))
                 .toInt(),
        7000);
}

void tst_JovConfigStore::firstStartWithoutAnything()
{
    JovConfig config;
    prepareRecord(config);
    QVERIFY(config.load());
    QCOMPARE(config.id(), QStringLiteral("WID000000001"));
    QCOMPARE(config.duration(), 10000); // the legacy reader's default
    QCOMPARE(config.version(), QStringLiteral("3.0.0.0"));
    QVERIFY(!config.autoStart());
    // The defaults must have been stored, not only put into the record.
    QVERIFY(!row(QStringLiteral("WID000000001")).isEmpty());
}

// Without any database even a sub window may start: it gets a row of its own with ConfigType 1,
// and no main row is made along the way. Once a database exists the rule is stricter, as
// subWindowFirstLoad() shows.
void tst_JovConfigStore::subWindowFirstStartWithoutAnything()
{
    JovConfig sub;
    prepareRecord(sub, QStringLiteral("WID000000011"));
    QVERIFY(sub.load());
    QCOMPARE(sub.id(), QStringLiteral("WID000000011"));
    QCOMPARE(row(QStringLiteral("WID000000011")).value(QStringLiteral("ConfigType")).toInt(), 1);
    QVERIFY(row(QStringLiteral("WID000000001")).isEmpty());
}

void tst_JovConfigStore::subWindowFirstLoad()
{
    JovConfig main;
    prepareRecord(main);
    QVERIFY(main.load());

    // A name other than the helper's default, so the check below passes only if this row was read.
    QVERIFY(addSubRow(QStringLiteral("WID000000011"), QStringLiteral("Lobby")));
    JovConfig first;
    prepareRecord(first, QStringLiteral("WID000000011"));
    QVERIFY(first.load());
    QCOMPARE(first.name(), QStringLiteral("Lobby"));
    QVERIFY(first.referMainSettings());

    // a sub window started for an id without a row (a deleted window) makes none
    JovConfig missing;
    prepareRecord(missing, QStringLiteral("WID000000013"));
    QString message;
    QVERIFY(!missing.load(&message));
    // rowMissing() tells a deleted window apart from a record that loaded well, such as first.
    QVERIFY(missing.rowMissing());
    QVERIFY(!first.rowMissing());
    QCOMPARE(message, QStringLiteral("The settings of the sub window WID000000013 do not exist."));
    // A direct reload of the absent row has to fail too, and must not insert one as a side effect.
    QVERIFY(!missing.loadFromDataBase(nullptr, true, true));
    QVERIFY(row(QStringLiteral("WID000000013")).isEmpty());
    QCOMPARE(missing.name(), QString());
}

void tst_JovConfigStore::sharedGroupsFollowTheMainRow()
{
    JovConfig main;
    prepareRecord(main);
    QVERIFY(main.load());
    JovConfig referring;
    QVERIFY(addSubRow(QStringLiteral("WID000000011")));
    QVERIFY(addSubRow(QStringLiteral("WID000000012"), QStringLiteral("New Sub Window 1")));
    prepareRecord(referring, QStringLiteral("WID000000011"));
    QVERIFY(referring.load());
    JovConfig own;
    prepareRecord(own, QStringLiteral("WID000000012"));
    QVERIFY(own.load());
    // From here on this window keeps its own groups; 6000 is the value that the main row's 4321
    // must not replace.
    own.setReferMainSettings(false);
    own.setDuration(6000);
    QVERIFY(own.save());

    QTest::qWait(20); // a new modification time for the database file
    main.setDuration(4321);
    main.setTransTypeNumber(Pyra::JovDefs::TransitionType_Slide);
    main.setMotionEffectType(MotionEffect::AnimationType_Scale);
    main.setMuted(true);
    main.setName(QStringLiteral("Main"));
    main.setThemeStyle(0);
    QVERIFY(main.save());

    // The spy starts after the setup, so the one signal it counts comes from the reload.
    QSignalSpy durations(&referring, &JovConfig::durationChanged);
    QVERIFY(referring.loadFromDataBase(nullptr, false, false));
    QCOMPARE(referring.duration(), 4321);
    // 5 is the number of TransitionType_Slide, which the main record was given above.
    QCOMPARE(referring.transTypeNumber(), 5);
    QCOMPARE(durations.count(), 1);
    QCOMPARE(referring.motionEffectType(), MotionEffect::AnimationType_Scale);
    QVERIFY(referring.muted());
    QCOMPARE(referring.themeStyle(), 1); // Windows and Basic stay the window's own
    QCOMPARE(referring.name(), QStringLiteral("New Sub Window"));

    QVERIFY(own.loadFromDataBase(nullptr, false, false));
    QCOMPARE(own.duration(), 6000);
    // 2 and AnimationType_None are what this window had before; Slide, Scale and muted from the
    // main row must not reach it.
    QCOMPARE(own.transTypeNumber(), 2);
    QCOMPARE(own.motionEffectType(), MotionEffect::AnimationType_None);
    QVERIFY(!own.muted());
}

void tst_JovConfigStore::unchangedFileReloadsNothing()
{
    JovConfig main;
    prepareRecord(main);
    QVERIFY(main.load());
    QVERIFY(addSubRow(QStringLiteral("WID000000011")));
    JovConfig sub;
    prepareRecord(sub, QStringLiteral("WID000000011"));
    QVERIFY(sub.load());
    QVERIFY(sub.loadFromDataBase(nullptr, false, false)); // takes the main row's groups once

    for (JovConfig *config : { &main, &sub }) {
        // The recorder is made after the record is up to date, so a name in its list means that a
        // reload announced something although the file had not changed.
        SignalRecorder recorder(config);
        QVERIFY(config->loadFromDataBase(nullptr, false, false));
        QVERIFY(config->loadFromDataBase(nullptr, true, false));
        QCOMPARE(recorder.names, QStringList());
    }
}

void tst_JovConfigStore::unchangedFileSkipsTheRead()
{
    JovConfig main;
    prepareRecord(main);
    QVERIFY(main.load());
    // Brings the record level with the file as it stands, so the later calls have nothing left to
    // fetch.
    QVERIFY(main.loadFromDataBase(nullptr, false, true));

    // another connection holds the file locked without changing it: a read would wait and fail
    {
        // The lock needs a connection under a name of its own, because SQLite does not shut out
        // the connection that holds the lock.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locker"));
        other.setDatabaseName(dbPath());
        QVERIFY(other.open());
        QSqlQuery lock(other);
        QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        SignalRecorder recorder(&main);
        QElapsedTimer elapsed;
        elapsed.start();
        QVERIFY(main.loadFromDataBase(nullptr, false, false));
        QVERIFY(main.loadFromDataBase(nullptr, true, false));
        // A call that waited for the lock would spend its time here, so besides succeeding both
        // calls together have to finish within 2 seconds.
        QVERIFY(elapsed.elapsed() < 2000);
        QCOMPARE(recorder.names, QStringList());
        QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
        other.close();
    }
    // Outside the block, because Qt wants the QSqlDatabase and QSqlQuery objects of a connection
    // destroyed before it is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("locker"));
}

// Each row hides the second save from one clock or from both: the modification time of the file,
// the UpdateTime of the main row, or the two together. The plain case, with neither hidden, is the
// first save inside the test.
void tst_JovConfigStore::writesWithinOneTickAreSeen_data()
{
    QTest::addColumn<bool>("sameFileTime");
    QTest::addColumn<bool>("sameRowTime");
    QTest::newRow("same file time") << true << false;
    QTest::newRow("same row time") << false << true;
    QTest::newRow("same file and row time") << true << true;
}

// A reload may not trust the file time or UpdateTime alone. The sub window reads 2000, the main
// record saves 3000, the chosen times are put back to those of the first save, and an ordinary
// reload must still arrive at 3000.
void tst_JovConfigStore::writesWithinOneTickAreSeen()
{
    QFETCH(bool, sameFileTime);
    QFETCH(bool, sameRowTime);
    JovConfig main;
    prepareRecord(main);
    QVERIFY(main.load());
    QVERIFY(addSubRow(QStringLiteral("WID000000011")));
    JovConfig sub;
    prepareRecord(sub, QStringLiteral("WID000000011"));
    QVERIFY(sub.load());
    QVERIFY(sub.loadFromDataBase(nullptr, false, true));
    // Without this the sub window would keep its own duration and the checks below would say
    // nothing about the main row.
    QVERIFY(sub.referMainSettings());

    QTest::qWait(20);
    main.setDuration(2000);
    QVERIFY(main.save());
    QVERIFY(sub.loadFromDataBase(nullptr, false, false));
    QCOMPARE(sub.duration(), 2000);
    // Taken after the sub window's reload, so these are the times belonging to the state it last
    // read.
    const QDateTime fileTime = QFileInfo(dbPath()).lastModified();
    const QString rowTime = row(QStringLiteral("WID000000001")).value(QStringLiteral("UpdateTime")).toString();

    // a second save that the clocks cannot tell from the first
    QTest::qWait(20);
    main.setDuration(3000);
    QVERIFY(main.save());
    // The row time goes first, since this UPDATE itself gives the file a new modification time;
    // the file time has to be set last.
    if (sameRowTime) {
        QVERIFY(execute(QStringLiteral("UPDATE AppConfig_TBL SET UpdateTime=:UpdateTime WHERE Id=:Id"),
            { { QStringLiteral(":UpdateTime"), rowTime },
                { QStringLiteral(":Id"), QStringLiteral("WID000000001") } }));
    }
    // Closed before the time is set, so that the connection does not touch the file afterwards.
    JovDatabase::getDatabase().close();
    if (sameFileTime) {
        QFile file(dbPath());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(fileTime, QFileDevice::FileModificationTime));
    }
    // Checks the setup itself: where the file times should differ they really must, or the data
    // row would test another case than its name says.
    QCOMPARE(QFileInfo(dbPath()).lastModified() == fileTime, sameFileTime);

    QVERIFY(sub.loadFromDataBase(nullptr, false, false));
    QCOMPARE(sub.duration(), 3000);
}

void tst_JovConfigStore::unchangedMainRowIsNotAppliedAgain()
{
    JovConfig main;
    prepareRecord(main);
    QVERIFY(main.load());
    QVERIFY(addSubRow(QStringLiteral("WID000000011")));
    JovConfig sub;
    prepareRecord(sub, QStringLiteral("WID000000011"));
    QVERIFY(sub.load());
    QVERIFY(sub.loadFromDataBase(nullptr, false, true));
    QVERIFY(sub.referMainSettings());
    QCOMPARE(sub.duration(), 10000);

    // a change of this window not saved yet; then another process renames it
    sub.setDuration(1);
    QTest::qWait(20);
    // Only the sub window's own row changes, which is enough to give the file a new time and make
    // the reload read it.
    QVERIFY(
        execute(QStringLiteral("UPDATE AppConfig_TBL SET Name=:Name, UpdateTime=:UpdateTime WHERE Id=:Id"),
            { { QStringLiteral(":Name"), QStringLiteral("Renamed") },
                { QStringLiteral(":UpdateTime"), JovConfig::getCurrentDateTimeString() },
                { QStringLiteral(":Id"), QStringLiteral("WID000000011") } }));
    QVERIFY(sub.loadFromDataBase(nullptr, false, false));
    QCOMPARE(sub.name(), QStringLiteral("Renamed")); // the file was read
    QCOMPARE(sub.duration(), 1); // the main row did not change: its groups are not applied again

    QTest::qWait(20);
    // No value of the main record changed, but its row was written again. That counts as a change
    // of the main row, so its 10000 now replaces the unsaved 1.
    QVERIFY(main.save());
    QVERIFY(sub.loadFromDataBase(nullptr, false, false));
    QCOMPARE(sub.duration(), 10000);
}

// A read that fails must not be remembered as done. If the record noted the file time before the
// read succeeded, the restored file with the same time would look unchanged and 4242 would never
// arrive.
void tst_JovConfigStore::failedReadDoesNotStopLaterReloads()
{
    JovConfig main;
    prepareRecord(main);
    QVERIFY(main.load());

    // another process writes a new duration
    QTest::qWait(20);
    // Starts from the full Content group and replaces one value, so the other settings in that
    // column survive the UPDATE.
    QVariantMap values = main.getMappedParams();
    QJsonObject content = group(values, QStringLiteral("Content"));
    content.insert(QStringLiteral("Duration"), 4242);
    // No WHERE is needed: the main row is the only one in this test.
    QVERIFY(execute(QStringLiteral("UPDATE AppConfig_TBL SET Content=:Content, UpdateTime=:UpdateTime"),
        { { QStringLiteral(":Content"), QJsonDocument(content).toJson(QJsonDocument::Compact) },
            { QStringLiteral(":UpdateTime"), JovConfig::getCurrentDateTimeString() } }));
    JovDatabase::getDatabase().close();

    // ...and the file cannot be read at the moment this process looks
    QFile file(dbPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();
    file.close();
    const QDateTime time = QFileInfo(dbPath()).lastModified();
    // Swaps the bytes of the file and puts the noted time back. The flush comes before
    // setFileTime(), because buffered bytes written later would move the time again.
    auto replace = [&](const QByteArray &bytes) {
        QFile target(dbPath());
        QVERIFY(target.open(QIODevice::WriteOnly | QIODevice::Truncate));
        target.write(bytes);
        target.flush();
        QVERIFY(target.setFileTime(time, QFileDevice::FileModificationTime));
        target.close();
    };
    // Same size and same time as the good file, so neither of them gives the damage away.
    replace(QByteArray(good.size(), 'x'));
    QString message;
    QVERIFY(!main.loadFromDataBase(&message, false, false));
    QVERIFY(!message.isEmpty());
    // The failed read leaves the record's values as they were.
    QCOMPARE(main.duration(), 10000);

    // the same modification time once the file reads again: the reload must still happen
    replace(good);
    QCOMPARE(QFileInfo(dbPath()).lastModified(), time);
    QVERIFY(main.loadFromDataBase(nullptr, false, false));
    QCOMPARE(main.duration(), 4242);
}

void tst_JovConfigStore::saveRecreatesVanishedDatabase()
{
    // The legacy file stays in the folder on purpose: if save() made the database anew by
    // migrating it, the duration would fall back from 7777 to 7000.
    QVERIFY(
        TestSupport::writeFile(m_dir.filePath(QStringLiteral("App.config")), "[Content]\nDuration=7000\n"));
    JovConfig main;
    prepareRecord(main);
    QVERIFY(main.load());
    main.setDuration(7777);
    main.setMuted(true);
    QVERIFY(main.saveWindowInfo()); // leaves the thread's connection open

    QVERIFY(QFile::remove(dbPath()));
    QVERIFY(main.save());
    QVERIFY(QFileInfo::exists(dbPath()));
    QCOMPARE(main.duration(), 7777);
    QVERIFY(main.muted());
    const QVariantMap saved = row(QStringLiteral("WID000000001"));
    QCOMPARE(group(saved, QStringLiteral("Content")).value(QStringLiteral("Duration")).toInt(), 7777);
    QVERIFY(group(saved, QStringLiteral("Others")).value(QStringLiteral("Muted")).toBool());
}

// The limit is 2.7.2.0. A row stored by an older version has two settings switched off when it is
// read, while the limit itself and newer versions keep them. A row without a version keeps them as
// well.
void tst_JovConfigStore::versionRule_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("switchedOff");
    QTest::newRow("older") << "2.7.1.9" << true;
    QTest::newRow("same") << "2.7.2.0" << false;
    QTest::newRow("newer") << "3.0.0.0" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_JovConfigStore::versionRule()
{
    QFETCH(QString, version);
    QFETCH(bool, switchedOff);

    JovConfig main;
    prepareRecord(main);
    QVERIFY(main.load());
    // Both settings are stored as true, so a false after the reload can only come from the version
    // rule.
    main.setContrastAdjustmentBt2020(true);
    main.setExpandVideoPlaybackBuffer(true);
    QVERIFY(main.save());
    // An invalid QVariant is bound as SQL NULL, so the "empty" row tests a column without a value;
    // version() then has to give an empty string.
    QVERIFY(execute(QStringLiteral("UPDATE AppConfig_TBL SET Version=:Version"),
        { { QStringLiteral(":Version"), version.isEmpty() ? QVariant() : QVariant(version) } }));

    QVERIFY(main.loadFromDataBase(nullptr, false, true));
    QCOMPARE(main.version(), version);
    QCOMPARE(main.contrastAdjustmentBt2020(), !switchedOff);
    QCOMPARE(main.expandVideoPlaybackBuffer(), !switchedOff);
}

void tst_JovConfigStore::reloadLatorTwice()
{
    JovConfig main;
    prepareRecord(main);
    QVERIFY(main.load());
    QVERIFY(addSubRow(QStringLiteral("WID000000011")));
    JovConfig sub;
    prepareRecord(sub, QStringLiteral("WID000000011"));
    QVERIFY(sub.load());
    QVERIFY(sub.loadFromDataBase(nullptr, false, true));
    QCOMPARE(sub.duration(), 10000);

    // each forced reload gives the main row's duration back; change it again at once
    int restored = 0;
    // Counts only the return to 10000; the signals from setting 1 end at the first line.
    connect(&sub, &JovConfig::durationChanged, this, [&](qlonglong duration) {
        if (duration != 10000)
            return;
        ++restored;
        // Put off to the next turn of the event loop, so the value changes after the reload has
        // finished and not in the middle of it.
        QTimer::singleShot(0, &sub, [&sub] { sub.setDuration(1); });
    });
    sub.setDuration(1);
    sub.reloadLator();
    // Gives the event loop time for the first reload and for the setDuration(1) that follows, so
    // there is a 1 to restore again.
    QTest::qWait(100);
    sub.reloadLator();
    // The main row never changes here, so an ordinary reload would leave the 1 alone. A count of 2
    // shows that each request forced a read of its own.
    QTRY_COMPARE_WITH_TIMEOUT(restored, 2, 3000);
}

void tst_JovConfigStore::reloadAnnouncesEveryChange()
{
    JovConfig shown;
    prepareRecord(shown);
    QVERIFY(shown.load());

    // another process rewrites the row with every stored setting changed
    JovConfig writer;
    prepareRecord(writer);
    QVERIFY(writer.load());
    // Keyed by property name; a new stored setting is covered only once it has an entry here.
    // transTypeNumber stands before transDirections because the directions depend on the
    // transition type.
    const QList<QPair<const char *, QVariant>> changes { { "windowRect", QRect(-1200, 40, 1024, 768) },
        { "windowState", QVariant::fromValue(Qt::WindowMaximized) }, { "topmost", true },
        { "windowPinning", true }, { "name", QStringLiteral("Hall") },
        { "dataDirPath", QStringLiteral("/srv/signage/lobby") }, { "directoryHierarchyDepth", 4 },
        { "themeStyle", 2 }, { "shufflePlayback", true }, { "dataDirPathValidation", false },
        { "usingSchedule", true }, { "useDefaultPathIfEmptySchedule", false },
        { "useDefaultScheduleFile", false }, { "schedulePath", QStringLiteral("/srv/signage/week.qxscd") },
        { "scheduleFilePathValidation", false }, { "holidayInSchedule", false }, { "enableLogging", true },
        { "logFolderPath", QStringLiteral("/srv/logs") }, { "logFolderPathValidation", false },
        { "logRetentionDays", 90 }, { "logContentStart", true }, { "duration", 6000 },
        { "durationIncrementOnePerTenSec", true }, { "videoUseOwnDuration", true },
        { "backgroundColorText", QStringLiteral("#123456") }, { "extractingDurationEmbeddedInName", false },
        { "transTypeNumber", int(Pyra::JovDefs::TransitionType_PageCurl) }, { "transDirections", 256 },
        { "transDuration", 1500 }, { "transColorText", QStringLiteral("#654321") }, { "transAngle", 12.75 },
        { "disableHeadTransitionOnVideo", true },
        { "motionEffectType", QVariant::fromValue(MotionEffect::AnimationType_Move) },
        { "motionEffectDirection", QVariant::fromValue(MotionEffect::Direction_BottomRight) },
        { "motionEffectResizeType", QVariant::fromValue(MotionEffect::Resize_Shrink) },
        { "motionEffectScalingFactor", 1.35 }, { "contentStretch", 1 }, { "hideCursor", true },
        { "muted", true }, { "contrastAdjustmentBt2020", false }, { "navigationEnabled", true },
        { "httpCacheType", 2 }, { "pdfOnlyFirstPage", true }, { "trackpadGestureResizing", false },
        { "correctingImageOrientationWithExif", false }, { "expandVideoPlaybackBuffer", true },
        { "hideControlBarAtRegularIntervals", true }, { "preventMonitorPowerOff", false },
        { "keysRequiredToShowControlBar", true },
        { "keysForToShowControlBar", QVariant::fromValue(Qt::KeyboardModifiers(Qt::ShiftModifier)) } };
    // setProperty() returns false for an unknown name or a value it cannot convert, and the
    // failure then prints the name of the entry.
    for (const auto &[name, value] : changes)
        QVERIFY2(writer.setProperty(name, value), name);
    QVERIFY(writer.save());

    const QMetaObject *meta = shown.metaObject();
    QMap<QString, QVariant> before;
    QMap<QString, QSharedPointer<QSignalSpy>> spies;
    // Starting at propertyOffset() leaves out what JovConfig inherits, such as objectName.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!property.isWritable())
            continue;
        QVERIFY2(property.hasNotifySignal(), property.name());
        before.insert(QString::fromLatin1(property.name()), property.read(&shown));
        // A QSignalSpy is a QObject and cannot be copied, so the map holds shared pointers.
        spies.insert(QString::fromLatin1(property.name()),
            QSharedPointer<QSignalSpy>::create(&shown, property.notifySignal()));
    }
    QVERIFY(shown.loadFromDataBase(nullptr, false, false));

    for (const auto &[name, value] : changes)
        QVERIFY2(shown.property(name) == writer.property(name), name);
    QStringList silent;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        // Only a property whose value changed without its notify signal is reported: a duration
        // going from 10000 to 6000 in silence would add "duration". This also catches writable
        // properties that are not in the list above.
        if (shown.property(it.key().toLatin1().constData()) != it.value() && spies.value(it.key())->isEmpty())
            silent.append(it.key());
    }
    QCOMPARE(silent, QStringList());
}

void tst_JovConfigStore::partialWrites()
{
    JovConfig main;
    prepareRecord(main);
    QVERIFY(main.load());
    main.setName(QStringLiteral("Hall"));
    main.setWindowRect(QRect(3, 4, 500, 400));
    // Two narrow saves in a row: the second must not undo the name that the first one stored.
    QVERIFY(main.saveWindowName());
    QVERIFY(main.saveWindowInfo());
    const QVariantMap saved = row(QStringLiteral("WID000000001"));
    QCOMPARE(saved.value(QStringLiteral("Name")).toString(), QStringLiteral("Hall"));
    // The rectangle is read with JovConfig's own decoder, which gives back a QRect, where group()
    // would give plain JSON values.
    QCOMPARE(JovConfig::getMapFromJsonStringOfWindow(saved.value(QStringLiteral("Windows")).toByteArray())
                 .value(QStringLiteral("Rect"))
                 .toRect(),
        QRect(3, 4, 500, 400));
    QCOMPARE(main.getDataBaseFilePath(), dbPath());
    // With only the main row stored, the first free sub window id is WID000000011, not the number
    // right after the main one.
    QCOMPARE(main.getNewSubId(false), QStringLiteral("WID000000011"));
}

// Parts are compared from the left, and when the shared ones are equal the version with fewer
// parts is the lower: 2.7.2 comes before 2.7.2.0. The ok column tells whether the comparison
// counts as valid, apart from its result.
void tst_JovConfigStore::versionCompare_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("ok");

    QTest::newRow("newer") << "3.0.0.0"
                           << "2.7.2.0" << 1 << true;
    QTest::newRow("older") << "2.7.1.9"
                           << "2.7.2.0" << -1 << true;
    QTest::newRow("shorter") << "2.7.2"
                             << "2.7.2.0" << -1 << true;
    QTest::newRow("longer") << "2.7.2.0"
                            << "2.7.2" << 1 << true;
    QTest::newRow("letter in a") << "2.7.2.x"
                                 << "2.7.2.0" << -1 << false;
    QTest::newRow("letter in b") << "2.7.2.0"
                                 << "2.7.2.x" << 0 << true;
    // Two empty versions are equal and valid; a single empty one is the lower but makes the
    // comparison invalid.
    QTest::newRow("both empty") << ""
                                << "" << 0 << true;
    QTest::newRow("a empty") << ""
                             << "1.0" << -1 << false;
    QTest::newRow("b empty") << "1.0"
                             << "" << 1 << false;
    QTest::newRow("equal") << "2.7.2.0"
                           << "2.7.2.0" << 0 << true;
    // An empty part is not read as 0, or 3..1 would equal 3.0.1.
    QTest::newRow("empty part") << "3..1"
                                << "3.0.1" << -1 << false;
}

void tst_JovConfigStore::versionCompare()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, result);
    QFETCH(bool, ok);
    // Starts as the opposite of what is expected, so the check fails if versionCompare() leaves
    // the flag untouched.
    bool success = !ok;
    QCOMPARE(JovConfig::versionCompare(a, b, &success), result);
    QCOMPARE(success, ok);
    // The flag may be left out, which must not change the result.
    QCOMPARE(JovConfig::versionCompare(a, b), result);
}

QTEST_MAIN(tst_JovConfigStore)
#include "tst_jovconfigstore.moc"
