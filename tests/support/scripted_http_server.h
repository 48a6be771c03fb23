/*
 * Test HTTP server on loopback driven by a reply script. Every request reaches the missing
 * handler, which records its method, path, content type and body, then answers with the next
 * scripted reply. answer() installs a script and can be called between requests. requests() and
 * connections() let a test check what arrived and how many TCP connections carried it.
 */
#pragma once

#include <QByteArray>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QList>
#include <QMetaType>
#include <QTcpServer>
#include <QUrl>

// What the server answers to one request.
struct ScriptedReply
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
};
Q_DECLARE_METATYPE(ScriptedReply)

struct ReceivedRequest
{
    QByteArray method;
    QString path;
    QByteArray contentType;
    QByteArray body;
};

// A real HTTP server on 127.0.0.1 (a free port) that answers every request, whatever its path,
// with the next reply of a script, then with 404s (or, if asked, with the script's last reply
// again). It keeps what it received.
class ScriptedHttpServer
{
public:
    ScriptedHttpServer()
    {
        // No routes are added, so the missing handler sees every request regardless of path or
        // method.
        _server.setMissingHandler(
            [this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
                _requests.append({methodName(request.method()), request.url().path(),
                    header(request, "content-type"), request.body()});
                // With script [A, B] and repeatLast true, the first request takes A and leaves
                // [B]; from then on the size is 1, so B is answered without being removed. Without
                // repeatLast, B is taken and later requests get a 404 with an empty JSON object.
                const ScriptedReply reply = _script.isEmpty() ? ScriptedReply {404, "{}"}
                    : _repeatLast && _script.size() == 1      ? _script.first()
                                                              : _script.takeFirst();
                responder.write(
                    reply.body, reply.contentType, QHttpServerResponder::StatusCode(reply.status));
            });
        // Port 0 lets the system choose a free port; listen returns 0 on failure, which
        // listening() reports.
        _port = _server.listen(QHostAddress::LocalHost, 0);
        // Counts accepted TCP connections, not requests, so tests can see whether keep-alive
        // reused one connection.
        for (QTcpServer *tcp : _server.servers())
            QObject::connect(tcp, &QTcpServer::newConnection, [this] { ++_connections; });
    }

    bool listening() const { return _port != 0; }
    QUrl url(const QString &path = {}) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(_port).arg(path));
    }
    quint16 port() const { return _port; }

    void answer(const QList<ScriptedReply> &script, bool repeatLast = false)
    {
        _script = script;
        _repeatLast = repeatLast;
    }
    const QList<ReceivedRequest> &requests() const { return _requests; }
    // TCP connections accepted so far.
    int connections() const { return _connections; }

private:
    static QByteArray methodName(QHttpServerRequest::Method method)
    {
        switch (method) {
        case QHttpServerRequest::Method::Get:
            return "GET";
        case QHttpServerRequest::Method::Post:
            return "POST";
        default:
            return "OTHER";
        }
    }

    static QByteArray header(const QHttpServerRequest &request, const QByteArray &name)
    {
        for (const auto &[key, value] : request.headers()) {
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        }
        return {};
    }

    QHttpServer _server;
    quint16 _port = 0;
    QList<ScriptedReply> _script;
    bool _repeatLast = false;
    QList<ReceivedRequest> _requests;
    int _connections = 0;
};
