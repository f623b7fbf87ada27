/*
 * Checks JovCommon's helpers: media types and times read from file names, domain and path
 * conversion, sorted folder listings, screen geometry, bounding of rectangles to the screens, and
 * access to objects in a QML engine. Each _data slot supplies rows for the slot of the same name.
 * The listing slots build the same set of files and folders in a fresh temporary directory, so
 * they share nothing on disk. The screen slots derive their expected values from the screens
 * present at run time, so a GUI application must exist before they run.
 */
#include "JovCommon.h"
#include "TestSupport.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>

using Pyra::JovCommon;
using namespace Pyra::JovDefs;

class TestJovCommon : public QObject
{
    Q_OBJECT
private slots:
    void mediaTypeByName_data();
    void mediaTypeByName();
    void suffixTables();
    void duration_data();
    void duration();
    void reverseDomain_data();
    void reverseDomain();
    void normalizeToFilePath_data();
    void normalizeToFilePath();
    void sortedListing_data();
    void sortedListing();
    void listingWrappers();
    void listingOfMissingFolder();
    void screens();
    void boundToScreens_data();
    void boundToScreens();
    void qmlHelpers();
};

// The type follows from the text after the last dot, whatever its case. archive.tar.pdf is
// therefore a PDF, while "clip.mp4." ends in an empty suffix and is unknown. None of these files
// is created, so the name alone has to be enough.
void TestJovCommon::mediaTypeByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::newRow("mixed case") << "clip.Mp4" << int(MediaType_Video);
    QTest::newRow("upper case") << "CLIP.MP4" << int(MediaType_Video);
    QTest::newRow("with folders") << "/a/b/clip.mp4" << int(MediaType_Video);
    QTest::newRow("jpeg") << "photo.jpeg" << int(MediaType_Image);
    QTest::newRow("svg") << "logo.svg" << int(MediaType_Image);
    QTest::newRow("webm") << "x.webm" << int(MediaType_Video);
    QTest::newRow("wmv") << "x.WMV" << int(MediaType_Video);
    QTest::newRow("webloc") << "site.webloc" << int(MediaType_Web);
    QTest::newRow("desktop") << "site.desktop" << int(MediaType_Web);
    QTest::newRow("html") << "page.html" << int(MediaType_Web);
    QTest::newRow("last suffix counts") << "archive.tar.pdf" << int(MediaType_PDF);
    QTest::newRow("text") << "notes.txt" << int(MediaType_Unknown);
    QTest::newRow("no suffix") << "README" << int(MediaType_Unknown);
    QTest::newRow("trailing dot") << "clip.mp4." << int(MediaType_Unknown);
    QTest::newRow("empty") << "" << int(MediaType_Unknown);
}

void TestJovCommon::mediaTypeByName()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    QCOMPARE(int(JovCommon::getMediaTypeByName(name)), type);
}

void TestJovCommon::suffixTables()
{
    // String lists compare element by element, so the order of suffixes within a type is fixed
    // here too. A new suffix also changes the total: 6 image, 11 video, 7 web and 1 PDF suffix
    // make 25.
    const auto &byType = JovCommon::extensionMediaTypeMap();
    QCOMPARE(byType.values(MediaType_Image), QStringList({ "BMP", "JPG", "JPEG", "GIF", "PNG", "SVG" }));
    QCOMPARE(byType.values(MediaType_Video),
        QStringList({ "AVI", "MPG", "MPEG", "MP4", "MPEG4", "M4P", "MOV", "WEBM", "MKV", "ASF", "WMV" }));
    QCOMPARE(byType.values(MediaType_Web),
        QStringList({ "WEBSITE", "URL", "HTM", "HTML", "DESKTOP", "WEBLOC", "FILELOC" }));
    QCOMPARE(byType.values(MediaType_PDF), QStringList({ "PDF" }));
    QCOMPARE(byType.size(), 25);

    const auto &bySuffix = JovCommon::mediaTypeExtensionMap();
    QCOMPARE(bySuffix.size(), 25);
    // The two tables must be inverses: looking up a suffix has to give the type it is listed
    // under, so no suffix can belong to two types.
    for (auto it = byType.cbegin(); it != byType.cend(); ++it)
        QCOMPARE(bySuffix.value(it.value()), it.key());

    QCOMPARE(JovCommon::extensionExceptFolder(),
        QStringList({ "APP", "BAK", "GIT", "EXCEPT", "WEB", "WITHOUT", "PHOTOSLIBRARY" }));
}

