/*
 * Exercises the manager object that QML calls for path checks, file URLs, choosers, date names,
 * schedule look-ups, the clipboard and the cursor. A test that needs the manager builds its own,
 * after the JovConfig record if it uses one; the first test relies on no record existing. Path
 * checks answer through signals, while the choosers block in a modal dialog that DialogDriver
 * answers from a timer. The tests share a temporary directory with one folder and one file, to
 * which some of them add more. The default locale and the override cursor belong to the whole
 * process, so cleanup resets them after each test.
 */
#include "JovConfig.h"
#include "JovConfigManager.h"
#include "ScheduleFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using Pyra::JovConfig;
using Pyra::JovConfigManager;
using Pyra::JovNameWithValue;

namespace {

// Answers the next modal file dialog: records what it shows, then picks the path or cancels.
class DialogDriver : public QObject
{
public:
    // A modal dialog blocks the chooser call until it closes, so the test cannot act on it
    // afterwards. The driver must exist before that call: its timer fires every 20 ms inside the
    // dialog's own event loop. An empty pick means cancel.
    explicit DialogDriver(const QString &pick)
        : m_pick(pick)
    {
        connect(&m_timer, &QTimer::timeout, this, [this]() {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Stopped before the dialog is closed, so one driver answers one dialog and no later
            // tick acts on it again.
            m_timer.stop();
            shown = true;
            // Read before the pick is applied, because setDirectory below would overwrite the
            // folder in which the dialog opened.
            directory = dialog->directory().absolutePath();
            title = dialog->windowTitle();
            filters = dialog->nameFilters();
            if (m_pick.isEmpty()) {
                dialog->reject();
            } else {
                const QFileInfo pick(m_pick);
                // A folder is picked by making it the dialog's current directory, a file by typing
                // its full path.
                if (dialog->fileMode() == QFileDialog::Directory) {
                    dialog->setDirectory(pick.absoluteFilePath());
                } else {
                    // the focused name field ignores selectFile(): type the path instead
                    if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                        edit->setText(pick.absoluteFilePath());
                }
                // QFileDialog declares accept() as protected, while it is public in QDialog. The
                // cast makes the call compile, and since the function is virtual the file dialog's
                // own version still runs.
                static_cast<QDialog *>(dialog)->accept();
                // a dialog that refused the pick must not hang the test
                if (dialog->isVisible())
                    dialog->reject();
            }
        });
        m_timer.start(20);
    }

    // Stays false when no file dialog came up, which is what choosersWithoutItem checks.
    bool shown = false;
    QString directory;
    QString title;
    QStringList filters;

private:
    QString m_pick;
    QTimer m_timer;
};

// The choosers hand over the chosen path by calling one of these functions on the item they were
// given. One parameter has a type annotation and the other has none, so both kinds of function get
// called.
const char *ChooserQml = R"(
import QtQuick
Item {
    property string folder: ""
    property string file: ""
    function setDataFolderPath(path) { folder = path }
    function setFilePath(path: string) { file = path }
}
)";

// Keeps the order of the list, so a comparison with the result also checks the sequence. The items
// are only read and stay with the caller.
QStringList namesOf(const QList<JovNameWithValue *> &list)
{
    QStringList names;
    for (const JovNameWithValue *item : list)
        names << item->name();
    return names;
}

QVariantList valuesOf(const QList<JovNameWithValue *> &list)
{
    QVariantList values;
    for (const JovNameWithValue *item : list)
        values << item->value();
    return values;
}

} // namespace

class TestJovConfigManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void folderCheckWithoutRecord();
    void immediateAnswers_data();
    void immediateAnswers();
    void backgroundChecks_data();
    void backgroundChecks();
    void checksFromQml();

    void urls();
    void directoryChooser();
    void scheduleFileChooser_data();
    void scheduleFileChooser();
    void choosersWithoutItem();

    void datePartsOrder_data();
    void datePartsOrder();
    void monthNames();
    void yearNames_data();
    void yearNames();
    void dayNames_data();
    void dayNames();
    void namesInQml();
    void nameWithValue();

    void scheduleInfoError();
    void scheduleInfo_data();
    void scheduleInfo();

    void clipboardAndCursor();

