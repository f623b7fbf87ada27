#include "JovMediaPlayerPool.h"
#include "JovHeap.h"

#include <QCoreApplication>
#include <QPointer>

namespace Pyra {

JovMediaPlayerPool *JovMediaPlayerPool::instance()
{
    static QPointer<JovMediaPlayerPool> pool;
    if (!pool && QCoreApplication::instance())
        pool = new JovMediaPlayerPool(QCoreApplication::instance());
    return pool;
}

QSharedPointer<CMediaPlayer> JovMediaPlayerPool::lend()
{
    if (m_spare.isEmpty())
        return QSharedPointer<CMediaPlayer>(new CMediaPlayer);
    QSharedPointer<CMediaPlayer> player = m_spare.takeLast();
    player->reset();
    return player;
}

void JovMediaPlayerPool::giveBack(const QSharedPointer<CMediaPlayer> &player)
{
    if (!player || m_spare.contains(player))
        return;
    if (m_spare.size() < MaxSpare)
        m_spare.append(player);
    // the playback's demuxer, queues and decoder ran on threads of their own (a player that goes
    // asks the same)
    JovHeap::trimSoon();
}

} // namespace Pyra
