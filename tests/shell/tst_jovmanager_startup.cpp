// Start-up of a window as the program runs it: controller, models, settings back end and record,
// the main document. Playback begins with the window's first frame and the settings pane is built
// while the first item (the start-up logo) shows, not before it.
#include "JovCom.h"
#include "JovCommon.h"
#include "JovConfig.h"
#include "JovConfigManager.h"
#include "JovDirectionModel.h"
#include "JovImageProvider.h"
#include "JovManager.h"
#include "JovMediaItemIdManager.h"
#include "JovScreenManager.h"
#include "JovTransitionModel.h"
#include "JovVersionInfo.h"
#include "MotionEffect.h"
#include "TeskPdfImageProvider.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

using namespace Pyra;

namespace {
const QString MainDocument = QStringLiteral("qrc:/qt/qml/Vistrela/qml_qt6/qml/main.qml");
const QString Logo = QStringLiteral("qrc:///images/vistrela_a08.svg");
} // namespace

class TestJovManagerStartUp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void playbackBeforeThePane();
    void logoIsFaint();

private:
    [[nodiscard]] QQuickItem *find(const char *name) const
    {
        return JovCommon::getItem(m_engine, QLatin1String(name));
    }

    QTemporaryDir m_dir;
    JovVersionInfo m_versionInfo;
    JovTransitionModel m_transitionModel;
    JovDirectionModel m_directionModel;
    JovConfigManager m_configManager;
    JovConfig *m_config = nullptr;
    QQmlApplicationEngine *m_engine = nullptr;
    JovManager *m_manager = nullptr;
};

void TestJovManagerStartUp::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString pictures = m_dir.filePath(QStringLiteral("pictures"));
    QVERIFY(QDir().mkpath(pictures));
    for (const QString &name : { QStringLiteral("a.png"), QStringLiteral("b.png") }) {
        QImage picture(160, 120, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(QDir(pictures).filePath(name)));
    }

    JovCom::setConfigDirectoryPath(m_dir.path());
    MotionEffect::declareQML();
    m_engine = new QQmlApplicationEngine;
    auto *pdfProvider = new Lumo::TeskPdfImageProvider();
    auto *imageProvider = new JovImageProvider();
    m_engine->addImageProvider(QStringLiteral("PdfImageProvider"), pdfProvider);
    m_engine->addImageProvider(QStringLiteral("ImageProvider"), imageProvider);
    JovMediaItemIdManager::setPdfProvider(pdfProvider);
    JovMediaItemIdManager::setImageProvider(imageProvider);

    m_manager = new JovManager(m_engine, &m_versionInfo);
    qApp->installEventFilter(m_manager);
    JovManager::attachObjectToQmlEngine(m_engine, &m_transitionModel, QStringLiteral("transTypeModel"));
    JovManager::attachObjectToQmlEngine(m_engine, &m_directionModel, QStringLiteral("directionModel"));
    JovManager::attachObjectToQmlEngine(m_engine, &m_configManager, QStringLiteral("configManager"));

    m_config = new JovConfig;
    m_config->setDirPath(m_dir.path());
    QString message;
    QVERIFY2(m_config->load(&message), qPrintable(message));
    m_config->setDataDirPath(pictures);
    m_config->setDuration(1500);
    m_config->setTransTypeNumber(0);
    m_config->setUsingSchedule(false);
    m_manager->setConfig(m_config);
}

void TestJovManagerStartUp::cleanupTestCase()
{
    delete m_manager;
    delete m_engine;
    delete m_config;
}

void TestJovManagerStartUp::playbackBeforeThePane()
{
    // what the controller has done by the time it asks for the pane
    int paneRequests = 0;
    bool screenAtRequest = false;
    QString currentAtRequest;
    QStringList currents;
    connect(m_manager, &JovManager::requestLoadConfigQml, this, [&] {
        if (paneRequests++ == 0) {
            screenAtRequest = m_manager->screenManager() != nullptr;
            currentAtRequest = currents.isEmpty() ? QString() : currents.first();
        }
    });
    connect(m_manager, &JovManager::currentMediaUriChanged, this, [&](const QString &uri) { currents << uri; });

    m_config->lockSetter();
    QQuickStyle::setStyle(QStringLiteral("Universal"));
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_engine->load(QUrl(MainDocument));
    QVERIFY(!m_engine->rootObjects().isEmpty());
    m_config->unLockSetter();
    m_config->raiseWindowPositionSignals();
    auto *window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
    QVERIFY(window);
    // nothing is on screen before the window has shown its first frame
    int currentsAtFirstFrame = -1;
    connect(window, &QQuickWindow::frameSwapped, this, [&] { currentsAtFirstFrame = currents.size(); },
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    m_manager->startUpWhenShown();

    QTRY_VERIFY_WITH_TIMEOUT(paneRequests > 0, 15000);
    QCOMPARE(currentsAtFirstFrame, 0);
    QVERIFY(screenAtRequest);
    QCOMPARE(currentAtRequest, Logo);
    const QPointer<JovScreenManager> screen = m_manager->screenManager();

    // the pane loads, unlocks the record and asks for the screen, which is there already
    QTRY_VERIFY_WITH_TIMEOUT(find("configPane"), 15000);
    QVERIFY(!find("configPane")->isVisible());
    QCOMPARE(m_manager->screenManager(), screen.data());
    QCOMPARE(m_manager->findChildren<JovScreenManager *>().size(), 1);

    // the pictures follow the logo, the second one past the latest time for the pane's request
    QTRY_VERIFY_WITH_TIMEOUT(currents.size() >= 3, 20000);
    const QDir folder(m_config->dataDirPath());
    QCOMPARE(currents.mid(0, 3),
             (QStringList { Logo, folder.filePath(QStringLiteral("a.png")), folder.filePath(QStringLiteral("b.png")) }));
    QCOMPARE(paneRequests, 1);
    QVERIFY(m_manager->screenManager()->state() & JovDefs::PlayingState_Started);
}

// The start-up picture lies under the splash, which shows the logo and the name itself: it is the
// logo drawn faintly, with nothing opaque in it. (The SVG renderer gives a group's opacity to each
// of its shapes, so where two overlap the picture is a little stronger than 8 %.)
void TestJovManagerStartUp::logoIsFaint()
{
    const QImage logo(QStringLiteral(":") + QUrl(Logo).path());
    QVERIFY(!logo.isNull());
    QCOMPARE(logo.size(), QSize(512, 512));
    const QImage pixels = logo.convertToFormat(QImage::Format_ARGB32);
    int strongest = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x)
            strongest = qMax(strongest, qAlpha(pixels.pixel(x, y)));
    }
    QVERIFY2(strongest > 0 && strongest <= qRound(2 * 0.08 * 255), qPrintable(QString::number(strongest)));
}

QTEST_MAIN(TestJovManagerStartUp)
#include "tst_jovmanager_startup.moc"