private:
    QTemporaryDir m_dir;
};

void TestJovConfigManager::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("folder"))));
    // An empty result from runSql means success.
    QVERIFY(ScheduleFixture::runSql(m_dir.filePath(QStringLiteral("file.db")), { "CREATE TABLE t (a)" }).isEmpty());
}

// Runs after each test, even a failed one. Override cursors form a stack, so they are popped until
// none is left.
void TestJovConfigManager::cleanup()
{
    QLocale::setDefault(QLocale::c());
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

// Depends on no JovConfig being alive, which the first check makes sure of. Without a record even
// an existing folder is reported as invalid.
void TestJovConfigManager::folderCheckWithoutRecord()
{
    QVERIFY(!JovConfig::instance());
    JovConfigManager manager;
    QSignalSpy spy(&manager, &JovConfigManager::directoryPathValidated);
    manager.validateDirectoryPathAsync(m_dir.filePath(QStringLiteral("folder")), this);
    // The wait only notices a signal emitted after it starts, so this answer has to arrive after
    // the call has returned.
    QVERIFY(spy.wait(5000));
    QCOMPARE(spy.at(0).at(1).toBool(), false);
    // The object passed in comes back as the third argument, which lets a listener recognise its
    // own request.
    QCOMPARE(spy.at(0).at(2).value<const QObject *>(), this);
}

// These paths are refused for their form, not for what is on disk: "/" is an existing folder on
// Unix and "folder" exists inside the test directory, yet both must give false.
void TestJovConfigManager::immediateAnswers_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("empty") << QString();
    QTest::newRow("relative") << QStringLiteral("folder");
    QTest::newRow("dot relative") << QStringLiteral("./folder");
    QTest::newRow("root alone") << QStringLiteral("/");
    QTest::newRow("drive without a name") << QStringLiteral("C:\\");
}

void TestJovConfigManager::immediateAnswers()
{
    QFETCH(QString, path);
    // With a record present, a false answer comes from the path and not from the missing record,
    // as it does in folderCheckWithoutRecord.
    JovConfig config;
    JovConfigManager manager;
    for (bool folder : { true, false }) {
        // The choice between the two signals compiles because both have the same parameter list.
        // The spy is made anew for each check, so a count of 1 refers to that check alone.
        QSignalSpy spy(&manager,
            folder ? &JovConfigManager::directoryPathValidated : &JovConfigManager::filePathValidated);
        if (folder)
            manager.validateDirectoryPathAsync(path, this);
        else
            manager.validateFilePathAsync(path, this);
        // answered before the call returns
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), path);
        QCOMPARE(spy.at(0).at(1).toBool(), false);
        QCOMPARE(spy.at(0).at(2).value<const QObject *>(), this);
    }
}

void TestJovConfigManager::backgroundChecks_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("isFolder");
    QTest::addColumn<bool>("isFile");
    const QString folder = m_dir.filePath(QStringLiteral("folder"));
    QTest::newRow("folder") << folder << true << false;
    // The path is reported exactly as it was passed, so the answer for this row must still end in
    // a slash.
    QTest::newRow("folder with a trailing slash") << folder + QLatin1Char('/') << true << false;
    QTest::newRow("file") << m_dir.filePath(QStringLiteral("file.db")) << false << true;
    QTest::newRow("missing") << m_dir.filePath(QStringLiteral("missing")) << false << false;
    QTest::newRow("drive path") << QStringLiteral("c:\\content") << false << false;
    QTest::newRow("network path") << QStringLiteral("\\\\server\\share") << false << false;
}

