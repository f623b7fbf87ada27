/*
 * Checks the order in which a tree of media nodes hands out its items, using real files in a
 * temporary folder. A test creates files, builds a root node over the folder and then steps from
 * node to node, comparing short labels with the expected order. Changes made on disk between two
 * steps must show up in the walk. Other tests cover shuffling, position ids, type names and the
 * lifetime of nodes. Folder and settings are made anew for each test function and data row, and
 * settings are changed before the root is built.
 */
#include "JovConfig.h"
#include "JovMediaInfo.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtTest>

#include <sys/time.h>

using Pyra::JovConfig;
using Pyra::JovMediaInfo;
using NodePtr = QSharedPointer<JovMediaInfo>;

class TestJovMediaInfo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void walk_data();
    void walk();
    void deletingContinuesWithSuccessor_data();
    void deletingContinuesWithSuccessor();
    void addedFileJoinsTheWalk();
    void changesOfAFolderListedBeforeJoinTheWalk();
    void onlyOnceNodeIsHandedOutOnce();
    void emptyAndMissingFolders();
    void onePagePdfHasNoPages();
    void shuffleRoundsArePermutationsWithoutRepeat_data();
    void shuffleRoundsArePermutationsWithoutRepeat();
    void shuffleBeginsInListingOrder();
    void relationId();
    void relationIdSnapshotIsSafeAcrossThreads();
    void typeNames();
    void subtreeIsFreedWithTheRoot();

private:
    // Files are "name" (empty file) or "name.pdf:N" (a PDF of N pages).
    void makeFiles(const QStringList &files);
    NodePtr makeRoot(const QString &path) const;
    QString label(const NodePtr &node) const;
    NodePtr step(const NodePtr &root, const NodePtr &current) const;
    QStringList walk(const NodePtr &root, int count) const;

    // Declared before m_config and also released after it in cleanup().
    QScopedPointer<QTemporaryDir> m_dir;
    // Nodes receive this as a bare pointer through setConfig(), so it has to outlive their use.
    // The tests keep their nodes in local variables, which are gone before cleanup() runs.
    QScopedPointer<JovConfig> m_config;
};

static bool writePdf(const QString &path, int pages)
{
    QPdfWriter writer(path);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    for (int page = 0; page < pages; ++page) {
        // The painter already starts on a first page, so a new one is needed only from the second
        // on: 3 pages take two newPage() calls.
        if (page > 0)
            writer.newPage();
        painter.drawText(100, 100, QString::number(page));
    }
    return painter.end();
}

void TestJovMediaInfo::init()
{
    m_dir.reset(new QTemporaryDir());
    QVERIFY(m_dir->isValid());
    m_config.reset(new JovConfig());
    // The starting point for each row: root folder only, listing order, all PDF pages. Tests
    // change just what they need.
    m_config->setDirectoryHierarchyDepth(1);
    m_config->setShufflePlayback(false);
    m_config->setPdfOnlyFirstPage(false);
}

void TestJovMediaInfo::cleanup()
{
    m_config.reset();
    m_dir.reset();
}

// Splits at the colon: "m/doc.pdf:2" becomes the path m/doc.pdf and 2 pages. A name ending in a
// slash, such as "e/", makes an empty folder. Parent folders are created on the way, and the
// helper may be called again in mid-walk to add files.
void TestJovMediaInfo::makeFiles(const QStringList &files)
{
    for (const QString &file : files) {
        const QStringList parts = file.split(QLatin1Char(':'));
        const QString path = m_dir->filePath(parts.first());
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (parts.size() == 2)
            QVERIFY(writePdf(path, parts.last().toInt()));
        else if (file.endsWith(QLatin1Char('/')))
            QVERIFY(QDir().mkpath(path));
        else
            QVERIFY(TestSupport::writeFile(path, QByteArray()));
    }
}

