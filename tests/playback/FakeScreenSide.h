#pragma once

#include "JovConfig.h"
#include "JovContentManager.h"
#include "JovMediaInfo.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QImageWriter>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include "TestSupport.h"
#include "VideoFixtures.h"

using NodePtr = QSharedPointer<Pyra::JovMediaInfo>;

inline QString nameOf(const NodePtr &node)
{
    if (!node)
        return QStringLiteral("<empty>");
    if (node->uri().isEmpty())
        return QStringLiteral("<blank>");
    if (node->uri().startsWith(QLatin1String("qrc:")))
        return QStringLiteral("<logo>");
    QString name = QFileInfo(node->uri()).fileName();
    if (node->pageNumber() > 0)
        name += QLatin1Char('#') + QString::number(node->pageNumber());
    return name;
}

// The screen side as the content manager sees it: every request is answered at once (or after the
// delay a test asks for), on the GUI thread, through queued signals.
class FakeScreen : public QObject
{
    Q_OBJECT
public:
    struct Event
    {
        QString what;
        QString name;
        qint64 at = 0;
        bool immediate = false;
        QString relationId;
    };

    QElapsedTimer clock;
    QList<Event> events;
    QSet<QString> failCreate;          // the item reports an error while it is made
    QHash<QString, int> createDelay;   // creation answers after this many ms
    QHash<QString, int> endAfter;      // media ends this many ms after the start
    QSet<QString> failWhenCurrent;     // the item fails once it has started as the current item
    QList<Pyra::JovDefs::PlayingStates> states;
    QStringList errors;
    QHash<QString, NodePtr> nodes; // the last node seen under each name

    FakeScreen() { clock.start(); }

    void wire(Pyra::JovContentManager *manager)
    {
        connect(manager, &Pyra::JovContentManager::requestCreateMediaItem, this, &FakeScreen::create);
        connect(manager, &Pyra::JovContentManager::requestChangeNextMediaItem, this, &FakeScreen::changeNext);
        connect(manager, &Pyra::JovContentManager::requestChangeCurrentMediaItem, this, &FakeScreen::changeCurrent);
        connect(manager, &Pyra::JovContentManager::requestStartMediaItem, this, &FakeScreen::startItem);
        connect(manager, &Pyra::JovContentManager::requestPauseMediaItem, this,
            [this](NodePtr node) { record(QStringLiteral("pause"), node); });
        connect(manager, &Pyra::JovContentManager::requestStopMediaItem, this,
            [this](NodePtr node) { record(QStringLiteral("stop"), node); });
        connect(manager, &Pyra::JovContentManager::stateChanged, this,
            [this](Pyra::JovDefs::PlayingStates state) { states << state; });
        connect(manager, &Pyra::JovContentManager::errorOccured, this,
            [this](const QString &message, Pyra::JovCommon::ErrorCode code) {
                errors << QStringLiteral("%1:%2").arg(int(code)).arg(message);
            });

        connect(this, &FakeScreen::mediaItemCreated, manager, &Pyra::JovContentManager::onMediaItemCreated);
        connect(this, &FakeScreen::nextMediaItemChanged, manager, &Pyra::JovContentManager::onNextMediaItemChanged);
        connect(this, &FakeScreen::currentMediaItemChanged, manager, &Pyra::JovContentManager::onCurrentMediaItemChanged);
        connect(this, &FakeScreen::mediaItemStarted, manager, &Pyra::JovContentManager::onMediaItemStarted);
        connect(this, &FakeScreen::mediaItemShown, manager, &Pyra::JovContentManager::onMediaItemShown);
        connect(this, &FakeScreen::mediaItemMediaEnded, manager, &Pyra::JovContentManager::onMediaItemMediaEnded);
        connect(this, &FakeScreen::mediaItemErrorOccured, manager, &Pyra::JovContentManager::onMediaItemErrorOccured);
    }

    // Names of the nodes made current, in order.
    [[nodiscard]] QStringList shown() const { return names(QStringLiteral("current")); }
    [[nodiscard]] QStringList names(const QString &what) const
    {
        QStringList list;
        for (const Event &event : events) {
            if (event.what == what)
                list << event.name;
        }
        return list;
    }
    // Time of the first event of that kind and name at or after the given time; -1 when none.
    [[nodiscard]] qint64 timeOf(const QString &what, const QString &name, qint64 from = 0) const
    {
        for (const Event &event : events) {
            if (event.what == what && event.name == name && event.at >= from)
                return event.at;
        }
        return -1;
    }
    [[nodiscard]] int count(const QString &what, const QString &name) const
    {
        int n = 0;
        for (const Event &event : events)
            n += event.what == what && event.name == name ? 1 : 0;
        return n;
    }
    [[nodiscard]] bool hasImmediateCreate() const
    {
        for (const Event &event : events) {
            if (event.what == QLatin1String("create") && event.immediate)
                return true;
        }
        return false;
    }

signals:
    void mediaItemCreated(NodePtr node, bool immediatry);
    void nextMediaItemChanged(NodePtr node, bool immediatry);
    void currentMediaItemChanged(NodePtr node);
    void mediaItemStarted(NodePtr node);
    void mediaItemShown(NodePtr node);
    void mediaItemMediaEnded(NodePtr node);
    void mediaItemErrorOccured(NodePtr node, Pyra::JovDefs::MediaContainer container, QString reason);

private:
    void record(const QString &what, const NodePtr &node, bool immediate = false)
    {
        Event event { what, nameOf(node), clock.elapsed(), immediate, QString() };
        nodes.insert(event.name, node);
        if (node && what == QLatin1String("create"))
            event.relationId = node->relationId();
        events << event;
    }