void TestJovConfigManager::backgroundChecks()
{
    QFETCH(QString, path);
    QFETCH(bool, isFolder);
    QFETCH(bool, isFile);
    JovConfig config;
    JovConfigManager manager;

    QSignalSpy folderSpy(&manager, &JovConfigManager::directoryPathValidated);
    QSignalSpy fileSpy(&manager, &JovConfigManager::filePathValidated);
    // A null target is allowed and comes back as null. The file check passes the record instead,
    // since any QObject can serve as the target.
    manager.validateDirectoryPathAsync(path, nullptr);
    manager.validateFilePathAsync(path, &config);
    // The two checks may finish in either order, so the wait is on the sum of both counts.
    QTRY_COMPARE_WITH_TIMEOUT(folderSpy.count() + fileSpy.count(), 2, 5000);
    QCOMPARE(folderSpy.at(0).at(0).toString(), path);
    QCOMPARE(folderSpy.at(0).at(1).toBool(), isFolder);
    QCOMPARE(folderSpy.at(0).at(2).value<const QObject *>(), nullptr);
    QCOMPARE(fileSpy.at(0).at(1).toBool(), isFile);
    QCOMPARE(fileSpy.at(0).at(2).value<const QObject *>(), &config);
}

void TestJovConfigManager::checksFromQml()
{
    JovConfig config;
    // Declared before the engine and therefore destroyed after it, so the QML never outlives the
    // object it refers to.
    JovConfigManager manager;
    QQmlEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("configManager"), &manager);
    QQmlComponent component(&engine);
    // The signal reaches every listener, so the handler keeps only answers for its own target and
    // for the path it asked about last. check() stores the path before asking, because an answer
    // can come before the call returns and would otherwise be compared with the previous path.
    component.setData(R"(
import QtQuick
Item {
    id: page
    property string path: ""
    property var answers: []
    Item { id: field }
    Connections {
        target: configManager
        function onDirectoryPathValidated(path, isValid, target) {
            if (target === field && path === page.path)
                page.answers = page.answers.concat([isValid])
        }
    }
    function check(p) { path = p; configManager.validateDirectoryPathAsync(p, field) }
}
)",
        QUrl());
    QScopedPointer<QObject> page(component.create());
    QVERIFY2(page, qPrintable(component.errorString()));

    // An untyped QML parameter is a QVariant to the meta-object system, so the argument has to be
    // wrapped as one.
    QMetaObject::invokeMethod(page.data(), "check", Q_ARG(QVariant, QString()));
    // Compared without waiting: an empty path is answered during the call. The existing folder
    // below is answered later, hence the polling there.
    QCOMPARE(page->property("answers").toList(), QVariantList({ false }));
    QMetaObject::invokeMethod(page.data(), "check", Q_ARG(QVariant, m_dir.filePath(QStringLiteral("folder"))));
    QTRY_COMPARE_WITH_TIMEOUT(page->property("answers").toList(), QVariantList({ false, true }), 5000);
}

void TestJovConfigManager::urls()
{
    JovConfigManager manager;
    const QString folder = m_dir.filePath(QStringLiteral("folder"));
    const QString file = m_dir.filePath(QStringLiteral("file.db"));
    const QString folderUrl = QUrl::fromLocalFile(folder).toString();
    const QString fileUrl = QUrl::fromLocalFile(file).toString();

    // isDirectory and isFile expect a file URL, so a plain path gives false even though the folder
    // exists.
    QVERIFY(!manager.isDirectory(folder));
    QVERIFY(manager.isDirectory(folderUrl));
    QVERIFY(!manager.isDirectory(fileUrl));
    QVERIFY(!manager.isDirectory(QStringLiteral("FILE:") + folderUrl.mid(5)));
    QVERIFY(!manager.isFile(file));
    QVERIFY(manager.isFile(fileUrl));
    QVERIFY(!manager.isFile(folderUrl));

    QCOMPARE(manager.getLocalPathFromUrl(QStringLiteral("FILE:") + folderUrl.mid(5)), folder);
    QCOMPARE(manager.getLocalPathFromUrl(folderUrl), folder);
    // Whatever is not a file URL comes back unchanged, be it a web address or a relative path.
    QCOMPARE(manager.getLocalPathFromUrl(QStringLiteral("https://example.com/a")),
        QStringLiteral("https://example.com/a"));
    QCOMPARE(manager.getLocalPathFromUrl(QStringLiteral("relative/path")), QStringLiteral("relative/path"));

    QCOMPARE(manager.toNativeSeparators(QStringLiteral("/a/b")), QDir::toNativeSeparators(QStringLiteral("/a/b")));
    QCOMPARE(manager.fromNativeSeparators(QStringLiteral("/a/b")), QStringLiteral("/a/b"));
}