// Lists the folder once, after address, type and settings are in place. Later changes on disk are
// picked up by the steps themselves or by another updateChildren().
NodePtr TestJovMediaInfo::makeRoot(const QString &path) const
{
    NodePtr root = JovMediaInfo::createNode();
    root->setUri(path);
    root->setType(Pyra::JovDefs::MediaType_Folder);
    root->setConfig(m_config.data());
    root->updateChildren();
    return root;
}

// Gives the path relative to the test folder, with "#n" added for a page number above 0. The PDF
// document itself thus stays "doc.pdf", while its page nodes become "doc.pdf#1" and so on. Nodes
// without a file in the folder get fixed names in angle brackets.
QString TestJovMediaInfo::label(const NodePtr &node) const
{
    if (!node)
        return QStringLiteral("<none>");
    QString name = QDir(m_dir->path()).relativeFilePath(node->uri());
    if (node->uri().isEmpty() || node->uri().startsWith(QLatin1String("qrc:")))
        name = node->uri().isEmpty() ? QStringLiteral("<blank>") : QStringLiteral("<logo>");
    if (node->pageNumber() > 0)
        name += QLatin1Char('#') + QString::number(node->pageNumber());
    return name;
}

// Asks the parent of the current node, not the root, for the successor, so climbing out of a
// sub-folder or a PDF is left to nextMediaInfoChild(). With no current node, or one that has lost
// its parent, the walk starts again at the root.
NodePtr TestJovMediaInfo::step(const NodePtr &root, const NodePtr &current) const
{
    const NodePtr parent = current ? current->mediaInfoParent() : NodePtr();
    if (!parent)
        return root->firstMediaInfoChild();
    return parent->nextMediaInfoChild(current, false);
}

QStringList TestJovMediaInfo::walk(const NodePtr &root, int count) const
{
    QStringList names;
    NodePtr node = root->firstMediaInfoChild();
    // The walk wraps around without end, so count is what stops it; a null node ends it early. One
    // more step is taken after the last label is noted.
    for (int i = 0; i < count && node; ++i) {
        names << label(node);
        node = step(root, node);
    }
    return names;
}

void TestJovMediaInfo::walk_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("onlyFirstPage");
    QTest::addColumn<QStringList>("expected");

    // The expected lists run past the last item to show the wrap as well. Natural order puts a2
    // before a10, where plain text order would put a10 first.
    QTest::newRow("natural order and wrap") << QStringList { "a1.png", "a10.png", "a2.png" } << 1 << false
                                            << QStringList { "a1.png", "a2.png", "a10.png", "a1.png", "a2.png" };
    const QStringList tree { "a.png", "m/b.png", "m/c.png", "m/n/d.png", "z.png" };
    // The root counts as level 1. In this tree, depth 2 therefore reaches m but not m/n, and depth
    // 3 reaches both.
    QTest::newRow("depth 1 passes over folders")
        << tree << 1 << false << QStringList { "a.png", "z.png", "a.png", "z.png" };
    QTest::newRow("depth 2 plays the first level of sub-folders")
        << tree << 2 << false << QStringList { "a.png", "m/b.png", "m/c.png", "z.png", "a.png" };
    QTest::newRow("depth 3 goes one level deeper")
        << tree << 3 << false << QStringList { "a.png", "m/b.png", "m/c.png", "m/n/d.png", "z.png", "a.png" };
    QTest::newRow("walk may begin in a sub-folder")
        << QStringList { "0/x.png", "b.png" } << 2 << false << QStringList { "0/x.png", "b.png", "0/x.png" };
    QTest::newRow("empty sub-folder is passed over")
        << QStringList { "a.png", "e/", "f.png" } << 2 << false << QStringList { "a.png", "f.png", "a.png" };
    // The document node stands for the first page, so 3 pages give doc.pdf, #1 and #2, and never
    // #3.
    QTest::newRow("3-page PDF gives the document and its pages")
        << QStringList { "doc.pdf:3", "e.png" } << 1 << false
        << QStringList { "doc.pdf", "doc.pdf#1", "doc.pdf#2", "e.png", "doc.pdf", "doc.pdf#1" };
    QTest::newRow("PDF as the last item wraps after its pages")
        << QStringList { "a.png", "doc.pdf:3" } << 1 << false
        << QStringList { "a.png", "doc.pdf", "doc.pdf#1", "doc.pdf#2", "a.png" };
    QTest::newRow("PDF first page only") << QStringList { "doc.pdf:3", "e.png" } << 1 << true
                                         << QStringList { "doc.pdf", "e.png", "doc.pdf" };
    // After the last page the walk has to climb two levels, from the PDF to m and from m to the
    // root, to reach z.png.
    QTest::newRow("PDF inside a sub-folder climbs out after its pages")
        << QStringList { "m/doc.pdf:2", "z.png" } << 2 << false
        << QStringList { "m/doc.pdf", "m/doc.pdf#1", "z.png", "m/doc.pdf" };
    // These files are all empty, so b.mp4 is accepted without any playable content.
    QTest::newRow("unplayable files never appear")
        << QStringList { "a.png", "notes.txt", "b.mp4", "c.unknown" } << 1 << false
        << QStringList { "a.png", "b.mp4", "a.png" };
}