// Results are in milliseconds: a plain number counts as seconds, one followed by ms as
// milliseconds. Milliseconds below 1000 have 1000 added, so t2ms gives 1002 and t500MS gives 1500,
// while 1000 and 1500 stay. -1 stands for no time found and for negative times, except -2, which
// is passed through.
void TestJovCommon::duration_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("seconds") << "photo@t10.jpg" << qint64(10000);
    QTest::newRow("explicit plus") << "photo@t+5.jpg" << qint64(5000);
    QTest::newRow("small milliseconds") << "a@t2ms.jpg" << qint64(1002);
    QTest::newRow("milliseconds") << "photo@t1500ms.jpg" << qint64(1500);
    QTest::newRow("exactly 1000 ms") << "photo@t1000ms.jpg" << qint64(1000);
    QTest::newRow("milliseconds upper case") << "photo@t500MS.jpg" << qint64(1500);
    QTest::newRow("other letters any case") << "photo@T3S.jpg" << qint64(3000);
    QTest::newRow("video's own length") << "clip@t-2.mp4" << qint64(-2);
    QTest::newRow("zero") << "photo@t0.jpg" << qint64(0);
    QTest::newRow("other negative") << "photo@t-7.jpg" << qint64(-1);
    QTest::newRow("no number") << "photo@x.jpg" << qint64(-1);
    QTest::newRow("t without digits") << "photo@tx.jpg" << qint64(-1);
    QTest::newRow("second segment") << "photo@tx@t4.jpg" << qint64(4000);
    QTest::newRow("further dot") << "photo@t4.final.jpg" << qint64(4000);
    QTest::newRow("name starts with @") << "@t5.jpg" << qint64(5000);
    QTest::newRow("empty segment skipped") << "photo@@t6.jpg" << qint64(6000);
    QTest::newRow("match inside segment") << "photo@show t7 now.jpg" << qint64(7000);
    QTest::newRow("full path") << "/media/show/photo@t8.jpg" << qint64(8000);
    // text before the first "@" is the plain name and never carries a time
    QTest::newRow("no @, digits after t") << "cat1.jpg" << qint64(-1);
    QTest::newRow("no @, t and digits") << "t5.jpg" << qint64(-1);
    QTest::newRow("name part ignored") << "street5@t10.jpg" << qint64(10000);
    QTest::newRow("name part only number") << "street5@x.jpg" << qint64(-1);
    QTest::newRow("time in folder name") << "/show@t9/photo.jpg" << qint64(-1);
    QTest::newRow("no @") << "photo.jpg" << qint64(-1);
    QTest::newRow("empty") << "" << qint64(-1);
    // seconds whose milliseconds leave the 64-bit range are limited, not wrapped
    QTest::newRow("largest exact seconds") << "a@t9223372036854775.jpg" << qint64(9223372036854775000);
    // This many seconds would be 9223372036854776000 ms, above the 64-bit limit of
    // 9223372036854775807; one second less still fits.
    QTest::newRow("seconds overflow") << "a@t9223372036854776.jpg" << std::numeric_limits<qint64>::max();
    QTest::newRow("largest milliseconds")
        << "a@t9223372036854775807ms.jpg" << std::numeric_limits<qint64>::max();
    // Here the number itself does not fit in 64 bits, so it counts as no time instead of being
    // limited.
    QTest::newRow("digits beyond 64 bits") << "a@t99999999999999999999.jpg" << qint64(-1);
}

void TestJovCommon::duration()
{
    QFETCH(QString, name);
    QFETCH(qint64, expected);
    QCOMPARE(JovCommon::extractDurationFromName(name), expected);
    QCOMPARE(JovCommon::extractDurationFromName(QFileInfo(name)), expected);
}

// Labels come out in reverse order, empty ones included: ".a" has an empty label and a, which
// gives "a." when turned round. The flag adds one dot at the end, even to an empty text.
void TestJovCommon::reverseDomain_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("trailingDot");
    QTest::addColumn<QString>("expected");
    QTest::newRow("three labels") << "a.b.c" << false << "c.b.a";
    QTest::newRow("three labels, dot") << "a.b.c" << true << "c.b.a.";
    QTest::newRow("empty label kept") << "a..b" << false << "b..a";
    QTest::newRow("maker domain") << "morvane.com" << true << "com.morvane.";
    QTest::newRow("one label") << "x" << false << "x";
    QTest::newRow("leading dot") << ".a" << false << "a.";
    QTest::newRow("empty, dot") << "" << true << ".";
    QTest::newRow("empty") << "" << false << "";
}

