/*
 * Checks that the getters of one JovConfig can run on a worker thread while its setters run on
 * another. The reader makes a fixed number of passes and counts those holding an unexpected value;
 * meanwhile the main thread switches the record between two sets of values until the reader
 * reports that it is done. The count is judged after the thread has ended.
 */
#include "JovConfig.h"

#include <QLoggingCategory>
#include <QTest>
#include <QThread>

#include <atomic>

using Pyra::JovConfig;

// A worker reads the record while the GUI thread keeps changing it: every value read must be one
// that was set, never a torn or half-updated one.
class tst_JovConfigStress : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false")); }
    void concurrentReads();
};

void tst_JovConfigStress::concurrentReads()
{
    // The folders differ in length, so a mixture of the two would match neither.
    const QString folders[]
        = { QStringLiteral("/srv/signage/a-rather-long-folder-name/first"), QStringLiteral("/srv/second") };
    const int durations[] = { 800, 2600 };
    const int types[] = { Pyra::JovDefs::TransitionType_Wipe, Pyra::JovDefs::TransitionType_Star };
    const QColor colors[] = { QColor(0x10, 0x20, 0x30), QColor(0xf0, 0xe0, 0xd0, 0x80) };
    const double angles[] = { 15.5, 270.25 };

    // The second set goes in before the reader starts, because the defaults of a fresh record need
    // not be among the expected values.
    JovConfig config;
    config.setDataDirPath(folders[1]);
    config.setTransDuration(durations[1]);
    config.setTransTypeNumber(types[1]);
    config.setTransColor(colors[1]);
    config.setTransAngle(angles[1]);
    std::atomic<bool> done { false };
    std::atomic<int> bad { 0 };
    constexpr int Reads = 1000000;

    QThread *reader = QThread::create([&] {
        for (int i = 0; i < Reads; ++i) {
            // Values are judged one by one: the setters run separately, so the first folder beside
            // the second duration is fine.
            const QString folder = config.dataDirPath();
            const int duration = config.transDuration();
            const int type = config.transTypeNumber();
            const int directions = config.transDirections();
            const QColor color = config.transColor();
            const double angle = config.transAngle();
            // directions: Wipe takes 2 (its default) or 4, Star 64 (its default) or 32
            const bool ok = (folder == folders[0] || folder == folders[1])
                && (duration == durations[0] || duration == durations[1])
                && (type == types[0] || type == types[1])
                && (directions == 2 || directions == 4 || directions == 32 || directions == 64)
                && (color == colors[0] || color == colors[1]) && (angle == angles[0] || angle == angles[1]);
            if (!ok)
                bad.fetch_add(1);
        }
        done.store(true);
    });
    reader->start();

    int round = 0;
    while (!done.load()) {
        const int k = round++ % 2;
        config.setDataDirPath(folders[k]);
        config.setTransDuration(durations[k]);
        config.setTransTypeNumber(types[k]);
        // Between the type and this call the type's default, 2 or 64, can be read, hence four
        // allowed directions.
        config.setTransDirections(k ? 32 : 4);
        config.setTransColor(colors[k]);
        config.setTransAngle(angles[k]);
        QThread::usleep(50);
    }
    QVERIFY(reader->wait(60000));
    delete reader;

    QCOMPARE(bad.load(), 0);
    qInfo() << "rounds of changes:" << round;
    // Too few rounds would mean that hardly any write met a read.
    QVERIFY(round > 100);
    QVERIFY(config.dataDirPath() == folders[0] || config.dataDirPath() == folders[1]);
}

QTEST_MAIN(tst_JovConfigStress)
#include "tst_jovconfigstress.moc"