void TestJovMediaInfo::walk()
{
    QFETCH(QStringList, files);
    QFETCH(int, depth);
    QFETCH(bool, onlyFirstPage);
    QFETCH(QStringList, expected);

    makeFiles(files);
    // Both settings must be made before makeRoot(), which does the first listing.
    m_config->setDirectoryHierarchyDepth(depth);
    m_config->setPdfOnlyFirstPage(onlyFirstPage);
    const NodePtr root = makeRoot(m_dir->path());
    QCOMPARE(walk(root, int(expected.size())), expected);
}

// The shown file is a2.png in each row. Removing it must not lose the place in the order, removing
// a1.png must not shift it, and removing a3.png must not hand out a file that is gone.
void TestJovMediaInfo::deletingContinuesWithSuccessor_data()
{
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("the shown file") << "a2.png"
                                    << "a3.png";
    QTest::newRow("a file before it") << "a1.png"
                                      << "a3.png";
    QTest::newRow("the file after it") << "a3.png"
                                       << "a4.png";
}

void TestJovMediaInfo::deletingContinuesWithSuccessor()
{
    QFETCH(QString, removed);
    QFETCH(QString, expected);

    makeFiles({ "a1.png", "a2.png", "a3.png", "a4.png" });
    const NodePtr root = makeRoot(m_dir->path());
    NodePtr current = root->firstMediaInfoChild();
    // Two nodes are taken while all files still exist; the removal is noticed only in the step
    // after it.
    current = step(root, current);
    QCOMPARE(label(current), QStringLiteral("a2.png"));

    QVERIFY(QFile::remove(m_dir->filePath(removed)));
    QCOMPARE(label(step(root, current)), expected);
}

void TestJovMediaInfo::addedFileJoinsTheWalk()
{
    makeFiles({ "a1.png", "a3.png" });
    const NodePtr root = makeRoot(m_dir->path());
    const NodePtr first = root->firstMediaInfoChild();
    const NodePtr second = step(root, first);
    QCOMPARE(label(second), QStringLiteral("a3.png"));

    // a3.png was the last item when it was handed out. Without a fresh listing the next step would
    // wrap to a1.png.
    makeFiles({ "a4.png" });
    const NodePtr third = step(root, second);
    QCOMPARE(label(third), QStringLiteral("a4.png"));
    // nodes keep their identity across refreshes
    QCOMPARE(step(root, third), first);
}

