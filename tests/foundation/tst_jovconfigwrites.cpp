// Writes of a window's settings row: none before the record has read the row, and none that replaces
// what another writer put there since the record last read it.
#include "JovConfig.h"
#include "JovDatabase.h"
#include "StoredRow.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using Pyra::JovConfig;
using Pyra::JovDatabase;
using namespace StoredRow;

namespace {

const QString MainId = QStringLiteral("WID000000001");

// Another program's write of some keys of one group of the main row, as they are given.
void writeKeys(const QString &group, const QJsonObject &keys)
{
    QJsonObject object = storedGroup(group);
    for (auto it = keys.begin(); it != keys.end(); ++it)
        object.insert(it.key(), it.value());
    QSqlDatabase db = JovDatabase::getDatabase();
    QVERIFY(JovDatabase::updateDataBase({ { QStringLiteral("Id"), MainId },
                                            { group, QJsonDocument(object).toJson(QJsonDocument::Compact) },
                                            { QStringLiteral("UpdateTime"), JovDatabase::getCurrentDateTimeString() } },
        db));
    db.close();
}

using Writer = std::function<bool(JovConfig &)>;

} // namespace

Q_DECLARE_METATYPE(Writer)
Q_DECLARE_METATYPE(QJsonValue)

class TestJovConfigWrites : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    void prepare(JovConfig &config) { config.setDirPath(m_dir.path()); }

    // Another process's write of the main row.
    void writeAsAnotherProcess(const std::function<void(JovConfig &)> &change)
    {
        JovConfig other;
        prepare(other);
        QVERIFY(other.load());
        change(other);
        QVERIFY(other.save());
    }

