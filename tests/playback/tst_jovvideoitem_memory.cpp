#include "JovConfig.h"
#include "JovDefs.h"
#include "JovHeap.h"
#include "JovMediaInfo.h"
#include "JovVideoItem.h"
#include "VideoFixtures.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Pyra;

// Plays clips one after another in one process, as a window does, and reports the resident memory.
class TestJovVideoItemMemory : public QObject
{
    Q_OBJECT
private slots:
    void fiftyClipsInARow();
};

void TestJovVideoItemMemory::fiftyClipsInARow()
{
    constexpr int Clips = 50;
    constexpr int Settled = 10;
    // The media back end's allocations settle in steps of a few MB at irregular clips; a leak of
    // 300 KB a clip, or heap arenas that keep what each playback's threads freed, pass this.
    constexpr qint64 AllowedGrowthKiB = 12 * 1024;
    // time the GUI thread spends destroying a stopped item, in the fastest quarter of the clips: a teardown
    // that blocks shows in every destroy, a loaded machine's pauses only in some
    constexpr qint64 AllowedDestroyMs = 100;

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    VideoFixtures::Clip clip;
    clip.durationMs = 1000;
    clip.width = 640;
    clip.height = 360;
    const QString path = dir.filePath(QStringLiteral("clip.mp4"));
    QVERIFY(VideoFixtures::makeClip(path, clip));

    JovConfig config;
    config.setMuted(true);
    QQmlApplicationEngine engine;
    engine.loadData(VideoFixtures::hostQml());
    QVERIFY(!engine.rootObjects().isEmpty());

    QList<qint64> resident;
    QList<qint64> destroyMs;
    for (int i = 0; i < Clips; ++i) {
        auto *item = new JovVideoItem;
        QSharedPointer<JovMediaInfo> node = JovMediaInfo::createNode();
        node->setUri(path);
        node->setType(JovDefs::MediaType_Video);
        item->setMediaInfo(node);
        item->setEngine(&engine);
        item->createVideoPlayer();
        QVERIFY(item->createVisualItem());
        item->setVisible(true);
        QTRY_VERIFY_WITH_TIMEOUT(item->isContentReady(), 10000);
        item->setup();
        // every second clip plays to its end, the others are cut short as at a short display time
        if (i % 2 == 0) {
            QSignalSpy ended(item, &JovAbstractMediaItem::reachedToEnd);
            item->start();
            QVERIFY2(ended.wait(10000), qPrintable(QStringLiteral("clip %1 did not end").arg(i + 1)));
            QCOMPARE(item->mediaDuration(), 1000);
        } else {
            item->start();
            QTRY_VERIFY_WITH_TIMEOUT(item->videoPlayer()->position() > 200, 10000);
        }
        // stopped when the next item takes over, destroyed a display time later
        item->stop();
        QTest::qWait(150);
        QElapsedTimer clock;
        clock.start();
        delete item;
        destroyMs << clock.elapsed();
        // the views go with the next turns of the event loop
        QTest::qWait(50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resident << VideoFixtures::residentKiB();
    }

    QStringList figures;
    for (int i = 0; i < resident.size(); ++i)
        figures << QStringLiteral("%1:%2").arg(i + 1).arg(resident.at(i));
    qInfo().noquote() << "resident KiB after each clip:" << figures.join(QLatin1Char(' '));
    const qint64 growth = resident.last() - resident.at(Settled - 1);
    qInfo().noquote() << QStringLiteral("after clip %1: %2 KiB, after clip %3: %4 KiB, growth %5 KiB")
                             .arg(Settled)
                             .arg(resident.at(Settled - 1))
                             .arg(Clips)
                             .arg(resident.last())
                             .arg(growth);
    std::sort(destroyMs.begin(), destroyMs.end());
    const qint64 medianDestroy = destroyMs.at(destroyMs.size() / 2);
    const qint64 quarterDestroy = destroyMs.at(destroyMs.size() / 4);
    qInfo().noquote() << QStringLiteral("destroying a stopped item: fastest quarter up to %1 ms, median %2 ms, longest %3 ms")
                             .arg(quarterDestroy)
                             .arg(medianDestroy)
                             .arg(destroyMs.last());
    QVERIFY(resident.last() > 0);
    QVERIFY2(growth < AllowedGrowthKiB, qPrintable(QString::number(growth)));
    QVERIFY2(quarterDestroy < AllowedDestroyMs, qPrintable(QString::number(quarterDestroy)));
}

int main(int argc, char **argv)
{
    Pyra::JovHeap::setUp();
    VideoFixtures::usePlatformMediaBackend();
    QGuiApplication app(argc, argv);
    TestJovVideoItemMemory test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_jovvideoitem_memory.moc"