// A folder is listed again only when it has changed: a folder whose times are old is not listed at
// every step, and a file added, renamed or removed there still shows at the next step.
void TestJovMediaInfo::changesOfAFolderListedBeforeJoinTheWalk()
{
    makeFiles({ "a1.png", "a2.png", "a3.png" });
    // Sets the folder's access and modification times one hour back, so that the folder no longer
    // looks freshly changed. Adding, renaming or removing an entry afterwards brings the
    // modification time back to now.
    const auto makeOld = [this] {
        const QByteArray path = QFile::encodeName(m_dir->path());
        const timeval hourAgo[2] = { { time(nullptr) - 3600, 0 }, { time(nullptr) - 3600, 0 } };
        return utimes(path.constData(), hourAgo) == 0;
    };
    QVERIFY(makeOld());
    const NodePtr root = makeRoot(m_dir->path());
    NodePtr current = root->firstMediaInfoChild();
    QCOMPARE(label(current), QStringLiteral("a1.png"));

    // a15.png sorts after a3.png by natural order, so the next two steps still give a2.png and
    // a3.png.
    makeFiles({ "a15.png" });
    current = step(root, current);
    QCOMPARE(label(current), QStringLiteral("a2.png"));
    QVERIFY(makeOld());
    current = step(root, current);
    QCOMPARE(label(current), QStringLiteral("a3.png"));
    // The order is now a2, a3, a4, a15. If the rename went unnoticed, the step from a3.png would
    // give a15.png instead of a4.png.
    QVERIFY(QFile::rename(m_dir->filePath(QStringLiteral("a1.png")), m_dir->filePath(QStringLiteral("a4.png"))));
    current = step(root, current);
    QCOMPARE(label(current), QStringLiteral("a4.png"));
    QVERIFY(makeOld());
    QVERIFY(QFile::remove(m_dir->filePath(QStringLiteral("a15.png"))));
    // The removal must be noticed here too: otherwise a15.png would come between a4.png and the
    // second a2.png.
    QCOMPARE(walk(root, 4), (QStringList { "a2.png", "a3.png", "a4.png", "a2.png" }));
}

void TestJovMediaInfo::onlyOnceNodeIsHandedOutOnce()
{
    makeFiles({ "a.png", "b.png" });
    NodePtr root = JovMediaInfo::createNode();
    root->setUri(m_dir->path());
    root->setType(Pyra::JovDefs::MediaType_Folder);
    root->setConfig(m_config.data());
    NodePtr logo = JovMediaInfo::createNode();
    logo->setUri(QStringLiteral("qrc:///images/logo.svg"));
    logo->setType(Pyra::JovDefs::MediaType_Image);
    logo->setOnlyOnce(true);
    // Added before the folder is listed, the logo comes first, and the listing must keep it
    // although no file in the folder matches it: one logo and two files make 3 children.
    root->addMediaInfoChild(logo);
    root->updateChildren();
    QCOMPARE(root->children().size(), 3);

    // The wrap goes to a.png, not to the logo. Once handed out, the logo is marked as used and
    // leaves the children; the local pointer keeps it alive for the check.
    QCOMPARE(walk(root, 5), (QStringList { "<logo>", "a.png", "b.png", "a.png", "b.png" }));
    QVERIFY(logo->used());
    QCOMPARE(root->children().size(), 2);
}

void TestJovMediaInfo::emptyAndMissingFolders()
{
    // With nothing to play, a null node comes back, whether the folder is empty or doesn't exist,
    // and also when the successor of a null node is asked for.
    const NodePtr empty = makeRoot(m_dir->path());
    QVERIFY(!empty->hasMediaInfoChild());
    QVERIFY(!empty->firstMediaInfoChild());

    const NodePtr missing = makeRoot(m_dir->filePath(QStringLiteral("missing")));
    QVERIFY(!missing->firstMediaInfoChild());
    QVERIFY(!missing->nextMediaInfoChild(NodePtr(), false));

    // a folder that disappears keeps its last children
    makeFiles({ "sub/a.png" });
    const NodePtr gone = makeRoot(m_dir->filePath(QStringLiteral("sub")));
    QCOMPARE(gone->children().size(), 1);
    QVERIFY(QDir(m_dir->filePath(QStringLiteral("sub"))).removeRecursively());
    gone->updateChildren();
    QCOMPARE(gone->children().size(), 1);
}

