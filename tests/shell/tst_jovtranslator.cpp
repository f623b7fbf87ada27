/*
 * Checks how translation files are found, loaded, ranked and removed again. The tests work on real
 * folders next to the test program and on the translations compiled in as resources. A translator
 * installs what it loads into the application, so its effect is observed through
 * QCoreApplication::translate, and it ends with unload() or the destructor. Default locale and
 * folders are shared by the whole process, which is why they are reset around each test.
 */
#include "JovDirectionModel.h"
#include "JovTranslator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTest>

using Pyra::JovTranslator;

namespace {

QString besideProgram()
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("translations"));
}

QString bundleResources()
{
    return QDir(QCoreApplication::applicationDirPath())
        .absoluteFilePath(QStringLiteral("../Resources/translations"));
}

// Removes the whole Resources folder beside the program's folder, not just the translations in it.
void removeFolders()
{
    QDir(besideProgram()).removeRecursively();
    QDir(QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../Resources")))
        .removeRecursively();
}

QString translated(const char *context, const char *text)
{
    return QCoreApplication::translate(context, text);
}

} // namespace

class TestJovTranslator : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void currentLocale_data();
    void currentLocale();
    void japaneseLocale();
    void englishLocale();
    void folders();
    void laterFolderTakesPrecedence();
    void brokenFileIsSkipped();
};

// Clears the folders before each test too, so leftovers of a run that was broken off cannot add
// files to the search.
void TestJovTranslator::init()
{
    removeFolders();
}

// The default locale outlives the test that set it; without the reset the next test would start in
// that language.
void TestJovTranslator::cleanup()
{
    removeFolders();
    QLocale::setDefault(QLocale::c());
}

// The language is the part of the locale's name before the underscore. QLocale fills in a
// territory, so "de" becomes "de_DE" and gives "de", whereas the name "C" has no underscore and
// gives an empty string.
void TestJovTranslator::currentLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("language");
    QTest::newRow("ja_JP") << "ja_JP" << "ja";
    QTest::newRow("en_US") << "en_US" << "en";
    QTest::newRow("language only gives its territory") << "de" << "de";
    QTest::newRow("C has no _") << "C" << "";
}

void TestJovTranslator::currentLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, language);
    QLocale::setDefault(QLocale(locale));
    QCOMPARE(JovTranslator::currentLocale(), language);
}

void TestJovTranslator::japaneseLocale()
{
    // as "--locale ja_JP" does: the default locale first, then the translator
    QLocale::setDefault(QLocale(QStringLiteral("ja_JP")));
    {
        // Lives in its own block so that the destructor runs before the last comparison, which
        // expects the source text again.
        JovTranslator translator(QCoreApplication::instance());
        QVERIFY(translator.loadByCurrentLocale());
        QCOMPARE(translated("Pyra::JovTransition", "Fade"), QStringLiteral("フェード"));
        QCOMPARE(translated("Pyra::JovDirectionModel", "Left to Right"), QStringLiteral("左から右へ"));

        // the direction list is translated on first use
        Pyra::JovDirectionModel model;
        QCOMPARE(model.data(model.index(0), Qt::DisplayRole).toString(), QStringLiteral("左から右へ"));
    }
    // the destructor uninstalls
    QCOMPARE(translated("Pyra::JovTransition", "Fade"), QStringLiteral("Fade"));
}

// When no file exists for the language, loading returns false and texts come out untranslated. An
// empty language is refused as well.
void TestJovTranslator::englishLocale()
{
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    JovTranslator translator(QCoreApplication::instance());
    QVERIFY(!translator.loadByCurrentLocale());
    QCOMPARE(translated("Pyra::JovTransition", "Fade"), QStringLiteral("Fade"));
    QVERIFY(!translator.load(QString()));
}

// The folder beside the program is listed although init() has removed it, while the one under
// Resources appears only once it exists. The resource path comes last, which also gives it the
// highest rank.
void TestJovTranslator::folders()
{
    {
        const JovTranslator translator(QCoreApplication::instance());
        QCOMPARE(translator.folders(), QStringList({ besideProgram(), QStringLiteral(":/translations") }));
    }
    QVERIFY(QDir().mkpath(bundleResources()));
    const JovTranslator translator(QCoreApplication::instance());
    // The expected path is cleaned because bundleResources() contains "..", which the returned
    // list has resolved.
    QCOMPARE(translator.folders(),
        QStringList({ besideProgram(), QDir::cleanPath(bundleResources()), QStringLiteral(":/translations") }));
}

// Qt asks the most recently installed translator first. Files are loaded in the order of
// folders(), so the resource file is asked before the fixture, and the fixture still answers for
// texts that only it has.
void TestJovTranslator::laterFolderTakesPrecedence()
{
    QVERIFY(QDir().mkpath(besideProgram()));
    QVERIFY(QFile::copy(QStringLiteral(FIXTURE_QM), besideProgram() + QStringLiteral("/Fixture_ja.qm")));

    JovTranslator translator(QCoreApplication::instance());
    QVERIFY(translator.load(QStringLiteral("ja")));
    // both files are installed
    QCOMPARE(translated("fixture", "Only in the fixture"), QStringLiteral("フィクスチャだけ"));
    // the resource one, installed later, wins where both translate
    QCOMPARE(translated("Pyra::JovDirectionModel", "Left to Right"), QStringLiteral("左から右へ"));

    translator.unload();
    QCOMPARE(translated("fixture", "Only in the fixture"), QStringLiteral("Only in the fixture"));
}

void TestJovTranslator::brokenFileIsSkipped()
{
    QVERIFY(QDir().mkpath(bundleResources()));
    QFile broken(bundleResources() + QStringLiteral("/Broken_xx.qm"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("no translation in here");
    // Closing writes the buffered text to disk; it has to happen before the file is loaded and
    // copied.
    broken.close();

    JovTranslator translator(QCoreApplication::instance());
    QVERIFY(!translator.load(QStringLiteral("xx")));

    // a broken file beside good ones leaves the good ones installed
    QVERIFY(QFile::copy(broken.fileName(), bundleResources() + QStringLiteral("/Broken_ja.qm")));
    // One usable file is enough for load() to return true, even with an unusable one for the same
    // language.
    QVERIFY(translator.load(QStringLiteral("ja")));
    QCOMPARE(translated("Pyra::JovTransition", "Fade"), QStringLiteral("フェード"));
}

QTEST_GUILESS_MAIN(TestJovTranslator)
#include "tst_jovtranslator.moc"