void TestJovConfigManager::directoryChooser()
{
    JovConfigManager manager;
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(ChooserQml, QUrl());
    QScopedPointer<QObject> item(component.create());
    QVERIFY2(item, qPrintable(component.errorString()));
    const QString folder = m_dir.filePath(QStringLiteral("folder"));

    {
        // An empty pick cancels the dialog; the item's function must then not be called, so
        // "folder" stays empty.
        DialogDriver cancel { QString() };
        manager.openDirectoryChooser(qobject_cast<QQuickItem *>(item.data()), m_dir.path());
        QVERIFY(cancel.shown);
        QCOMPARE(cancel.directory, m_dir.path());
        QCOMPARE(item->property("folder").toString(), QString());
    }
    DialogDriver pick { folder };
    manager.openDirectoryChooser(qobject_cast<QQuickItem *>(item.data()), m_dir.path());
    QVERIFY(pick.shown);
    // The path is already set when the call returns, and it uses the platform's separators.
    QCOMPARE(item->property("folder").toString(), QDir::toNativeSeparators(folder));
}

// The start folder follows from the given path: an existing file opens its parent, an existing
// folder opens itself, and an empty or missing path falls back to the schedule folder under the
// user's documents.
void TestJovConfigManager::scheduleFileChooser_data()
{
    QTest::addColumn<QString>("defaultPath");
    QTest::addColumn<QString>("expectedFolder");
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString schedules = documents + QStringLiteral("/Vistrela/schedule");
    QTest::newRow("empty") << QString() << schedules;
    QTest::newRow("an existing file") << m_dir.filePath(QStringLiteral("file.db")) << m_dir.path();
    QTest::newRow("an existing folder") << m_dir.filePath(QStringLiteral("folder"))
                                        << m_dir.filePath(QStringLiteral("folder"));
    QTest::newRow("nothing there") << m_dir.filePath(QStringLiteral("missing")) << schedules;
    // This has to equal what getDefaultSchedulePath() gives for the "config" folder set in the
    // test body. It names an existing file, so without its special treatment the dialog would open
    // in "config" like the row for file.db.
    QTest::newRow("the default schedule") << m_dir.filePath(QStringLiteral("config/schedule.qxscd"))
                                          << schedules;
}

void TestJovConfigManager::scheduleFileChooser()
{
    QFETCH(QString, defaultPath);
    QFETCH(QString, expectedFolder);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Made beforehand, because a dialog can only open in a folder that exists.
    QVERIFY(QDir().mkpath(documents + QStringLiteral("/Vistrela/schedule")));

    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("config"))));
    JovConfig config;
    config.setDirPath(m_dir.filePath(QStringLiteral("config")));
    // the default schedule file exists, and still counts as no choice
    QFile defaultSchedule(config.getDefaultSchedulePath());
    QVERIFY(defaultSchedule.open(QIODevice::WriteOnly));
    defaultSchedule.close();

    JovConfigManager manager;
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(ChooserQml, QUrl());
    QScopedPointer<QObject> item(component.create());
    QVERIFY2(item, qPrintable(component.errorString()));

    // The file is really created, so that a dialog which takes only existing files accepts it.
    const QString file = m_dir.filePath(QStringLiteral("picked.qxscd"));
    QFile picked(file);
    QVERIFY(picked.open(QIODevice::WriteOnly));
    picked.close();
    DialogDriver pick { file };
    manager.openScheduleFileChooser(qobject_cast<QQuickItem *>(item.data()), defaultPath);
    QVERIFY(pick.shown);
    QCOMPARE(pick.directory, expectedFolder);
    QCOMPARE(pick.title, QStringLiteral("Open Schedule File"));
    QCOMPARE(pick.filters, QStringList({ "Schdule File (*.qxscd)", "Others (*.*)" }));
    QCOMPARE(item->property("file").toString(), QDir::toNativeSeparators(file));
}