void TestJovCommon::reverseDomain()
{
    QFETCH(QString, text);
    QFETCH(bool, trailingDot);
    QFETCH(QString, expected);
    QCOMPARE(JovCommon::getReverseDomainString(text, trailingDot), expected);
}

// Percent codes are decoded only in a file URL. In a plain path %25 can be part of the real name,
// so decoding it would point to another file.
void TestJovCommon::normalizeToFilePath_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("file url, encoded blank") << "file:///Users/a/b%20c.jpg"
                                             << "/Users/a/b c.jpg";
    QTest::newRow("scheme in capitals") << "FILE:///Users/a/b%20c.jpg"
                                        << "/Users/a/b c.jpg";
    QTest::newRow("plain path") << "/tmp/x.png"
                                << "/tmp/x.png";
    QTest::newRow("plain path with percent") << "/tmp/100%25.png"
                                             << "/tmp/100%25.png";
    QTest::newRow("plain path with blank") << "/tmp/b c.png"
                                           << "/tmp/b c.png";
    QTest::newRow("empty") << ""
                           << "";
}

void TestJovCommon::normalizeToFilePath()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(JovCommon::normalizeToFilePath(input), expected);
}

namespace {

QStringList names(const QFileInfoList &list)
{
    QStringList result;
    for (const QFileInfo &info : list)
        result << info.fileName();
    return result;
}

// A content folder with files and folders of every kind the listing has to tell apart.
bool makeContentFolder(const QString &root)
{
    const QStringList files = { "img10.jpg", "img2.jpg", "img02.jpg", "img002.jpg", "img1.PNG", "clip.Mp4",
        "doc.pdf", "page.html", "readme.txt", "noext", ".hidden.jpg" };
    // A failure is returned, not asserted, so that QVERIFY in the calling slot can end that slot.
    for (const QString &file : files) {
        if (!TestSupport::writeFile(root + "/" + file, "x"))
            return false;
    }
    // Photos 2 and b.d are ordinary folders, and sub.mov is a folder with a video suffix. The
    // other four end in suffixes from extensionExceptFolder, in mixed case, and must be missing
    // from the listings below.
    const QStringList folders
        = { "Photos 2", "b.d", "Lib.photoslibrary", "Old.BAK", "x.app", "sub.mov", "repo.git" };
    for (const QString &folder : folders) {
        if (!QDir(root).mkdir(folder))
            return false;
    }
    return true;
}

} // namespace

// The expected order is the same for each row, so the sort must not depend on the default locale.
// An empty locale leaves the default unchanged.
void TestJovCommon::sortedListing_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("process default") << "";
    QTest::newRow("C") << "C";
    QTest::newRow("English") << "en_US";
    QTest::newRow("Japanese") << "ja_JP";
}

void TestJovCommon::sortedListing()
{
    QFETCH(QString, locale);
    // Copies the current default locale, so it has to be constructed before setDefault is called.
    const QLocale previous;
    if (!locale.isEmpty())
        QLocale::setDefault(QLocale(locale));
    // The test macros return from the slot on failure; the guard restores the locale on that path
    // too, or later slots would run with the wrong one.
    const auto restore = qScopeGuard([&previous] { QLocale::setDefault(previous); });

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(makeContentFolder(dir.path()));

    // With the folder check on, folders need no media suffix but must not have an excluded one.
    // Files still need a media suffix, which drops readme.txt and noext; .hidden.jpg is missing
    // because the filter lacks QDir::Hidden.
    const QFileInfoList list = JovCommon::getSortedEntryList(
        QDir::toNativeSeparators(dir.path()), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, true);
    // natural order, files and folders together; names the collator finds equal by exact name
    const QStringList expected = { "b.d", "clip.Mp4", "doc.pdf", "img1.PNG", "img002.jpg", "img02.jpg",
        "img2.jpg", "img10.jpg", "page.html", "Photos 2", "sub.mov" };
    // img002, img02 and img2 all count as 2, so the exact names decide: 0 sorts before 2, which
    // puts the name with the most zeros first. img10 follows because 10 is greater than 2.
    QCOMPARE(names(list), expected);
    QCOMPARE(list.first().absoluteFilePath(), dir.path() + "/b.d");
}

