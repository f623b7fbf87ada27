#include "JovLiveUpdater.h"

#include "JovAbstractMediaItem.h"
#include "JovCommon.h"
#include "JovDefs.h"
#include "JovMediaInfo.h"
#include "TeskPdfImageProvider.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QThread>
#include <QUrl>

Q_LOGGING_CATEGORY(lcLiveUpdate, "vistrela.playback.liveupdate")

namespace Pyra {

JovLiveUpdater::JovLiveUpdater(const QSharedPointer<JovMediaInfo> &mediaInfo,
                               QSharedPointer<JovAbstractMediaItem> &currentItem,
                               QSharedPointer<JovAbstractMediaItem> &previousItem, QObject *parent)
    : QObject(parent), m_node(mediaInfo), m_current(currentItem), m_previous(previousItem)
{
}

JovLiveUpdater::~JovLiveUpdater() = default;

bool JovLiveUpdater::isAbortRequested()
{
    QMutexLocker locker(&m_abortLock);
    return m_abort;
}

void JovLiveUpdater::abort()
{
    {
        QMutexLocker locker(&m_abortLock);
        m_abort = true;
    }
    emit requestAbort();
}

void JovLiveUpdater::startAsync()
{
    delete m_worker;
    m_worker = nullptr;
    {
        QMutexLocker locker(&m_abortLock);
        m_abort = false;
    }

    auto *worker = new JovLiveUpdater(m_node, m_current, m_previous, nullptr);
    m_worker = worker;
    connect(worker, &JovLiveUpdater::finished, this, &JovLiveUpdater::onFinished, Qt::QueuedConnection);
    connect(this, &JovLiveUpdater::requestAbort, worker, &JovLiveUpdater::abort, Qt::QueuedConnection);

    auto *thread = new QThread();
    connect(thread, &QThread::started, worker, &JovLiveUpdater::start);
    connect(worker, &JovLiveUpdater::exited, thread, &QThread::quit);
    connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    connect(worker, &QObject::destroyed, thread, &QObject::deleteLater);
    connect(worker, &QObject::destroyed, this, [this] { m_worker = nullptr; deleteLater(); });
    worker->moveToThread(thread);
    thread->start(QThread::InheritPriority);
}

void JovLiveUpdater::onFinished(QSharedPointer<JovMediaInfo> mediaInfo)
{
    emit finished(mediaInfo, false, true);
}

void JovLiveUpdater::start()
{
    for (const auto &item : {m_current, m_previous}) {
        if (item)
            connect(this, &JovLiveUpdater::requestReleaseResources, item.data(),
                    &JovAbstractMediaItem::releaseResources);
    }
    replaceFile();
    // The items are GUI-thread objects: our references go back there, so that a last one is
    // never dropped on this thread.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [current = std::move(m_current), previous = std::move(m_previous)] {},
        Qt::QueuedConnection);
    emit finished(m_node, false, true);
    emit exited();
}

static bool samePath(const QSharedPointer<JovAbstractMediaItem> &item, const QString &path)
{
    const auto node = item->mediaInfo();
    return node && node->type() == JovDefs::MediaType_Video
           && JovCommon::normalizeToFilePath(node->uri()).compare(path, Qt::CaseInsensitive) == 0;
}

void JovLiveUpdater::replaceFile()
{
    if (isAbortRequested() || !m_node)
        return;
    const QString mediaPath = JovCommon::normalizeToFilePath(m_node->uri());
    const QString updatePath = mediaPath + QLatin1Char('.') + JovDefs::Extension_ToUpdate_File;
    if (!QFileInfo(updatePath).isFile())
        return;
    if (!QFileInfo::exists(mediaPath)) {
        if (!QFile::rename(updatePath, mediaPath))
            qCWarning(lcLiveUpdate) << "could not move" << updatePath << "to" << mediaPath;
        return;
    }

    if (m_current) {
        // The video on screen is itself the next item to show (a folder of one): it stops only
        // after this swap, and letting it go now would leave the screen black until the new item
        // is ready. It reads on from the file it has open; the rename does not disturb it.
        if (m_current->mediaInfo() == m_node) {
            qCDebug(lcLiveUpdate) << "swapping under the playing video:" << mediaPath;
        } else if (samePath(m_current, mediaPath)) {
            QElapsedTimer waited;
            waited.start();
            for (;;) {
                if (isAbortRequested())
                    return;
                const uint state = m_current->state();
                if (state == 0 || (state & JovDefs::PlayingState_Stopped))
                    break;
                // bounded: a video that never stops must not hold the update for ever
                if (waited.elapsed() > MaxVideoWaitMs) {
                    qCWarning(lcLiveUpdate) << "video still playing after" << MaxVideoWaitMs << "ms:" << mediaPath;
                    break;
                }
                QThread::msleep(100);
            }
            emit requestReleaseResources();
        }
    } else if (m_previous && samePath(m_previous, mediaPath)) {
        emit requestReleaseResources();
    }

    QElapsedTimer clock;
    clock.start();
    while (!moveFile(updatePath, mediaPath)) {
        if (isAbortRequested() || clock.elapsed() > MaxRetryMs) {
            qCWarning(lcLiveUpdate) << "live update not applied now:" << mediaPath;
            return;
        }
        QThread::msleep(100);
    }

    // the new file has a stamp of its own: its count is taken from it, and a change is announced
    if (m_node->type() == JovDefs::MediaType_PDF)
        (void)Lumo::TeskPdfImageProvider::getPageCount(m_node->uri());
}

bool JovLiveUpdater::moveFile(const QString &from, const QString &to)
{
    const QString temporary = to + QLatin1Char('.') + JovDefs::Extension_ToUpdate_Temporary_File;
    if (QFileInfo::exists(temporary) && !QFile::remove(temporary))
        return false;
    if (!QFile::rename(to, temporary))
        return false;
    if (!QFile::rename(from, to)) {
        if (!QFile::rename(temporary, to))
            qCCritical(lcLiveUpdate) << "could not restore" << to << "from" << temporary;
        return false;
    }
    QFile::remove(temporary);
    return true;
}

} // namespace Pyra