// With no item to receive the path, none of the three choosers may open a dialog. If one did, the
// driver would cancel it, so the test would fail rather than hang.
void TestJovConfigManager::choosersWithoutItem()
{
    JovConfigManager manager;
    DialogDriver driver { QString() };
    manager.openDirectoryChooser(nullptr);
    manager.openScheduleFileChooser(nullptr);
    manager.openFileChooser(nullptr, QStringLiteral("*"));
    // Leaves time for several 20 ms ticks of the driver, so a dialog opened after the call returns
    // is noticed too.
    QTest::qWait(100);
    QVERIFY(!driver.shown);
}

void TestJovConfigManager::datePartsOrder_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("en_US") << "en_US" << QStringList({ "M", "D", "Y" });
    QTest::newRow("ja_JP") << "ja_JP" << QStringList({ "Y", "M", "D" });
}

void TestJovConfigManager::datePartsOrder()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, order);
    JovConfigManager manager;
    QCOMPARE(manager.datePartsOrder(QLocale(locale)), order);
}

void TestJovConfigManager::monthNames()
{
    JovConfigManager manager;
    const QStringList english = manager.monthFullNames(QLocale(QStringLiteral("en_US")));
    QCOMPARE(english.size(), 12);
    QCOMPARE(english.first(), QStringLiteral("January"));
    QCOMPARE(english.last(), QStringLiteral("December"));
    // The list starts at index 0, so index 1 is February.
    QCOMPARE(manager.monthFullNames(QLocale(QStringLiteral("ja_JP"))).at(1), QStringLiteral("2月"));
}

// Only the years of the two dates count, both ends included: 1 June 2025 to 1 January 2027 gives
// 2025, 2026 and 2027. The locale changes the names, while the values stay plain numbers.
void TestJovConfigManager::yearNames_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QVariantList>("values");
    QTest::newRow("three years") << QDate(2025, 6, 1) << QDate(2027, 1, 1) << "en_US"
                                 << QStringList({ "2025", "2026", "2027" })
                                 << QVariantList({ 2025, 2026, 2027 });
    QTest::newRow("three years in Japanese") << QDate(2025, 6, 1) << QDate(2027, 1, 1) << "ja_JP"
                                             << QStringList({ "2025年", "2026年", "2027年" })
                                             << QVariantList({ 2025, 2026, 2027 });
    // The first date is later than the second, but both lie in 2025, so one entry is still
    // expected. The list is empty only when the years themselves are reversed, as in the next row.
    QTest::newRow("one year") << QDate(2025, 12, 31) << QDate(2025, 1, 1) << "en_US" << QStringList({ "2025" })
                              << QVariantList({ 2025 });
    QTest::newRow("swapped") << QDate(2027, 1, 1) << QDate(2025, 1, 1) << "ja_JP" << QStringList()
                             << QVariantList();
}

void TestJovConfigManager::yearNames()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, locale);
    QFETCH(QStringList, names);
    QFETCH(QVariantList, values);
    JovConfigManager manager;
    const QList<JovNameWithValue *> list = manager.yearFullNames(from, to, QLocale(locale));
    QCOMPARE(namesOf(list), names);
    QCOMPARE(valuesOf(list), values);
    // The items have no parent that would delete them, so whoever asked for the list must release
    // it with removeAll.
    for (const JovNameWithValue *item : list)
        QCOMPARE(item->parent(), nullptr);
    manager.removeAll(list);
}