void TestJovCommon::listingWrappers()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(makeContentFolder(dir.path()));

    const QStringList files = { "clip.Mp4", "doc.pdf", "img1.PNG", "img002.jpg", "img02.jpg", "img2.jpg",
        "img10.jpg", "page.html" };
    QCOMPARE(names(JovCommon::getFileInfoListForFile(dir.path())), files);
    // without the folder check a folder survives only when its name ends in a media suffix
    QCOMPARE(names(JovCommon::getFileInfoListForDir(dir.path())), QStringList({ "sub.mov" }));
    // Appending sub.mov gives the sorted order because it comes after page.html. b.d and Photos 2
    // are absent, as without the folder check.
    QCOMPARE(names(JovCommon::getFileInfoListForBoth(dir.path())), files + QStringList({ "sub.mov" }));
    QCOMPARE(names(JovCommon::getSortedEntryList(
                 dir.path(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, false)),
        QStringList({ "clip.Mp4", "doc.pdf", "img1.PNG", "img002.jpg", "img02.jpg", "img2.jpg", "img10.jpg",
            "page.html", "sub.mov" }));
}

void TestJovCommon::listingOfMissingFolder()
{
    QVERIFY(JovCommon::getSortedEntryList("/no/such/folder", QDir::Files | QDir::Dirs, true).isEmpty());
}

void TestJovCommon::screens()
{
    QScreen *primary = QGuiApplication::primaryScreen();
    QVERIFY(primary);
    const QRect geometry = primary->geometry();
    QVERIFY(geometry.isValid());
    QCOMPARE(JovCommon::getPrimaryScreenRect(), geometry);
    QCOMPARE(JovCommon::getScreenRectByPoint(geometry.center()), geometry);
    // A point on no screen gives a null rectangle; the offset must be larger than the whole screen
    // layout.
    QVERIFY(JovCommon::getScreenRectByPoint(geometry.bottomRight() + QPoint(100000, 100000)).isNull());

    QCOMPARE(JovCommon::getScreenManagerQmlName(2), QStringLiteral("screen_2"));
    QCOMPARE(JovCommon::getScreenManagerQmlName(0), QStringLiteral("screen_0"));
}

void TestJovCommon::boundToScreens_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QRect>("bounded");
    // Becomes the rectangle round all screens, as uniting a null rectangle with a geometry gives
    // that geometry. QRect::right() is x + width - 1, so a rectangle 250 wide that ends at the
    // edge starts at right - 249; bottom() works the same way.
    QRect d;
    for (const QScreen *screen : QGuiApplication::screens())
        d |= screen->geometry();
    const QSize smallest(250, 250);
    // a rectangle that is not shown as asked is shown wholly
    QTest::newRow("1x1 at the far corner, minimum 250") << QRect(INT_MAX, INT_MAX, 1, 1) << smallest
                                                        << QRect(d.right() - 249, d.bottom() - 249, 250, 250);
    QTest::newRow("1x1 at the last pixel, minimum 250") << QRect(d.right(), d.bottom(), 1, 1) << smallest
                                                        << QRect(d.right() - 249, d.bottom() - 249, 250, 250);
    QTest::newRow("1x1 at the origin, minimum 250") << QRect(d.topLeft(), QSize(1, 1)) << smallest
                                                    << QRect(d.topLeft(), smallest);
    // The minimum is applied before the position: 300 x 200 grows to 300 x 250, and that size has
    // to fit, hence right - 299 and bottom - 249.
    QTest::newRow("beyond the bottom right, minimum 250") << QRect(d.right() + 3721, d.bottom() + 4201, 300, 200)
                                                          << smallest
                                                          << QRect(d.right() - 299, d.bottom() - 249, 300, 250);
    // partly off the screens: moved wholly onto them, however much of it lies on them
    QTest::newRow("partly outside, minimum 250") << QRect(d.right() - 49, d.y() - 30, 300, 250) << smallest
                                                 << QRect(d.right() - 299, d.y(), 300, 250);
    // Exactly 250 x 250 of this rectangle lies inside, as 50 of its 300 columns and 30 of its 280
    // rows stick out. It is moved all the same, so showing a part of the minimum size is not
    // enough.
    QTest::newRow("250 inside, minimum 250") << QRect(d.right() - 249, d.y() - 30, 300, 280) << smallest
                                             << QRect(d.right() - 299, d.y(), 300, 280);
    const QSize none; // the default minimum
    QTest::newRow("inside") << QRect(d.x() + 10, d.y() + 20, 100, 50) << none
                            << QRect(d.x() + 10, d.y() + 20, 100, 50);
    QTest::newRow("partly outside") << QRect(d.right() - 49, d.y() - 30, 100, 50) << none
                                    << QRect(d.right() - 99, d.y(), 100, 50);
    QTest::newRow("larger than the screens") << QRect(d.topLeft(), QSize(32768, 32768)) << none << d;
    QTest::newRow("largest size") << QRect(d.x(), d.y(), INT_MAX, INT_MAX) << none << d;
    // Its right and bottom edges are at INT_MIN + INT_MAX - 1 = -2, so the result must follow from
    // the size and not from where the rectangle ends.
    QTest::newRow("lowest origin, largest size") << QRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX) << none << d;
    QTest::newRow("beyond the bottom right") << QRect(99999, 99999, 100, 50) << none
                                             << QRect(d.right() - 99, d.bottom() - 49, 100, 50);
    QTest::newRow("before the top left") << QRect(-5000, -5000, 100, 50) << none << QRect(d.x(), d.y(), 100, 50);
    QTest::newRow("no size") << QRect(d.x() + 5, d.y() + 5, 0, 0) << none << QRect(d.x() + 5, d.y() + 5, 1, 1);
}

