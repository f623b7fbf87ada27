// Plays a folder in the main document with one screen, before the application shell exists:
//   screenharness <folder> [display time in ms]
#include "JovConfig.h"
#include "JovImageProvider.h"
#include "JovMediaItemIdManager.h"
#include "JovMediaInfo.h"
#include "JovScreenManager.h"
#include "MotionEffect.h"
#include "TeskPdfImageProvider.h"

#include <QApplication>
#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickStyle>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

using namespace Pyra;

int main(int argc, char *argv[])
{
    // Qt WebEngine has to be initialised before the application object is created.
    QtWebEngineQuick::initialize();
    QApplication app(argc, argv);
    // Taken from the application rather than argv, so options that Qt itself handles are already
    // removed.
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        QTextStream(stderr) << "usage: screenharness <folder> [display time in ms]\n";
        return 2;
    }
    // The settings live in a folder that goes away with the run, so one run does not affect the
    // next.
    QTemporaryDir data;
    JovConfig config;
    config.setDirPath(data.path());
    // A relative folder is resolved against the working directory at the start.
    config.setDataDirPath(QDir(args.at(1)).absolutePath());
    // Text that is not a number converts to 0 here.
    if (args.size() > 2)
        config.setDuration(args.at(2).toLongLong());
    config.setTransTypeNumber(JovDefs::TransitionType_Fade);

    MotionEffect::declareQML();
    QQmlApplicationEngine engine;
    // The engine takes ownership of both providers; the id manager gets the same pointers.
    auto *pdf = new Lumo::TeskPdfImageProvider();
    auto *images = new JovImageProvider();
    engine.addImageProvider(QStringLiteral("PdfImageProvider"), pdf);
    engine.addImageProvider(QStringLiteral("ImageProvider"), images);
    JovMediaItemIdManager::setPdfProvider(pdf);
    JovMediaItemIdManager::setImageProvider(images);
    engine.rootContext()->setContextProperty(QStringLiteral("appconfig"), &config);
    engine.rootContext()->setContextProperty(QStringLiteral("manager"), nullptr);
    QQuickStyle::setStyle(QStringLiteral("Universal"));
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Vistrela/qml_qt6/qml/main.qml")));
    if (engine.rootObjects().isEmpty())
        return -1;

    // Created once the document is loaded, and declared after the engine, so it is destroyed while
    // the engine still exists.
    JovScreenManager screen(&engine);
    // Connected before setup(), so that an item started during setup is printed too. Qt::endl
    // flushes, which makes each line appear at once even when the output goes to a pipe.
    QObject::connect(&screen, &JovScreenManager::mediaItemStarted, [](QSharedPointer<JovMediaInfo> node) {
        QTextStream(stdout) << "started " << node->uri() << Qt::endl;
    });
    screen.setup();
    return app.exec();
}