// The day within the date plays no part: 10 and 29 February 2024 both give 29 entries, and 1
// February 2023 gives 28. An invalid date gives an empty list.
void TestJovConfigManager::dayNames_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("last");
    QTest::newRow("February 2024") << QDate(2024, 2, 10) << "en_US" << 29 << "29";
    QTest::newRow("February 2024 in Japanese") << QDate(2024, 2, 29) << "ja_JP" << 29 << "29日";
    QTest::newRow("February 2023") << QDate(2023, 2, 1) << "en_US" << 28 << "28";
    QTest::newRow("April") << QDate(2026, 4, 30) << "en_US" << 30 << "30";
    QTest::newRow("December") << QDate(2026, 12, 1) << "en_US" << 31 << "31";
    QTest::newRow("invalid date") << QDate() << "en_US" << 0 << "";
}

void TestJovConfigManager::dayNames()
{
    QFETCH(QDate, date);
    QFETCH(QString, locale);
    QFETCH(int, count);
    QFETCH(QString, last);
    JovConfigManager manager;
    const QList<JovNameWithValue *> list = manager.dayOfMonthFullNames(date, QLocale(locale));
    QCOMPARE(list.size(), count);
    // first() and last() must not be called on an empty list, which is what the invalid date
    // produces.
    if (count > 0) {
        QCOMPARE(list.last()->name(), last);
        // Values are day numbers starting at 1, so the last one equals the number of entries.
        QCOMPARE(list.last()->value(), QVariant(count));
        QCOMPARE(list.first()->value(), QVariant(1));
    }
    // A QPointer turns null when its object is destroyed. As no event loop runs between removeAll
    // and the checks, the items must be deleted directly and not by a deferred deletion.
    QList<QPointer<JovNameWithValue>> guards;
    for (JovNameWithValue *item : list)
        guards << item;
    manager.removeAll(list);
    for (const QPointer<JovNameWithValue> &guard : qAsConst(guards))
        QVERIFY(guard.isNull());
}

void TestJovConfigManager::namesInQml()
{
    JovConfigManager manager;
    QQmlEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("configManager"), &manager);
    QQmlComponent component(&engine);
    // JavaScript counts months from 0, so new Date(2024, 1, 10) is 10 February 2024 and 29 days
    // are expected. The names and values are copied out before removeAll, since the list items are
    // gone after it.
    component.setData(R"(
import QtQuick
QtObject {
    property var names: []
    property var values: []
    property var parts: []
    Component.onCompleted: {
        var list = configManager.dayOfMonthFullNames(new Date(2024, 1, 10))
        for (var i = 0; i < list.length; ++i) { names.push(list[i].name); values.push(list[i].value) }
        configManager.removeAll(list)
        parts = configManager.datePartsOrder()
    }
}
)",
        QUrl());
    QScopedPointer<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    const QVariantList names = object->property("names").toList();
    QCOMPARE(names.size(), 29);
    QCOMPARE(names.last().toString(), QStringLiteral("29"));
    QCOMPARE(object->property("values").toList().last().toInt(), 29);
}

void TestJovConfigManager::nameWithValue()
{
    // Same value, and names that differ only in case: the operators and isMatch treat the two as
    // different, while compare can be told to ignore case.
    JovNameWithValue a(QStringLiteral("Alpha"), 1);
    JovNameWithValue b(QStringLiteral("alpha"), 1);
    QVERIFY(a != b);
    QVERIFY(a.compare(b, Qt::CaseInsensitive) == 0);
    QVERIFY(!a.isMatch(b));
    QVERIFY(a < b); // "A" sorts before "a"

    QObject owner;
    JovNameWithValue owned(QStringLiteral("x"), 2, &owner);
    // A copy takes the name and value but not the parent, so it does not belong to the original's
    // owner.
    const JovNameWithValue copy(owned);
    QCOMPARE(copy.parent(), nullptr);
    QVERIFY(copy.isMatch(owned));

    QSignalSpy nameSpy(&a, &JovNameWithValue::nameChanged);
    QSignalSpy valueSpy(&a, &JovNameWithValue::valueChanged);
    a = b; // assignment is silent
    QCOMPARE(a.name(), QStringLiteral("alpha"));
    // After the assignment "a" already holds "alpha" and 1. Setting the same name and value again
    // must emit nothing, so both spies are still at zero.
    a.setName(QStringLiteral("alpha"));
    a.setValue(1);
    QCOMPARE(nameSpy.count() + valueSpy.count(), 0);
    a.setName(QStringLiteral("beta"));
    a.setValue(2);
    QCOMPARE(nameSpy.count(), 1);
    QCOMPARE(valueSpy.count(), 1);
    // A default-constructed item holds an invalid QVariant, not 0 or an empty string.
    QVERIFY(!JovNameWithValue().value().isValid());
}

