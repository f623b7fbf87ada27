/*
 * Checks that pages are fitted to the screen of the window named "rootWindow", in device pixels,
 * and to 1920 x 1080 when there is none. main describes the screen to the offscreen platform
 * before the application starts. The tests then show or hide windows on the GUI thread and render
 * on worker threads, which depend on the size the GUI thread has published.
 */
#include "PdfFixtures.h"
#include "TeskPdfImageProvider.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QWindow>
#include <QtTest>

using Lumo::TeskPdfImageProvider;

// Runs on an offscreen screen of 1440 x 900 at device pixel ratio 2.
class TestTeskPdfImageProviderScreen : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Renders on a thread of its own, as QML's image threads do.
    QSize renderedOnWorker(TeskPdfImageProvider &provider, const QString &file)
    {
        QSize rendered;
        std::unique_ptr<QThread> worker(QThread::create([&] {
            QSize size;
            rendered
                = provider.requestImage(QUrl::fromLocalFile(file).toString(), &size, QSize(-1, -1)).size();
        }));
        worker->start();
        // Blocks the GUI thread without handling events, so a request must finish without its
        // help. It also makes reading the result safe from a race with the worker.
        worker->wait();
        return rendered;
    }

private slots:
    void screenIsAsConfigured()
    {
        QScreen *screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        QCOMPARE(screen->virtualSize(), QSize(1440, 900));
        QCOMPARE(screen->devicePixelRatio(), 2.0);
    }

    void followsTheMainWindowsScreen()
    {
        const QString file = m_dir.filePath("letter.pdf");
        QVERIFY(PdfFixtures::writePdf(file, 1));
        TeskPdfImageProvider provider;
        QCOMPARE(provider.screenSize(), QSize(1920, 1080));
        QCOMPARE(renderedOnWorker(provider, file), QSize(834, 1080));

        // A visible window without the expected name, which must not be taken for the main one.
        QWindow other;
        other.setGeometry(10, 10, 50, 50);
        other.show();
        QWindow window;
        window.setObjectName("rootWindow");
        window.setGeometry(100, 100, 200, 200);
        window.show();
        // 1440 x 900 at ratio 2 makes 2880 x 1800 device pixels; a letter page is then 612 * 1800
        // / 792 = 1390.9 wide, cut to 1390.
        QCOMPARE(provider.screenSize(), QSize(2880, 1800));
        // The worker uses what the GUI thread published once the window was shown.
        QTRY_COMPARE(renderedOnWorker(provider, file), QSize(1390, 1800));

        window.hide();
        window.setObjectName("other");
        // Publishes the fallback at once, so the next line compares without retrying.
        provider.updateScreenSize();
        QCOMPARE(renderedOnWorker(provider, file), QSize(834, 1080));
    }

    void providerMadeOnAnotherThread()
    {
        const QString file = m_dir.filePath("letter2.pdf");
        QVERIFY(PdfFixtures::writePdf(file, 1));
        std::unique_ptr<TeskPdfImageProvider> provider;
        std::unique_ptr<QThread> maker(
            QThread::create([&] { provider = std::make_unique<TeskPdfImageProvider>(); }));
        maker->start();
        QVERIFY(maker->wait(5000));
        // The maker thread has ended, and an object still belonging to it would receive no more
        // queued calls.
        QCOMPARE(provider->thread(), QThread::currentThread());

        QWindow window;
        window.setObjectName("rootWindow");
        window.setGeometry(0, 0, 100, 100);
        window.show();
        QTRY_COMPARE(renderedOnWorker(*provider, file), QSize(1390, 1800));
    }
};

int main(int argc, char **argv)
{
    QTemporaryDir configDir;
    const QString config = configDir.filePath("screens.json");
    PdfFixtures::writeFile(config, R"({"screens": [{"name": "main", "x": 0, "y": 0, "width": 1440,
        "height": 900, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 2}]})");
    // Must be set before the application is constructed, since that is when the platform plugin is
    // chosen and reads its configuration.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QGuiApplication app(argc, argv);
    TestTeskPdfImageProviderScreen test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_teskpdfimageprovider_screen.moc"
