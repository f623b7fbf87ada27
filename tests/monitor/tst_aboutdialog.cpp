/*
 * Builds the About dialog afresh in each test and compares its texts, fonts, size and icon with
 * fixed values, in English and in Japanese. The child widgets are looked up by object name, so
 * renaming one in the dialog breaks these tests. main() sets the scale factor before the
 * application object exists, and the icon test depends on it.
 */
#include "AboutDialog.h"
#include "TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

// Runs at a device pixel ratio of 2 so that the icon's pixel density is checked too.
class TestAboutDialog : public QObject
{
    Q_OBJECT

private:
    // A missing label gives "<missing>" instead of a null access, so the comparison fails with a
    // readable text.
    static QString labelText(const QDialog &dialog, const char *name)
    {
        const auto *label = dialog.findChild<QLabel *>(QLatin1String(name));
        return label ? label->text() : QStringLiteral("<missing>");
    }

private slots:
    void texts()
    {
        AboutDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("About this app"));
        QCOMPARE(labelText(dialog, "titleLabel"), QStringLiteral("Vistrela Process Monitor"));
        QCOMPARE(labelText(dialog, "versionLabel"), QStringLiteral("Version 3.3.3.0."));
        QCOMPARE(labelText(dialog, "noteLabel"),
                 QStringLiteral("This app is a part of Vistrela. It is licensed with Vistrela."));
        // The pointer needs no check here: a missing label would have failed the comparison above,
        // and a failed QCOMPARE leaves the function.
        QVERIFY(dialog.findChild<QLabel *>(QStringLiteral("noteLabel"))->wordWrap());

        const QString rights = labelText(dialog, "rightsLabel");
        QVERIFY(!rights.contains(QLatin1Char('\n')));
        // Accepts a year from 2000 to 2099 as a word of its own, so the test outlives a change of
        // year.
        QVERIFY(rights.contains(QRegularExpression(QStringLiteral("\\b20\\d\\d\\b"))));
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("rightsLabel"))->font().pixelSize(), 10);

        const QFont titleFont = dialog.findChild<QLabel *>(QStringLiteral("titleLabel"))->font();
        QCOMPARE(titleFont.pixelSize(), 18);
        QCOMPARE(titleFont.weight(), QFont::Bold);

        const auto *close = dialog.findChild<QPushButton *>(QStringLiteral("closeButton"));
        QVERIFY(close);
        QCOMPARE(close->text(), QStringLiteral("Close"));
    }

    void size()
    {
        AboutDialog dialog;
        QCOMPARE(dialog.size(), QSize(420, 220));
    }

    void icon()
    {
        AboutDialog dialog;
        QCOMPARE(dialog.screen()->devicePixelRatio(), 2.0);
        const QPixmap icon = dialog.findChild<QLabel *>(QStringLiteral("iconLabel"))->pixmap();
        QVERIFY(!icon.isNull());
        // 192 device pixels at a ratio of 2 give the 96 logical pixels checked next.
        QCOMPARE(icon.width(), 192);
        QCOMPARE(icon.deviceIndependentSize().width(), 96.0);
    }

    void japanese()
    {
        QVERIFY(TestSupport::installTranslation(QStringLiteral("ja")));
        AboutDialog dialog;
        // Called before the comparisons, because a failed one returns at once and would skip it.
        // The dialog is expected to keep the texts it got while being built.
        TestSupport::installTranslation(QString());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("このアプリについて"));
        QCOMPARE(labelText(dialog, "titleLabel"), QStringLiteral("Vistrela プロセスモニター"));
        QCOMPARE(labelText(dialog, "versionLabel"), QStringLiteral("バージョン 3.3.3.0."));
        QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("closeButton"))->text(), QStringLiteral("閉じる"));
    }

    void closeButtonCloses()
    {
        auto *dialog = new AboutDialog;
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // Closing deletes the dialog through the event loop because of WA_DeleteOnClose. The guard
        // then turns null, and the test must not delete the dialog itself.
        QPointer<AboutDialog> guard(dialog);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("closeButton")), Qt::LeftButton);
        QTRY_VERIFY(guard.isNull());
    }
};

int main(int argc, char **argv)
{
    // Qt reads this variable while the application object is built, so setting it later would have
    // no effect. That is why the test has its own main().
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestAboutDialog test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_aboutdialog.moc"