void TestJovConfigManager::scheduleInfoError()
{
    const QString broken = m_dir.filePath(QStringLiteral("broken.qxscd"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("this is no schedule file at all, only some text");
    file.close();

    // Three ways to fail: a file with unusable content, a path with no file and an empty path.
    // Each gets a new record and manager, so nothing carries over from the one before.
    for (const QString &path : { broken, m_dir.filePath(QStringLiteral("missing.qxscd")), QString() }) {
        JovConfig config;
        config.setSchedulePath(path);
        JovConfigManager manager;
        const QVariantMap map = manager.getScheduleInfo(QDateTime(QDate(2024, 2, 29), QTime(9, 5)));
        // Comparing the whole key list shows that a failed look-up still gives the date text but
        // no schedule data. QVariantMap keeps its keys sorted, so this order is fixed.
        QCOMPARE(map.keys(), QStringList({ "dateTimeString", "error" }));
        QVERIFY(!map.value(QStringLiteral("error")).toString().isEmpty());
    }
}

// Five past nine: the English text pads the hour, giving 09:05, while the Japanese one pads only
// the minutes.
void TestJovConfigManager::scheduleInfo_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("time");
    QTest::newRow("en_US") << "en_US" << "09:05";
    QTest::newRow("ja_JP") << "ja_JP" << "9時05分";
}

void TestJovConfigManager::scheduleInfo()
{
    QFETCH(QString, locale);
    QFETCH(QString, time);
    // The locale is part of the file name, so each row creates its own schedule file and the check
    // below finds the path unused.
    const QString path = m_dir.filePath(QStringLiteral("schedule-%1.qxscd").arg(locale));
    QVERIFY(!QFileInfo::exists(path));
    // The entry's date matches the moment queried below, 29 February 2024. An empty string back
    // from the fixture means success.
    QCOMPARE(ScheduleFixture::createScheduleFile(path, { { "2024-02-29", 1, "leap", 0, 1440, 1, "/srv/leap", {} } }),
        QString());

    // No locale is passed to getScheduleInfo; the date text follows the default one, which cleanup
    // sets back to C.
    QLocale::setDefault(QLocale(locale));
    JovConfig config;
    config.setSchedulePath(path);
    JovConfigManager manager;
    const QDateTime when(QDate(2024, 2, 29), QTime(9, 5));
    const QVariantMap map = manager.getScheduleInfo(when);
    QVERIFY(!map.contains(QStringLiteral("error")));
    QVERIFY(!map.contains(QStringLiteral("trigger")));
    // The path sits one level down: the "url" entry is itself a map with a "url" key.
    QCOMPARE(map.value(QStringLiteral("url")).toMap().value(QStringLiteral("url")).toString(),
        QDir::toNativeSeparators(QStringLiteral("/srv/leap")));
    QCOMPARE(map.value(QStringLiteral("dateTimeString")).toString(),
        QLocale(locale).toString(when.date(), QLocale::LongFormat) + QStringLiteral(" - ") + time);
}

void TestJovConfigManager::clipboardAndCursor()
{
    JovConfigManager manager;
    // Puts some text there first, so that an empty clipboard afterwards is the work of
    // clearClipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("secret"));
    manager.clearClipboard();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());

    // Starts from an empty cursor stack, which cleanup leaves behind after each test. Two changes
    // followed by a single restore must empty it again.
    manager.changeCursorShape(Qt::PointingHandCursor);
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    manager.changeCursorShape(Qt::ArrowCursor);
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    // changed in place, not stacked
    QGuiApplication::restoreOverrideCursor();
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

QTEST_MAIN(TestJovConfigManager)
#include "tst_jovconfigmanager.moc"
