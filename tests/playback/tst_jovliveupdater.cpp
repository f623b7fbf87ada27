/*
 * Checks how a new version of a file, lying beside the old one under the suffix ._qxu, takes the
 * old one's place. The first test calls JovLiveUpdater::moveFile directly and looks at its result
 * and at what is left on disk. The second runs a whole updater for one node and waits for its
 * finished signal, by which time the swap must be done. Each data row works in a temporary folder
 * of its own.
 */
#include "JovLiveUpdater.h"
#include "JovMediaInfo.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "TestSupport.h"

using namespace Pyra;

namespace {
// A file that can't be opened gives the same empty array as an empty file. The tests compare with
// "old" or "new", so a missing file still fails them.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestJovLiveUpdater : public QObject
{
    Q_OBJECT

private slots:
    void moveFile_data();
    void moveFile();
    void updaterSwapsBeforeTheItemIsMade_data();
    void updaterSwapsBeforeTheItemIsMade();
};

void TestJovLiveUpdater::moveFile_data()
{
    QTest::addColumn<bool>("fromExists");
    QTest::addColumn<bool>("leftOverTemporary");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QByteArray>("finalBytes");

    QTest::newRow("swap") << true << false << true << QByteArray("new");
    QTest::newRow("left-over temporary file is removed") << true << true << true << QByteArray("new");
    // The final rename fails: the old content must come back under its own name.
    QTest::newRow("final rename fails") << false << false << false << QByteArray("old");
}

void TestJovLiveUpdater::moveFile()
{
    QFETCH(bool, fromExists);
    QFETCH(bool, leftOverTemporary);
    QFETCH(bool, result);
    QFETCH(QByteArray, finalBytes);

    QTemporaryDir dir;
    const QString to = dir.filePath("x.png");
    const QString from = to + "._qxu";
    const QString temporary = to + "._qxutmp";
    QVERIFY(TestSupport::writeFile(to, "old"));
    if (fromExists)
        QVERIFY(TestSupport::writeFile(from, "new"));
    if (leftOverTemporary)
        QVERIFY(TestSupport::writeFile(temporary, "stale"));

    QCOMPARE(JovLiveUpdater::moveFile(from, to), result);
    QCOMPARE(readAll(to), finalBytes);
    // Neither helper name may survive, even after the failed rename: x.png then holds "old" again.
    QVERIFY(!QFile::exists(temporary));
    QVERIFY(!QFile::exists(from));
}

void TestJovLiveUpdater::updaterSwapsBeforeTheItemIsMade_data()
{
    QTest::addColumn<bool>("mediaExists");
    QTest::newRow("media file present") << true;
    QTest::newRow("media file deleted") << false;
}

void TestJovLiveUpdater::updaterSwapsBeforeTheItemIsMade()
{
    QFETCH(bool, mediaExists);
    QTemporaryDir dir;
    const QString media = dir.filePath("x.png");
    if (mediaExists)
        QVERIFY(TestSupport::writeFile(media, "old"));
    QVERIFY(TestSupport::writeFile(media + "._qxu", "new"));

    auto node = JovMediaInfo::createNode();
    node->setUri(media);
    node->setType(JovDefs::MediaType_Image);
    QSharedPointer<JovAbstractMediaItem> none;
    auto *updater = new JovLiveUpdater(node, none, none);
    QSignalSpy finished(updater, &JovLiveUpdater::finished);
    // Both spies must be connected before startAsync(), or an early signal would be missed. The
    // updater may already be gone when finished.wait() returns, so the last check looks at the
    // count first: wait() sees only new signals.
    QSignalSpy destroyed(updater, &QObject::destroyed);
    updater->startAsync();
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.first().at(0).value<QSharedPointer<JovMediaInfo>>(), node);
    QCOMPARE(finished.first().at(1).toBool(), false);
    QCOMPARE(finished.first().at(2).toBool(), true);
    QCOMPARE(readAll(media), QByteArray("new"));
    QVERIFY(!QFile::exists(media + "._qxu"));
    // front object, worker and thread go away by themselves
    QVERIFY(destroyed.count() == 1 || destroyed.wait(5000));
}

QTEST_GUILESS_MAIN(TestJovLiveUpdater)
#include "tst_jovliveupdater.moc"
