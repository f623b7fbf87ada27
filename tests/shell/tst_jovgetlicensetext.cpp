// The licence notice reader: file choice by language, reading order, separators, the early
// text of the program's own licence and the stops on a missing folder or an unreadable file.
#include "JovGetLicenseText.h"
#include "TestSupport.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using Pyra::JovGetLicenseText;

namespace {

// Builds the heading expected between two notices: three line feeds, five equals signs, the name,
// then 80 more equals signs and a line feed. A change to the reader's heading has to be matched
// here.
QString separator(const QString &name)
{
    return QStringLiteral("\n\n\n===== %1 %2\n").arg(name, QString(80, QLatin1Char('=')));
}

// Runs a reader on this thread and returns the texts it sent.
QStringList read(const QString &folder, int pauseMs = 0)
{
    JovGetLicenseText reader;
    reader.setFolderPath(folder);
    reader.setPauseMs(pauseMs);
    // Both spies must be connected before start(), because the texts are sent while it runs and
    // earlier signals are not replayed.
    QSignalSpy texts(&reader, &JovGetLicenseText::licenseTextGotten);
    QSignalSpy finished(&reader, &JovGetLicenseText::finished);
    reader.start();
    QStringList result;
    for (const auto &args : texts)
        result << args.at(0).toString();
    // The marker becomes an extra list entry, so a reader that finishes twice or not at all fails
    // the caller's list comparison.
    if (finished.count() != 1)
        result << QStringLiteral("<not finished once>");
    return result;
}

} // namespace

class TestJovGetLicenseText : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function and data row. choiceByLanguage() changes the default locale
    // for the whole process, which would otherwise alter the file choice in later tests.
    void cleanup() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void localisedName_data();
    void localisedName();
    void choiceByLanguage_data();
    void choiceByLanguage();
    void orderAndSeparators();
    void withoutOwnLicenceOneText();
    void missingFolder();
    void unreadableFileStops();
    void bundleNotices();
};

void TestJovGetLicenseText::localisedName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // The language goes in front of the dot. A name without a dot comes back unchanged, so such
    // notices have no localised variant.
    QTest::newRow("suffix") << "License.txt" << "License_ja.txt";
    QTest::newRow("dotted") << "LICENSE.Chromium" << "LICENSE_ja.Chromium";
    QTest::newRow("no dot") << "LICENSE_Qt" << "LICENSE_Qt";
    QTest::newRow("dash") << "LICENSE-LGPL-3" << "LICENSE-LGPL-3";
}

void TestJovGetLicenseText::localisedName()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(JovGetLicenseText().getFileNameByLocale(name, QStringLiteral("ja")), expected);
}

void TestJovGetLicenseText::choiceByLanguage_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("expected");
    // The three rows remove one candidate at a time, which pins the order: the locale's own file,
    // then the English one, then the plain name.
    QTest::newRow("Japanese file") << QStringList { "License_ja.txt", "License_en.txt", "License.txt" }
                                   << "License_ja.txt";
    QTest::newRow("English file") << QStringList { "License_en.txt", "License.txt" } << "License_en.txt";
    QTest::newRow("base name") << QStringList { "License.txt" } << "License.txt";
}

void TestJovGetLicenseText::choiceByLanguage()
{
    QFETCH(QStringList, files);
    QFETCH(QString, expected);
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    QTemporaryDir dir;
    // Each file contains its own name, so the text read back tells which file was chosen.
    for (const QString &file : files)
        QVERIFY(TestSupport::writeFile(dir.filePath(file), file.toUtf8()));
    // The program's own licence is sent first as a text of its own. The remaining notices follow
    // as a second text, which is empty here because there are none.
    QCOMPARE(read(dir.path()), QStringList({ expected, QString() }));
}