void TestJovMediaInfo::onePagePdfHasNoPages()
{
    // broken.pdf has no page count, so it is an empty file and no valid PDF. Both documents still
    // appear in the walk, but neither gets page nodes: the single page is already shown by the
    // document node.
    makeFiles({ "one.pdf:1", "broken.pdf" });
    const NodePtr root = makeRoot(m_dir->path());
    QCOMPARE(walk(root, 3), (QStringList { "broken.pdf", "one.pdf", "broken.pdf" }));
    for (const NodePtr &child : root->children())
        QVERIFY(!child->hasMediaInfoChild());
}

void TestJovMediaInfo::shuffleRoundsArePermutationsWithoutRepeat_data()
{
    QTest::addColumn<QStringList>("files");
    // The number of different items in one round. In the second row these are a.png, doc.pdf,
    // doc.pdf#1 and doc.pdf#2; sub/x.png is not drawn, although the depth of 2 would let an
    // ordered walk reach it.
    QTest::addColumn<int>("candidates");
    QTest::newRow("five files") << QStringList { "a.png", "b.png", "c.png", "d.png", "e.png" } << 5;
    QTest::newRow("pages and a sub-folder") << QStringList { "a.png", "doc.pdf:3", "sub/x.png" } << 4;
    QTest::newRow("two files") << QStringList { "a.png", "b.png" } << 2;
}

void TestJovMediaInfo::shuffleRoundsArePermutationsWithoutRepeat()
{
    QFETCH(QStringList, files);
    QFETCH(int, candidates);

    makeFiles(files);
    m_config->setDirectoryHierarchyDepth(2);
    m_config->setShufflePlayback(true);
    const NodePtr root = makeRoot(m_dir->path());
    NodePtr current = root->firstMediaInfoChild();
    QVERIFY(current);

    // The start node is left out of the round, so it has to come up again within the first one.
    // With five files, 1000 steps make 200 full rounds.
    QSet<QString> round;
    QString previous = label(current);
    for (int i = 0; i < 1000; ++i) {
        current = step(root, current);
        QVERIFY(current);
        const QString name = label(current);
        // Needed besides the round check: the set is emptied after each round, so only this
        // comparison catches an item that ends one round and begins the next.
        QVERIFY2(name != previous, qPrintable(QStringLiteral("repeat at step %1: %2").arg(i).arg(name)));
        QVERIFY2(!name.startsWith(QLatin1String("sub/")), qPrintable(name));
        QVERIFY2(!round.contains(name), qPrintable(QStringLiteral("twice in a round: %1").arg(name)));
        round.insert(name);
        if (round.size() == candidates)
            round.clear();
        previous = name;
    }
}

void TestJovMediaInfo::shuffleBeginsInListingOrder()
{
    makeFiles({ "a.png", "b.png" });
    m_config->setShufflePlayback(true);
    const NodePtr root = makeRoot(m_dir->path());
    // Even when shuffling, the first node is the first in the listing; only the steps after it are
    // drawn.
    NodePtr only = root->firstMediaInfoChild();
    QCOMPARE(label(only), QStringLiteral("a.png"));

    QVERIFY(QFile::remove(m_dir->filePath(QStringLiteral("b.png"))));
    // one candidate: it is picked every time
    for (int i = 0; i < 5; ++i) {
        only = step(root, only);
        QCOMPARE(label(only), QStringLiteral("a.png"));
    }
}