private slots:
    void init()
    {
        JovDatabase::setDatabaseFile(m_dir.filePath(QStringLiteral("AppConfig.db")));
        JovDatabase::getDatabase().close();
        QFile::remove(m_dir.filePath(QStringLiteral("AppConfig.db")));
        writeAsAnotherProcess([](JovConfig &config) {
            config.setName(QStringLiteral("Hall"));
            config.setWindowRect(QRect(123, 45, 555, 444));
            config.setDuration(4242);
        });
    }

    void noWriteBeforeTheRowIsRead_data()
    {
        QTest::addColumn<Writer>("writer");
        QTest::newRow("save") << Writer([](JovConfig &config) { return config.save(); });
        QTest::newRow("saveWindowInfo") << Writer([](JovConfig &config) { return config.saveWindowInfo(); });
        QTest::newRow("saveWindowName") << Writer([](JovConfig &config) { return config.saveWindowName(); });
        QTest::newRow("saveAutoStart") << Writer([](JovConfig &config) { return config.saveAutoStart(); });
    }

    void noWriteBeforeTheRowIsRead()
    {
        QFETCH(Writer, writer);
        const QVariantMap before = storedRow();
        QVERIFY(!before.isEmpty());

        JovConfig config;
        prepare(config);
        config.setId(MainId);
        config.setName(QStringLiteral("Default"));
        config.setAutoStart(true);
        QVERIFY(!writer(config));
        QCOMPARE(storedRow(), before);

        // once read, the same write goes ahead
        QVERIFY(config.load());
        config.setName(QStringLiteral("Lobby"));
        config.setWindowRect(QRect(7, 8, 300, 200));
        QVERIFY(writer(config));
        QVERIFY(
            storedRow().value(QStringLiteral("UpdateTime")) != before.value(QStringLiteral("UpdateTime")));
    }

    // The record saves a row that another writer changed after the record's last read, again and again
    // without reading in between: the other writer's group stays, the record's own change is written.
    void outsideWritesSurviveTheSave_data()
    {
        QTest::addColumn<Writer>("writer");
        QTest::newRow("save") << Writer([](JovConfig &config) { return config.save(); });
        QTest::newRow("saveWindowInfo") << Writer([](JovConfig &config) { return config.saveWindowInfo(); });
    }

    void outsideWritesSurviveTheSave()
    {
        QFETCH(Writer, writer);
        const bool fullSave = QByteArray(QTest::currentDataTag()) == "save";
        JovConfig player;
        prepare(player);
        QVERIFY(player.load());
        QCOMPARE(player.windowRect(), QRect(123, 45, 555, 444));
        for (int round = 1; round <= 20; ++round) {
            const QRect outsideRect(round, 2 * round, 400 + round, 300);
            writeAsAnotherProcess([&](JovConfig &other) {
                other.setWindowRect(outsideRect);
                other.setDuration(1000 + round);
            });
            // what the record holds is older than the row
            player.setWindowRect(QRect(50, 60, 640, 480));
            player.setMuted(round % 2 == 1);
            // a second write before any read keeps it as well
            for (int write = 0; write < 2; ++write) {
                QVERIFY2(writer(player), qPrintable(QStringLiteral("round %1").arg(round)));
                QCOMPARE(storedRect(), outsideRect);
                QCOMPARE(storedDuration(), 1000 + round);
            }
            if (fullSave) {
                const QJsonObject others
                    = QJsonDocument::fromJson(storedRow().value(QStringLiteral("Others")).toByteArray())
                          .object();
                QCOMPARE(others.value(QStringLiteral("Muted")).toBool(), round % 2 == 1);
            }
        }
        // the next read brings the record up to the row
        QVERIFY(player.loadFromDataBase(nullptr, false, true));
        QCOMPARE(player.windowRect(), QRect(20, 40, 420, 300));
        QCOMPARE(player.duration(), 1020);
        // with nothing new in the row, the record's own values are written
        player.setWindowRect(QRect(50, 60, 640, 480));
        QVERIFY(writer(player));
        QCOMPARE(storedRect(), QRect(50, 60, 640, 480));
    }

    // Another writer changes a Basic key together with the durations; a handler of the record's signals
    // saves at once, as the settings pages do. The read applies the whole row before it announces any of
    // it, a save from those announcements stores nothing, and the row stays as the other writer left it.
    void aReadIsAppliedWhole_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("Theme") << "Theme";
        QTest::newRow("ShufflePlayback") << "ShufflePlayback";
        QTest::newRow("DirectoryHierarchyDepth") << "DirectoryHierarchyDepth";
    }

    void aReadIsAppliedWhole()
    {
        QFETCH(QString, key);
        JovConfig player;
        prepare(player);
        QVERIFY(player.load());
        int announced = 0;
        int saved = 0;
        bool whole = true;
        const auto onChange = [&] {
            ++announced;
            whole = whole && player.duration() == 7777 && player.transDuration() == 1234
                && player.logRetentionDays() == 45 && player.logContentStart();
            if (player.save())
                ++saved;
        };
        connect(&player, &JovConfig::themeStyleChanged, this, onChange);
        connect(&player, &JovConfig::shufflePlaybackChanged, this, onChange);
        connect(&player, &JovConfig::directoryHierarchyDepthChanged, this, onChange);
        const QVariantMap before = storedRow();

        writeAsAnotherProcess([&](JovConfig &other) {
            if (key == QLatin1String("Theme"))
                other.setThemeStyle(other.themeStyle() == 0 ? 2 : 0);
            else if (key == QLatin1String("ShufflePlayback"))
                other.setShufflePlayback(!other.shufflePlayback());
            else
                other.setDirectoryHierarchyDepth(7);
            other.setDuration(7777);
            other.setTransDuration(1234);
            other.setLogRetentionDays(45);
            other.setLogContentStart(true);
        });
        const QVariantMap written = storedRow();
        QVERIFY(written != before);
        QVERIFY(player.loadFromDataBase(nullptr, false, false));
        QVERIFY(!player.loading());
        QCOMPARE(storedRow(), written);
        QCOMPARE(saved, 0);
        QCOMPARE(announced, 1);
        QVERIFY(whole);

        // once read, a save writes the record, which now holds the whole row
        QVERIFY(player.save());
        const QVariantMap after = storedRow();
        for (const char *group : { "Basic", "Content", "Transition", "MotionEffect", "Others" }) {
            const QString name = QLatin1String(group);
            QCOMPARE(QJsonDocument::fromJson(after.value(name).toByteArray()),
                QJsonDocument::fromJson(written.value(name).toByteArray()));
        }
    }

    // While the settings pane is built the record's setters are locked; a read of the row in that time
    // still applies all of it, so a later save does not put back what the record held before.
    void aReadWhileTheSettersAreLockedIsAppliedWhole()
    {
        JovConfig player;
        prepare(player);
        QVERIFY(player.load());
        QCOMPARE(player.contentStretch(), 2);
        writeAsAnotherProcess([](JovConfig &other) {
            other.setContentStretch(1);
            other.setTransTypeNumber(0);
            other.setDuration(3131);
        });
        player.lockSetter();
        QVERIFY(player.loadFromDataBase(nullptr, false, false));
        player.setContentStretch(0); // dropped: the pane's own write while it is built
        player.unLockSetter();
        QCOMPARE(player.contentStretch(), 1);
        QCOMPARE(player.transTypeNumber(), 0);
        QVERIFY(player.save());
        const QJsonObject others
            = QJsonDocument::fromJson(storedRow().value(QStringLiteral("Others")).toByteArray()).object();
        QCOMPARE(others.value(QStringLiteral("ContentStretch")).toInt(), 1);
        QCOMPARE(storedDuration(), 3131);
    }

    // The record's user changes the display time and does not store it yet; another program changes
    // another key of the same or of another group. Whether the record reads the row first or saves
    // first, neither change is lost; a change of the same key by the other program wins at the read.
    void anEditNotStoredOutlivesAnOutsideChange_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("readFirst");
        QTest::addColumn<int>("duration"); // after the read, and stored
        const QJsonValue color(QStringLiteral("#ff112233"));
        for (const bool readFirst : { true, false }) {
            const char *order = readFirst ? "read, then save" : "save, then read";
            QTest::addRow("another group, %s", order) << "Others" << "Muted" << QJsonValue(true) << readFirst << 9800;
            QTest::addRow("the same group, %s", order) << "Content" << "BackgroundColor" << color << readFirst << 9800;
        }
        QTest::addRow("the same key, read, then save") << "Content" << "Duration" << QJsonValue(1111) << true << 1111;
    }

    void anEditNotStoredOutlivesAnOutsideChange()
    {
        QFETCH(QString, group);
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(bool, readFirst);
        QFETCH(int, duration);
        JovConfig player;
        prepare(player);
        QVERIFY(player.load());
        player.setDuration(9800);
        writeKeys(group, { { key, value } });
        if (!readFirst)
            QVERIFY(player.save());
        QVERIFY(player.loadFromDataBase(nullptr, false, false));
        QCOMPARE(player.duration(), duration);
        if (key == QLatin1String("Muted"))
            QVERIFY(player.muted());
        else if (key == QLatin1String("BackgroundColor"))
            QCOMPARE(player.backgroundColorText(), QStringLiteral("#112233"));
        QVERIFY(player.save());
        QCOMPARE(storedDuration(), duration);
        QCOMPARE(storedGroup(group).value(key), key == QLatin1String("Duration") ? QJsonValue(duration) : value);
    }

    // Values the program bounds or reads otherwise, and keys it does not know, stay as another program
    // wrote them through a read and a save; a value the user changes is stored as the record holds it.
    void valuesNobodyChangedAreStoredAsRead()
    {
        const QJsonObject motion { { QStringLiteral("ScaleFactor"), 20.0 }, { QStringLiteral("Future"), true } };
        const QJsonObject basic { { QStringLiteral("DirectoryHierarchyDepth"), 0 } };
        const QJsonObject others { { QStringLiteral("KeysForToShowControlBar"), QJsonArray { QStringLiteral("HyperModifier") } },
            { QStringLiteral("muted"), true }, { QStringLiteral("FutureOption"), QJsonObject { { QStringLiteral("Level"), 3 } } } };
        writeKeys(QStringLiteral("MotionEffect"), motion);
        writeKeys(QStringLiteral("Basic"), basic);
        writeKeys(QStringLiteral("Others"), others);
        const QVariantMap written = storedRow();

        JovConfig player;
        prepare(player);
        QVERIFY(player.load());
        QCOMPARE(player.directoryHierarchyDepth(), 1);
        QCOMPARE(player.keysForToShowControlBar(), Qt::KeyboardModifiers(Qt::ControlModifier));
        QVERIFY(player.muted());
        QVERIFY(player.save());
        for (const char *group : { "Basic", "Content", "Transition", "MotionEffect", "Others" }) {
            const QString name = QLatin1String(group);
            QCOMPARE(storedGroup(name), QJsonDocument::fromJson(written.value(name).toByteArray()).object());
        }

        // the changed keys are written, in their own spelling; the rest stays
        player.setMuted(false);
        player.setKeysForToShowControlBar(Qt::ShiftModifier);
        QVERIFY(player.save());
        QJsonObject expected = QJsonDocument::fromJson(written.value(QStringLiteral("Others")).toByteArray()).object();
        expected.remove(QStringLiteral("muted"));
        expected.insert(QStringLiteral("Muted"), false);
        expected.insert(QStringLiteral("KeysForToShowControlBar"), QJsonArray { QStringLiteral("ShiftModifier") });
        QCOMPARE(storedGroup(QStringLiteral("Others")), expected);
        QCOMPARE(storedGroup(QStringLiteral("Basic")).value(QStringLiteral("DirectoryHierarchyDepth")).toInt(), 0);
    }

    // What counts as a change by another writer: the value as stored, settings groups by their content.
    void sameStoredValue_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("a");
        QTest::addColumn<QVariant>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("group, other spacing and order")
            << "Content" << QVariant(QByteArray(R"({"Duration":5000,"VideoOwnDuration":false})"))
            << QVariant(QByteArray(R"({ "VideoOwnDuration": false, "Duration": 5000 })")) << true;
        QTest::newRow("group, other value") << "Content" << QVariant(QByteArray(R"({"Duration":5000})"))
                                            << QVariant(QByteArray(R"({"Duration":5001})")) << false;
        QTest::newRow("group, not JSON")
            << "Windows" << QVariant(QByteArray("{x")) << QVariant(QByteArray("{ x")) << false;
        QTest::newRow("name, empty and NULL") << "Name" << QVariant(QString()) << QVariant() << true;
        QTest::newRow("name, text not parsed")
            << "Name" << QVariant(QStringLiteral("{}")) << QVariant(QStringLiteral("{ }")) << false;
        QTest::newRow("flag, bool and integer")
            << "AutoStart" << QVariant(true) << QVariant(qlonglong(1)) << true;
        QTest::newRow("flag, other value")
            << "AutoStart" << QVariant(false) << QVariant(qlonglong(1)) << false;
    }

    void sameStoredValue()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, a);
        QFETCH(QVariant, b);
        QFETCH(bool, same);
        QCOMPARE(JovDatabase::sameStoredValue(column, a, b), same);
        QCOMPARE(JovDatabase::sameStoredValue(column, b, a), same);
    }

    // A row that is gone is made again from the record by a full save; a partial write fails.
    void missingRowIsMadeOnlyByTheFullSave()
    {
        JovConfig config;
        prepare(config);
        QVERIFY(config.load());
        config.setWindowRect(QRect(1, 2, 330, 220));
        QSqlDatabase db = JovDatabase::getDatabase();
        {
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral("DELETE FROM AppConfig_TBL")));
        }
        db.close();
        QVERIFY(!config.saveWindowInfo());
        QVERIFY(storedRow().isEmpty());
        QVERIFY(config.save());
        QCOMPARE(storedRect(), QRect(1, 2, 330, 220));
        QCOMPARE(storedDuration(), 4242);
    }
};

QTEST_MAIN(TestJovConfigWrites)
#include "tst_jovconfigwrites.moc"