void TestJovGetLicenseText::orderAndSeparators()
{
    QTemporaryDir dir;
    // written in another order than the reading order; an empty file adds nothing
    for (const char *name : { "LICENSE_FFmpeg", "LICENSE_Qt", "License.txt", "LICENSE-LGPL-3", "LICENSE.Chromium" })
        QVERIFY(TestSupport::writeFile(dir.filePath(name), QByteArray("text of ") + name));
    QVERIFY(TestSupport::writeFile(dir.filePath("LICENSE_ZLIB"), QByteArray()));
    QElapsedTimer clock;
    clock.start();
    const QStringList texts = read(dir.path(), 300);
    // The pause lies between the two texts, so the whole run cannot take less than the 300 ms set.
    QVERIFY(clock.elapsed() >= 300);
    QCOMPARE(texts.size(), 2);
    QCOMPARE(texts.at(0), QStringLiteral("text of License.txt"));
    // The first notice of the second text has no heading before it; headings stand only between
    // notices. LICENSE_ZLIB is empty and leaves neither text nor heading.
    QCOMPARE(texts.at(1),
             QStringLiteral("text of LICENSE-LGPL-3") + separator("LICENSE_Qt") + "text of LICENSE_Qt"
                 + separator("LICENSE.Chromium") + "text of LICENSE.Chromium" + separator("LICENSE_FFmpeg")
                 + "text of LICENSE_FFmpeg");
}

void TestJovGetLicenseText::withoutOwnLicenceOneText()
{
    QTemporaryDir dir;
    QVERIFY(TestSupport::writeFile(dir.filePath("LICENSE_ICU"), "icu"));
    QVERIFY(TestSupport::writeFile(dir.filePath("LICENSE_PDFium"), "pdfium"));
    QElapsedTimer clock;
    clock.start();
    // no pause without the program's own licence, even with the full pause set
    QCOMPARE(read(dir.path(), 5000), QStringList({ "icu" + separator("LICENSE_PDFium") + "pdfium" }));
    // The limit lies below the 5000 ms pause, so a reader that waited would fail, while a slow
    // machine still has room.
    QVERIFY(clock.elapsed() < 4000);
}

void TestJovGetLicenseText::missingFolder()
{
    QTemporaryDir dir;
    // A folder that does not exist still produces one text, an empty one, and a normal finish.
    QCOMPARE(read(dir.filePath("absent")), QStringList({ QString() }));
}

void TestJovGetLicenseText::unreadableFileStops()
{
    QTemporaryDir dir;
    QVERIFY(TestSupport::writeFile(dir.filePath("LICENSE_ICU"), "icu"));
    // there, but not a file that opens
    QVERIFY(QDir(dir.path()).mkdir("LICENSE_ZLIB"));
    // LICENSE_Qt comes after LICENSE_ZLIB in the reading order, so its missing text shows that the
    // reader stopped at the directory instead of skipping it. What was read before the stop is
    // still sent.
    QVERIFY(TestSupport::writeFile(dir.filePath("LICENSE_Qt"), "qt"));
    QCOMPARE(read(dir.path()), QStringList({ "icu" }));
}

void TestJovGetLicenseText::bundleNotices()
{
    // the notices of the build's bundle, in reading order
    const QString folder = QStringLiteral(VISTRELA_RESOURCES_DIR "/LICENSE");
    QVERIFY(QFile::exists(folder + "/License.txt"));
    const QStringList texts = read(folder);
    QCOMPARE(texts.size(), 2);
    QVERIFY(texts.at(0).startsWith(QStringLiteral("Vistrela - End User License Agreement")));
    QVERIFY(texts.at(1).startsWith(QStringLiteral("                   GNU LESSER GENERAL PUBLIC LICENSE")));
    int last = 0;
    for (const char *name : { "LICENSE_MEDIAINFO", "LICENSE_ZLIB", "LICENSE_Qt", "LICENSE.Chromium",
                              "LICENSE_PDFium", "LICENSE_TinyEXIF" }) {
        const int at = texts.at(1).indexOf(separator(QLatin1String(name)));
        // indexOf() gives -1 for a missing heading, so this one comparison catches both an absent
        // notice and one out of order.
        QVERIFY2(at > last, name);
        last = at;
    }
}

QTEST_GUILESS_MAIN(TestJovGetLicenseText)
#include "tst_jovgetlicensetext.moc"
