/*
 * Loads a QML window with two text fields, each holding a DropUrl item, and sends the window
 * synthesised drag enter, leave and drop events. The tests check whether an event is accepted,
 * what the DropUrl's accept property and border colour become, and which text the field ends up
 * with. They share one window, one temporary folder and one QMimeData, so a test that starts a
 * drag must end it with a leave or a drop before the next begins. Data rows name their URLs by
 * short words, which urlsFor turns into real URLs.
 */
#include "JovConfigManager.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

using namespace Pyra;

// Drag-and-drop events with file URLs on two path fields: one that takes folders, one that takes
// files; the settings back end decides what a URL names.
class tst_DropUrl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void enter_data();
    void enter();
    void dropReplacesText_data();
    void dropReplacesText();
    void leaveClearsBorder();

private:
    // Null when no item in the window has that objectName.
    QQuickItem *field(const QString &name) const { return m_window->findChild<QQuickItem *>(name); }
    // The drag events go to the window, so an item's centre is given in scene coordinates: for the
    // file field, at y 100 with size 400 by 40, that is (200, 120).
    QPointF centre(QQuickItem *item) const { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)); }
    bool sendEnter(QQuickItem *item, const QList<QUrl> &urls);
    void sendLeave();
    void sendDrop(QQuickItem *item, const QList<QUrl> &urls);

    QTemporaryDir m_dir;
    QString m_folder;
    QString m_file;
    QQmlApplicationEngine *m_engine = nullptr;
    QQuickWindow *m_window = nullptr;
    // Drag events hold only a pointer to their data, so it lives in the test object and stays
    // valid from the enter to the drop.
    QMimeData m_mime;
};

// Each field appends every new text to "seen", so a test can check the sequence of changes and not
// just the final text. The two DropUrl items mirror each other in handleDir and handleFile.
static const char *s_document = R"(
import QtQuick
import QtQuick.Controls
import Vistrela 2.0
Window {
    width: 400
    height: 200
    visible: true
    TextField {
        objectName: "folderField"
        width: 400
        height: 40
        property var seen: []
        onTextChanged: seen = seen.concat([text])
        DropUrl { objectName: "folderDrop"; handleDir: true; handleFile: false }
    }
    TextField {
        objectName: "fileField"
        y: 100
        width: 400
        height: 40
        property var seen: []
        onTextChanged: seen = seen.concat([text])
        DropUrl { objectName: "fileDrop"; handleDir: false; handleFile: true }
    }
}
)";

void tst_DropUrl::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_folder = QDir(m_dir.path()).filePath(QStringLiteral("pictures"));
    QVERIFY(QDir().mkpath(m_folder));
    m_file = QDir(m_dir.path()).filePath(QStringLiteral("schedule.qxscd"));
    QFile file(m_file);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();

    m_engine = new QQmlApplicationEngine(this);
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Set before loadData, so the name resolves from the first evaluation of the document.
    m_engine->rootContext()->setContextProperty(QStringLiteral("configManager"), new JovConfigManager(this));
    m_engine->loadData(s_document);
    QVERIFY(!m_engine->rootObjects().isEmpty());
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
    QVERIFY(m_window);
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

// A drop event starts out ignored, so a true result means that something in the window took the
// drag.
bool tst_DropUrl::sendEnter(QQuickItem *item, const QList<QUrl> &urls)
{
    m_mime.setUrls(urls);
    QDragEnterEvent enter(centre(item).toPoint(), Qt::CopyAction, &m_mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_window, &enter);
    return enter.isAccepted();
}

void tst_DropUrl::sendLeave()
{
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(m_window, &leave);
}

void tst_DropUrl::sendDrop(QQuickItem *item, const QList<QUrl> &urls)
{
    m_mime.setUrls(urls);
    QDropEvent drop(centre(item), Qt::CopyAction, &m_mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_window, &drop);
}

// The first URL alone decides: [dir, file] is accepted on the folder field, while [file, dir] is
// refused there although it also holds a folder.
void tst_DropUrl::enter_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("folder on folder field") << "folderField" << QStringList{"dir"} << true;
    QTest::newRow("[dir, file] on folder field") << "folderField" << QStringList{"dir", "file"} << true;
    QTest::newRow("[file, dir] on folder field") << "folderField" << QStringList{"file", "dir"} << false;
    QTest::newRow("file on folder field") << "folderField" << QStringList{"file"} << false;
    QTest::newRow("missing folder") << "folderField" << QStringList{"missing"} << false;
    QTest::newRow("web address") << "folderField" << QStringList{"web"} << false;
    QTest::newRow("no urls") << "folderField" << QStringList{} << false;
    QTest::newRow("file on file field") << "fileField" << QStringList{"file"} << true;
    QTest::newRow("[file, dir] on file field") << "fileField" << QStringList{"file", "dir"} << true;
    QTest::newRow("folder on file field") << "fileField" << QStringList{"dir"} << false;
}

