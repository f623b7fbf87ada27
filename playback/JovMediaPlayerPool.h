#pragma once

#include "CMediaPlayer.h"

#include <QList>
#include <QObject>
#include <QSharedPointer>

namespace Pyra {

// Media players lent to video items. With the GStreamer back end every player made for one video
// leaves a few kB behind when it goes; a player used again leaves next to nothing. Each lend makes
// the player as new (CMediaPlayer::reset), so nothing of one item reaches the next.
class JovMediaPlayerPool : public QObject
{
    Q_OBJECT
public:
    // players kept for the next items: the one on screen and the next one come from here
    static constexpr int MaxSpare = 2;

    // The pool of the application; its players go with the application object.
    static JovMediaPlayerPool *instance();

    // A spare player made as new, or a new one.
    [[nodiscard]] QSharedPointer<CMediaPlayer> lend();
    // Takes back a player its item has given up, stopped and emptied; kept while there is room.
    void giveBack(const QSharedPointer<CMediaPlayer> &player);

    [[nodiscard]] int spareCount() const { return int(m_spare.size()); }

private:
    using QObject::QObject;

    QList<QSharedPointer<CMediaPlayer>> m_spare;
};

} // namespace Pyra
