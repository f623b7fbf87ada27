/*
 * Sets up a QML engine so that a test can load the main document with settings and pictures of its
 * own. The constructor does the wiring: it registers both image providers, fills the settings and
 * publishes them to QML as "appconfig". A test then adds pictures, changes config where it needs
 * other values, and calls load() last. Pictures land in the content folder that config already
 * names as its data folder, so both sides meet there without further setup.
 */
#pragma once

// A player window as the screen manager meets it: the real main document in an engine with both
// image providers, a settings record on a temporary data folder and pictures made by the test.

#include "JovConfig.h"
#include "JovImageProvider.h"
#include "JovMediaItemIdManager.h"
#include "MotionEffect.h"
#include "TeskPdfImageProvider.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickStyle>
#include <QTemporaryDir>

struct ScreenFixture
{
    QTemporaryDir dir;
    // Declared before the engine, so it is destroyed after it: the engine's context holds a bare
    // pointer to this object.
    Pyra::JovConfig config;
    QQmlApplicationEngine engine;

    ScreenFixture()
    {
        // Qt Quick Controls takes its style when it is first loaded, so this has to come before
        // load().
        QQuickStyle::setStyle(QStringLiteral("Universal"));
        // QML types are registered for the whole process, so a second fixture in the same test
        // program skips this.
        static bool declared = false;
        if (!declared) {
            MotionEffect::declareQML();
            declared = true;
        }
        auto *pdf = new Lumo::TeskPdfImageProvider();
        auto *images = new Pyra::JovImageProvider();
        // The engine owns both providers from here on, which is why nothing here deletes them.
        engine.addImageProvider(QStringLiteral("PdfImageProvider"), pdf);
        engine.addImageProvider(QStringLiteral("ImageProvider"), images);
        Pyra::JovMediaItemIdManager::setPdfProvider(pdf);
        Pyra::JovMediaItemIdManager::setImageProvider(images);

        config.setDirPath(dir.filePath(QStringLiteral("data")));
        QDir().mkpath(config.dirPath());
        config.setDuration(1000);
        config.setExtractingDurationEmbeddedInName(false);
        config.setVideoUseOwnDuration(false);
        config.setDirectoryHierarchyDepth(1);
        config.setShufflePlayback(false);
        config.setUsingSchedule(false);
        config.setTransTypeNumber(Pyra::JovDefs::TransitionType_Fade);
        config.setTransDuration(300);
        config.setDataDirPath(contentFolder());

        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine.rootContext()->setContextProperty(QStringLiteral("appconfig"), &config);
        engine.rootContext()->setContextProperty(QStringLiteral("manager"), nullptr);
    }

    // Makes the folder on demand; a repeated call finds it there and returns the same path.
    QString contentFolder() const
    {
        const QString path = dir.filePath(QStringLiteral("content"));
        QDir().mkpath(path);
        return path;
    }

    // The suffix of the name picks the file format, and a name used twice replaces the earlier
    // picture.
    QString addPicture(const QString &name, const QColor &colour, const QSize &size = QSize(320, 240))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = QDir(contentFolder()).filePath(name);
        image.save(path);
        return path;
    }

    bool load()
    {
        engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Vistrela/qml_qt6/qml/main.qml")));
        // A document that cannot be created leaves the list of root objects empty.
        return !engine.rootObjects().isEmpty();
    }
};
