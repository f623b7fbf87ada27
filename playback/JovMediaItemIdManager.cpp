/*
 * Hands out unique ids for media items and links each item to the image and PDF providers'
 * signals. One shared instance holds the ids in use and the provider pointers, both under one
 * lock. Providers must be set before an id is generated, because an item is connected only to
 * those known at that moment.
 */
#include "JovMediaItemIdManager.h"

#include "JovAbstractMediaItem.h"
#include "JovImageProvider.h"
#include "TeskPdfImageProvider.h"

#include <QMutexLocker>
#include <QUuid>

namespace Pyra {

JovMediaItemIdManager *JovMediaItemIdManager::instance()
{
    static JovMediaItemIdManager *const manager = new JovMediaItemIdManager;
    return manager;
}

QString JovMediaItemIdManager::generateId(JovAbstractMediaItem *item)
{
    QString id;
    // Check and insertion happen under one lock, so two threads cannot get the same id. The lock
    // ends with each pass and is free when it is taken again below.
    for (int draw = 0; draw < MaxDraws && id.isEmpty(); ++draw) {
        const QString candidate = QUuid::createUuid().toString(QUuid::Id128);
        QMutexLocker locker(&m_lock);
        if (!m_registry.contains(candidate)) {
            m_registry.insert(candidate, true);
            id = candidate;
        }
    }
    // Without an item the id is still registered, just not connected. An empty result means that
    // each draw hit an id in use.
    if (!item || id.isEmpty())
        return id;

    QMutexLocker locker(&m_lock);
    // queued from the image threads in the order sent: a failure's reason comes before the view's error
    if (m_imageProvider) {
        connect(m_imageProvider, &JovImageProvider::imageFailed, item, &JovAbstractMediaItem::onContentFailed,
            Qt::QueuedConnection);
        connect(m_imageProvider, &JovImageProvider::imageRequested, item, &JovAbstractMediaItem::onContentRequested,
            Qt::QueuedConnection);
    }
    if (m_pdfProvider) {
        connect(m_pdfProvider, &Lumo::TeskPdfImageProvider::imageFailed, item,
            &JovAbstractMediaItem::onContentFailed, Qt::QueuedConnection);
        connect(m_pdfProvider, &Lumo::TeskPdfImageProvider::imageRequested, item,
            &JovAbstractMediaItem::onContentRequested, Qt::QueuedConnection);
    }
    return id;
}

// Only frees the id; the item's connections last until the item or the provider is destroyed.
void JovMediaItemIdManager::releaseId(const QString &id)
{
    JovMediaItemIdManager *manager = instance();
    QMutexLocker locker(&manager->m_lock);
    manager->m_registry.remove(id);
}

bool JovMediaItemIdManager::isRegistered(const QString &id)
{
    JovMediaItemIdManager *manager = instance();
    QMutexLocker locker(&manager->m_lock);
    return manager->m_registry.contains(id);
}

// Items connected earlier stay with the provider they had.
void JovMediaItemIdManager::setImageProvider(JovImageProvider *provider)
{
    JovMediaItemIdManager *manager = instance();
    QMutexLocker locker(&manager->m_lock);
    manager->m_imageProvider = provider;
}

void JovMediaItemIdManager::setPdfProvider(Lumo::TeskPdfImageProvider *provider)
{
    JovMediaItemIdManager *manager = instance();
    QMutexLocker locker(&manager->m_lock);
    manager->m_pdfProvider = provider;
}

} // namespace Pyra