// Any word other than "dir", "file" and "missing" gives the web address, which is how the "web"
// row gets its URL.
static QList<QUrl> urlsFor(const QStringList &items, const QString &folder, const QString &file)
{
    QList<QUrl> urls;
    for (const QString &item : items) {
        if (item == QLatin1String("dir"))
            urls << QUrl::fromLocalFile(folder);
        else if (item == QLatin1String("file"))
            urls << QUrl::fromLocalFile(file);
        else if (item == QLatin1String("missing"))
            urls << QUrl::fromLocalFile(folder + QStringLiteral("/missing"));
        else
            urls << QUrl(QStringLiteral("https://example.com/folder"));
    }
    return urls;
}

void tst_DropUrl::enter()
{
    QFETCH(QString, fieldName);
    QFETCH(QStringList, items);
    QFETCH(bool, accepted);
    QQuickItem *target = field(fieldName);
    QVERIFY(target);
    QObject *drop = target->findChild<QObject *>(fieldName == QLatin1String("fileField") ? "fileDrop" : "folderDrop");
    QVERIFY(drop);
    if (items.isEmpty()) {
        // The shared data still holds the URLs of earlier rows. Clearing it leaves a drag with
        // text and no URL list at all, which sendEnter could not produce because it sets the URLs.
        m_mime.clear();
        m_mime.setText(QStringLiteral("plain text"));
        QDragEnterEvent enter(centre(target).toPoint(), Qt::CopyAction, &m_mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window, &enter);
        QCOMPARE(enter.isAccepted(), false);
    } else {
        QCOMPARE(sendEnter(target, urlsFor(items, m_folder, m_file)), accepted);
    }
    // Must be read before the leave, which resets it.
    QCOMPARE(drop->property("accept").toBool(), accepted);
    if (accepted)
        QTRY_COMPARE(QQmlProperty::read(drop, QStringLiteral("border.color")).value<QColor>(),
                     QColor::fromRgbF(0.3, 0.3, 1, 1));
    // Sent after a refused enter too, so that every row ends with accept false and the next starts
    // from the same state.
    sendLeave();
    QCOMPARE(drop->property("accept").toBool(), false);
}

void tst_DropUrl::dropReplacesText_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<bool>("taken");
    QTest::newRow("folder") << "folderField" << QStringList{"dir", "file"} << true;
    QTest::newRow("file on folder field") << "folderField" << QStringList{"file", "dir"} << false;
    QTest::newRow("file") << "fileField" << QStringList{"file"} << true;
    QTest::newRow("folder on file field") << "fileField" << QStringList{"dir"} << false;
}

void tst_DropUrl::dropReplacesText()
{
    QFETCH(QString, fieldName);
    QFETCH(QStringList, items);
    QFETCH(bool, taken);
    QQuickItem *target = field(fieldName);
    target->setProperty("text", QStringLiteral("old text"));
    // The order matters: setting the text fires onTextChanged, so "seen" is emptied afterwards to
    // keep "old text" out of the log.
    target->setProperty("seen", QVariantList());
    const QList<QUrl> urls = urlsFor(items, m_folder, m_file);
    const bool accepted = sendEnter(target, urls);
    QCOMPARE(accepted, taken);
    // Only an accepted drag is dropped; a refused one ends with a leave.
    if (accepted)
        sendDrop(target, urls);
    else
        sendLeave();
    // Only the first URL is written to the field, as a local path with the platform's separators.
    const QString expected = QDir::toNativeSeparators(urls.first().toLocalFile());
    const QStringList seen = target->property("seen").toStringList();
    if (taken) {
        QCOMPARE(target->property("text").toString(), expected);
        // the field's handler sees the empty text, then the path: the old text is gone
        QCOMPARE(seen, (QStringList{QString(), expected}));
    } else {
        QCOMPARE(target->property("text").toString(), QStringLiteral("old text"));
        QVERIFY(seen.isEmpty());
    }
}

void tst_DropUrl::leaveClearsBorder()
{
    QQuickItem *target = field(QStringLiteral("folderField"));
    QObject *drop = target->findChild<QObject *>(QStringLiteral("folderDrop"));
    QVERIFY(sendEnter(target, {QUrl::fromLocalFile(m_folder)}));
    // A function rather than a stored value, because QTRY_COMPARE has to read the colour afresh at
    // each poll.
    const auto borderColor = [drop] { return QQmlProperty::read(drop, QStringLiteral("border.color")).value<QColor>(); };
    QTRY_COMPARE(borderColor(), QColor::fromRgbF(0.3, 0.3, 1, 1));
    sendLeave();
    // Only the alpha is compared, so any fully transparent colour counts as a cleared border.
    QTRY_COMPARE(borderColor().alpha(), 0);
}

QTEST_MAIN(tst_DropUrl)
#include "tst_dropurl.moc"