    void create(NodePtr node, bool, bool, bool immediatry)
    {
        record(QStringLiteral("create"), node, immediatry);
        const QString name = nameOf(node);
        const int delay = createDelay.value(name, 0);
        const bool fail = failCreate.contains(name);
        QTimer::singleShot(delay, this, [this, node, immediatry, fail]() {
            // as the real screen side: the item reports its load error while it is being made,
            // and the creation still ends with "created"
            if (fail)
                emit mediaItemErrorOccured(
                    node, Pyra::JovDefs::MediaContainer_Created, QStringLiteral("cannot be made"));
            emit mediaItemCreated(node, immediatry);
        });
    }
    void changeNext(NodePtr node, bool, bool immediatry)
    {
        record(QStringLiteral("next"), node, immediatry);
        emit nextMediaItemChanged(node, immediatry);
    }
    void changeCurrent(NodePtr node, bool)
    {
        record(QStringLiteral("current"), node);
        emit currentMediaItemChanged(node);
    }
    void startItem(NodePtr node, bool)
    {
        record(QStringLiteral("start"), node);
        const QString name = nameOf(node);
        // as the real screen side: an item whose content is on screen is told shown before started
        const bool fails = failWhenCurrent.contains(name);
        if (!fails)
            emit mediaItemShown(node);
        emit mediaItemStarted(node);
        if (failWhenCurrent.remove(name))
            QTimer::singleShot(10, this, [this, node]() {
                emit mediaItemErrorOccured(node, Pyra::JovDefs::MediaContainer_Current, QStringLiteral("failed on screen"));
            });
        if (endAfter.contains(name))
            QTimer::singleShot(endAfter.value(name), this, [this, node]() { emit mediaItemMediaEnded(node); });
    }
};

// One content manager on its own thread, wired to a fake screen side.
class Harness
{
public:
    FakeScreen fake;
    QThread thread;
    QPointer<Pyra::JovContentManager> manager;

    Harness()
    {
        manager = new Pyra::JovContentManager();
        fake.wire(manager);
        manager->moveToThread(&thread);
        QObject::connect(&thread, &QThread::started, manager.data(), &Pyra::JovContentManager::setup);
        QObject::connect(manager.data(), &QObject::destroyed, &thread, &QThread::quit, Qt::DirectConnection);
    }
    ~Harness()
    {
        if (manager)
            QMetaObject::invokeMethod(manager.data(), &Pyra::JovContentManager::quit, Qt::QueuedConnection);
        if (!thread.wait(5000))
            qWarning("content manager thread did not end");
    }
    bool setUp()
    {
        thread.start();
        return QTest::qWaitFor([this]() { return fake.states.contains(Pyra::JovDefs::PlayingState_SetUp); }, 5000);
    }
    template<typename Slot>
    void call(Slot slot)
    {
        QMetaObject::invokeMethod(manager.data(), slot, Qt::QueuedConnection);
    }
    bool waitShown(const QString &name, int timeout = 5000)
    {
        return QTest::qWaitFor([this, name]() { return fake.shown().contains(name); }, timeout);
    }
};


// Settings every content-manager test starts from: 400 ms items, no names, no shuffle, no schedule.
inline void applyTestDefaults(Pyra::JovConfig *config)
{
    config->setDuration(400);
    config->setExtractingDurationEmbeddedInName(false);
    config->setVideoUseOwnDuration(false);
    config->setDirectoryHierarchyDepth(1);
    config->setShufflePlayback(false);
    config->setUsingSchedule(false);
}

// A folder below the temporary folder holding empty files of the given names, written an hour ago
// (a file written in the last seconds may still be being copied in).
// A file of the folder: pictures and clips are real ones (what holds nothing to show is passed
// over as damaged), pictures of the side given; anything else is empty.
inline bool writeContentFile(const QString &filePath, int side = 2)
{
    const QByteArray suffix = QFileInfo(filePath).suffix().toLower().toLatin1();
    QByteArray bytes;
    if (suffix == "mp4") {
        // one short clip, made once
        static const QString clip = QDir::temp().filePath(QStringLiteral("fake-screen-clip.mp4"));
        if (!QFile::exists(clip) && !VideoFixtures::makeClip(clip, { 200, 64, 48, 25, false }))
            return false;
        QFile::remove(filePath);
        return QFile::copy(clip, filePath);
    }
    if (QImageWriter::supportedImageFormats().contains(suffix) && suffix != "svg") {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImage picture(side, side, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        picture.save(&buffer, suffix.constData());
    }
    return TestSupport::writeFile(filePath, bytes);
}

inline QString makeFolder(const QTemporaryDir &dir, const QString &name, const QStringList &files)
{
    const QString path = dir.filePath(name);
    QDir().mkpath(path);
    for (const QString &file : files) {
        const QString filePath = QDir(path).filePath(file);
        writeContentFile(filePath);
        QFile written(filePath);
        if (written.open(QIODevice::ReadWrite))
            written.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    }
    return path;
}
