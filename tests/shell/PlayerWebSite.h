#pragma once

// A web site on 127.0.0.1 for the player's web tests, seen from the site: every request is written
// down. The first path part is the kind of page, the second the item:
//   /acct/<item>/    sets the cookie sess_<item> when the request has none, then reports
//   /page/<item>/    a plain page that reports
//   /probe/<item>/   tries to read file addresses and reports how many it read ("read")
//   /report/<item>/  what a page reports, in its query
//   /endless/<item>/ a page that draws at once and never finishes loading
//   /silent/<item>/  never answers
//   /slow/<item>/    a page whose body trickles in for 30 s
// Anything else is answered 404 (and still written down).

#include "LocalHttpServer.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

class PlayerWebSite : public LocalHttpServer
{
public:
    struct Request
    {
        QString kind;
        QString item;
        QString target; // path and query
        QStringList cookies; // names
        bool upgrade = false; // a WebSocket handshake
        QByteArray head;
        QUrlQuery query;
    };
    QList<Request> requests;

    [[nodiscard]] QString url(const QString &kind, const QString &item) const;
    // Requests of the kind for the item, from the one numbered from on.
    [[nodiscard]] QList<Request> of(const QString &kind, const QString &item = QString(), int from = 0) const;

protected:
    QByteArray answer(const QByteArray &head) override;
    bool keepOpen(const QByteArray &head) override;
    void held(QTcpSocket *socket, const QByteArray &head) override;
};
