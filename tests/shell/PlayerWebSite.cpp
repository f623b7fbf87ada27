/*
 * Answers the requests of a local web site and keeps a record of each, so that a test can ask
 * afterwards what a browser requested. answer() parses the request head, appends it to requests
 * and picks the reply by the first path part. The pages built by page() load an image from
 * /report/, so what a page's script saw returns as one more recorded request, which of() finds.
 * keepOpen() and held() look at the raw head for the kinds whose reply has no stated length, and
 * their prefixes have to agree with the kinds in answer().
 */
#include "PlayerWebSite.h"

#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace {

// The empty data: icon keeps the browser from asking for /favicon.ico, which would be recorded as
// well. The cookies are percent-encoded to stay one query value: for item "a" with the cookie
// sess_a=1 the image address is /report/a/?cookies=sess_a%3D1.
QByteArray page(const QString &item, const QByteArray &body = {})
{
    return "<!DOCTYPE html><html><head><link rel=\"icon\" href=\"data:,\"><script>\n"
           "new Image().src = '/report/" + item.toUtf8() + "/?cookies=' + encodeURIComponent(document.cookie);\n"
           "</script></head><body style='margin:0;background:#0000ff'>" + body + "</body></html>";
}

} // namespace

QString PlayerWebSite::url(const QString &kind, const QString &item) const
{
    return QStringLiteral("http://127.0.0.1:%1/%2/%3/").arg(serverPort()).arg(kind, item);
}

QList<PlayerWebSite::Request> PlayerWebSite::of(const QString &kind, const QString &item, int from) const
{
    // An empty item matches requests for every item. A test can note requests.size() before an
    // action and pass it as from to get only what came later; a negative from counts as 0.
    QList<Request> found;
    for (int i = qMax(0, from); i < requests.size(); ++i) {
        const Request &request = requests.at(i);
        if (request.kind == kind && (item.isEmpty() || request.item == item))
            found << request;
    }
    return found;
}

bool PlayerWebSite::keepOpen(const QByteArray &head)
{
    return head.startsWith("GET /endless/") || head.startsWith("GET /silent/") || head.startsWith("GET /slow/");
}

void PlayerWebSite::held(QTcpSocket *socket, const QByteArray &head)
{
    if (!head.startsWith("GET /slow/"))
        return;
    // a line every half second for 30 s, then the end of the page
    auto *trickle = new QTimer(socket);
    // The timer is a child of the socket and the socket is the context of the connection, so a
    // browser that hangs up early ends the trickle too.
    trickle->setInterval(500);
    QObject::connect(trickle, &QTimer::timeout, socket, [socket, trickle, lines = 0]() mutable {
        // Ticks 1 to 59 each send a line, the last at 29.5 s; tick 60, at 30 s, sends the closing
        // tags.
        if (++lines < 60) {
            socket->write("<p>line " + QByteArray::number(lines) + "</p>\n");
            return;
        }
        trickle->stop();
        socket->write("</body></html>\n");
        // Closes only after the pending bytes are written, so the closing tags still go out.
        socket->disconnectFromHost();
    });
    trickle->start();
}

QByteArray PlayerWebSite::answer(const QByteArray &head)
{
    Request seen;
    seen.head = head;
    // Takes the middle word of the request line: "GET /acct/a/?x=1 HTTP/1.1" gives "/acct/a/?x=1".
    // value() yields an empty target when there is no second word.
    seen.target = QString::fromUtf8(head.left(head.indexOf('\n')).split(' ').value(1));
    // The host is a filler that makes the target a full URL, so that QUrl can part the path from
    // the query.
    const QUrl url(QStringLiteral("http://host") + seen.target);
    const QStringList parts = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    seen.kind = parts.value(0);
    seen.item = parts.value(1);
    seen.query = QUrlQuery(url);
    seen.upgrade = header(head, "Upgrade").toLower() == "websocket";
    // Keeps names only: "a=1; b=2" gives "a" and "b". Splitting an empty header still yields one
    // empty piece, which the check drops.
    for (const QByteArray &cookie : header(head, "Cookie").split(';')) {
        if (!cookie.trimmed().isEmpty())
            seen.cookies << QString::fromUtf8(cookie.split('=').first().trimmed());
    }
    // Recorded before the reply is chosen, so requests that end in 404 or get no answer count as
    // well.
    requests << seen;

    const QByteArray html = "Content-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\n";
    if (seen.kind == QLatin1String("report"))
        return response("204 No Content", "Cache-Control: no-store\r\n", {});
    if (seen.kind == QLatin1String("page"))
        return response("200 OK", html, page(seen.item));
    if (seen.kind == QLatin1String("acct")) {
        const QString cookie = QStringLiteral("sess_") + seen.item;
        // Max-Age makes this a persistent cookie rather than a session one, so a browser that
        // stores cookies can send it again after a restart. A request that already carries it gets
        // no new Set-Cookie.
        const QByteArray setCookie = seen.cookies.contains(cookie)
            ? QByteArray() : "Set-Cookie: " + cookie.toUtf8() + "=1; Max-Age=86400; Path=/\r\n";
        return response("200 OK", html + setCookie, page(seen.item));
    }
    if (seen.kind == QLatin1String("probe")) {
        // an http page may not reach file addresses
        return response("200 OK", html, "<!DOCTYPE html><html><head><script>\n"
            "let read = 0;\n"
            "for (const address of ['file:///etc/passwd', 'file:///etc/hostname']) {\n"
            "  try { const x = new XMLHttpRequest(); x.open('GET', address, false); x.send(); if (x.responseText.length) ++read; } catch (e) {}\n"
            "}\n"
            "new Image().src = '/report/" + seen.item.toUtf8() + "/?read=' + read;\n"
            "</script></head><body style='background:#0000ff'></body></html>");
    }
    if (seen.kind == QLatin1String("endless")) {
        // drawn at once, never ended: no length, the connection held
        return "HTTP/1.1 200 OK\r\n" + html + "\r\n"
            + page(seen.item, "<h1 style='color:#ffffff'>still loading</h1>").replace("</body></html>", "")
            + QByteArray(4096, ' ');
    }
    if (seen.kind == QLatin1String("silent"))
        return {};
    if (seen.kind == QLatin1String("slow")) {
        // no length: the page ends when the connection does
        return "HTTP/1.1 200 OK\r\n" + html + "Connection: close\r\n\r\n"
            "<!DOCTYPE html><html><body style='margin:0;background:#ffff00'>\n";
    }
    return response("404 Not Found", html, "<html><body>not found</body></html>");
}