void TestJovCommon::boundToScreens()
{
    QFETCH(QRect, rect);
    QFETCH(QSize, minimum);
    // A default QSize is -1 x -1 and so invalid; rows with it call the function without a minimum,
    // which tests the function's own default.
    QTEST(minimum.isValid() ? JovCommon::boundToScreens(rect, minimum) : JovCommon::boundToScreens(rect), "bounded");
}

void TestJovCommon::qmlHelpers()
{
    QVERIFY(!JovCommon::attachObjectToQmlEngine(nullptr, this, "x"));
    QVERIFY(!JovCommon::getItem(nullptr, "x"));
    QVERIFY(JovCommon::getQmlIdFromItem(nullptr).isEmpty());

    QQmlApplicationEngine engine;
    // Nothing is loaded yet, so there is no root object to search.
    QVERIFY(!JovCommon::getItem(&engine, "inner"));
    QVERIFY(!JovCommon::attachObjectToQmlEngine(&engine, static_cast<QObject *>(nullptr), "x"));
    QObject published;
    published.setObjectName("published");
    // Both properties have to be in the root context before loadData, because the binding of seen
    // reads them while the window is created.
    QVERIFY(JovCommon::attachObjectToQmlEngine(&engine, &published, "helperObject"));
    QVERIFY(JovCommon::attachObjectToQmlEngine(&engine, QVariant(42), "helperValue"));
    QCOMPARE(engine.rootContext()->contextProperty("helperObject").value<QObject *>(), &published);
    QCOMPARE(engine.rootContext()->contextProperty("helperValue").toInt(), 42);

    engine.loadData(R"(
        import QtQuick
        Window {
            visible: false
            property string seen: helperObject.objectName + helperValue
            Item {
                Item { id: innerItem; objectName: "inner" }
            }
        })");
    QCOMPARE(engine.rootObjects().size(), 1);
    QCOMPARE(engine.rootObjects().first()->property("seen").toString(), QStringLiteral("published42"));

    // The item is nested two levels deep, so looking at the window's direct children would not
    // find it. The search goes by objectName, here inner, while the id innerItem is read back from
    // the item.
    QQuickItem *inner = JovCommon::getItem(&engine, "inner");
    QVERIFY(inner);
    QCOMPARE(JovCommon::getQmlIdFromItem(inner), QStringLiteral("innerItem"));
    QVERIFY(!JovCommon::getItem(&engine, "missing"));

    // Created in C++ and not from QML, so it has no id to report.
    QQuickItem plain;
    QVERIFY(JovCommon::getQmlIdFromItem(&plain).isEmpty());
}

// QScreen and Qt Quick need a GUI application; QTEST_GUILESS_MAIN would create only a
// QCoreApplication.
QTEST_MAIN(TestJovCommon)
#include "tst_jovcommon.moc"