// An id is made of positions counted from 1 and joined by underscores, from the root's child
// downwards. The folder c is the third child after a.png and b, and 5.png is the fifth in it,
// which gives "3_5". The empty folder b counts as well.
void TestJovMediaInfo::relationId()
{
    makeFiles({ "a.png", "b/", "c/1.png", "c/2.png", "c/3.png", "c/4.png", "c/5.png" });
    const NodePtr root = makeRoot(m_dir->path());
    QCOMPARE(root->children().at(0)->relationId(), QStringLiteral("1"));
    const NodePtr folder = root->children().at(2);
    folder->updateChildren();
    const NodePtr fifth = folder->children().at(4);
    QCOMPARE(fifth->relationId(), QStringLiteral("3_5"));

    // once taken, the path stays as it was handed over
    fifth->updateRelationId();
    // Without b, the folder c moves up to second place. The stored id must not follow by itself,
    // not even after the root is listed again; only updateRelationId() turns it into "2_5".
    QVERIFY(QDir(m_dir->filePath(QStringLiteral("b"))).removeRecursively());
    root->updateChildren();
    QCOMPARE(fifth->relationId(), QStringLiteral("3_5"));
    fifth->updateRelationId();
    QCOMPARE(fifth->relationId(), QStringLiteral("2_5"));
}

void TestJovMediaInfo::relationIdSnapshotIsSafeAcrossThreads()
{
    QStringList files;
    for (int i = 0; i < 20; ++i)
        files << QStringLiteral("f%1.png").arg(i);
    makeFiles(files);
    const NodePtr root = makeRoot(m_dir->path());
    const NodePtr node = root->children().at(10);
    // Taken before the reader starts, so that its first read already finds the stored id. f10.png
    // is at index 10 in natural order, hence "11".
    node->updateRelationId();

    QAtomicInt stop;
    QAtomicInt wrong;
    // The lambda holds its own shared pointer to the node but refers to the two counters on this
    // stack, so the test must wait for it before returning.
    QFuture<void> reader = QtConcurrent::run([node, &stop, &wrong]() {
        while (!stop.loadAcquire()) {
            if (node->relationId() != QLatin1String("11"))
                wrong.fetchAndAddRelaxed(1);
        }
    });
    // Refreshes the listing and stores the same id again while the other thread reads it; a torn
    // or empty value would be counted as wrong.
    for (int i = 0; i < 200; ++i) {
        root->updateChildren();
        node->updateRelationId();
    }
    stop.storeRelease(1);
    reader.waitForFinished();
    // A relaxed load is enough, as the reader has finished by now.
    QCOMPARE(wrong.loadRelaxed(), 0);
}

void TestJovMediaInfo::typeNames()
{
    QCOMPARE(JovMediaInfo::typeToString(Pyra::JovDefs::MediaType_Image), QStringLiteral("Image"));
    QCOMPARE(JovMediaInfo::typeToString(Pyra::JovDefs::MediaType_PDF), QStringLiteral("PDF"));
    // A value outside the enumeration must give a name as well.
    QCOMPARE(JovMediaInfo::typeToString(Pyra::JovDefs::MediaType(42)), QStringLiteral("Unknown"));
    makeFiles({ "a.mp4" });
    const NodePtr root = makeRoot(m_dir->path());
    QCOMPARE(root->children().first()->typeAsString(), QStringLiteral("Video"));
    QCOMPARE(root->typeAsString(), QStringLiteral("Folder"));
}

void TestJovMediaInfo::subtreeIsFreedWithTheRoot()
{
    makeFiles({ "a.png", "doc.pdf:3" });
    NodePtr root = makeRoot(m_dir->path());
    const NodePtr kept = root->firstMediaInfoChild();
    // The first page node of doc.pdf, two levels below the root. The weak pointer watches it
    // without keeping it alive.
    QWeakPointer<JovMediaInfo> page = root->children().at(1)->children().first();
    QVERIFY(!page.isNull());
    // Parents own their children, but a child doesn't own its parent. Dropping the root frees the
    // page, while the node held in kept survives and reports no parent.
    root.reset();
    QVERIFY(page.isNull());
    QVERIFY(kept);
    QVERIFY(!kept->mediaInfoParent());
}

// Drawing text in writePdf() uses fonts, which need a QGuiApplication; the main function without a
// GUI would not do.
QTEST_MAIN(TestJovMediaInfo)
#include "tst_jovmediainfo.moc"
