#include "TeskPdfCache.h"

#include <QMutexLocker>

namespace Lumo {

TeskPdfCache::TeskPdfCache(QObject *parent)
    : QObject(parent)
{
}

TeskPdfCache::~TeskPdfCache() = default;

TeskPdfCache *TeskPdfCache::instance()
{
    static TeskPdfCache *cache = new TeskPdfCache;
    return cache;
}

TeskPdfCache::Info TeskPdfCache::getInfo(const QString &key)
{
    TeskPdfCache *cache = instance();
    QMutexLocker locker(&cache->m_lock);
    return cache->m_entries.value(key);
}

void TeskPdfCache::insertInfo(const QString &key, const Info &info)
{
    TeskPdfCache *cache = instance();
    QMutexLocker locker(&cache->m_lock);
    const auto found = cache->m_entries.constFind(key);
    const bool changed = found != cache->m_entries.cend() && found->count != info.count;
    cache->m_entries.insert(key, info);
    if (changed)
        emit cache->pageCountChanged(key, info.count);
}

void TeskPdfCache::removeInfo(const QString &key)
{
    TeskPdfCache *cache = instance();
    QMutexLocker locker(&cache->m_lock);
    cache->m_entries.remove(key);
}

QString TeskPdfCache::getKeyFromUrl(const QUrl &url)
{
    return url.isLocalFile() ? url.toLocalFile() : url.toString();
}

} // namespace Lumo
