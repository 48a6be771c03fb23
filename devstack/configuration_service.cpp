/*
 * Checks configuration requests, queues them, and serves them through a single drain coroutine
 * that handles one request at a time. Each request mints a key pair, is admitted into the peer
 * book (which can return peers to drop), removes any dropped peers from the registry and then adds
 * the new one. The reply is written afterwards through a shared responder, and only if the
 * client's socket still exists. Shutdown waits for drain's idle signal before removing every peer
 * the book still holds.
 */
#include "configuration_service.h"

#include "log.h"
#include "peer_registry.h"
#include "wireguard_keys.h"

#include <QCoroSignal>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QTcpSocket>

using Status = QHttpServerResponder::StatusCode;

namespace {

// A name longer than 64 characters is refused with 400, the same answer as a missing or empty
// name.
constexpr qsizetype maxNameLength = 64;

QJsonObject message(const QString &text)
{
    return {{QStringLiteral("message"), text}};
}

void answer(QHttpServerResponder &responder, const QJsonObject &body, Status status)
{
    responder.write(QJsonDocument(body).toJson(QJsonDocument::Compact),
        QByteArrayLiteral("application/json"), status);
}

// Logs show only the first eight characters of a key followed by an ellipsis.
QString shortKey(const QString &publicKey)
{
    return publicKey.left(8) + QStringLiteral("…");
}

// Routes the lab subnet only: the client's default route never goes into the tunnel, and no
// hook runs on the client's machine.
QString wgQuickText(const KeyPair &keys, const QString &address, const PeerRegistry &server)
{
    // The address is the one the book admitted, given as a single host (/32).
    return QStringLiteral("[Interface]\n"
                          "PrivateKey = %1\n"
                          "Address = %2/32\n"
                          "\n"
                          "[Peer]\n"
                          "PublicKey = %3\n"
                          "Endpoint = %4\n"
                          "AllowedIPs = 198.51.100.0/24\n"
                          "PersistentKeepalive = 25\n")
        .arg(keys.privateKey, address, server.serverPublicKey(), server.serverEndpoint());
}

} // namespace

ConfigurationService::ConfigurationService(
    QString apiKey, PeerRegistry &registry, int maxPeers, QObject *parent)
    : QObject(parent)
    , _apiKey(std::move(apiKey))
    , _registry(registry)
    , _book(maxPeers)
{ }

void ConfigurationService::route(QHttpServer &server)
{
    server.route(QStringLiteral("/public/wireguard/client"), QHttpServerRequest::Method::Post,
        [this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
            accept(request, std::move(responder));
        });
}

void ConfigurationService::accept(
    const QHttpServerRequest &request, QHttpServerResponder &&responder)
{
    const QJsonDocument document = QJsonDocument::fromJson(request.body());
    // The checks run in a fixed order: JSON object, API key, name, then shutdown. A wrong key
    // therefore gets 401 whatever the name is, and a malformed request still gets 400 or 401
    // during shutdown.
    if (!document.isObject())
        return answer(
            responder, message(QStringLiteral("Expected a JSON object")), Status::BadRequest);
    const QJsonObject body = document.object();
    if (body.value(QStringLiteral("apiKey")) != QJsonValue(_apiKey))
        return answer(responder, message(QStringLiteral("Invalid API key")), Status::Unauthorized);
    const QJsonValue name = body.value(QStringLiteral("name"));
    if (!name.isString() || name.toString().isEmpty() || name.toString().size() > maxNameLength)
        return answer(
            responder, message(QStringLiteral("Expected a client name")), Status::BadRequest);
    if (_closing)
        return answer(
            responder, message(QStringLiteral("Shutting down")), Status::ServiceUnavailable);

    // The responder moves into a shared_ptr because it is answered later, after the queue has been
    // drained past awaits. The QPointer becomes null if the socket is destroyed meanwhile, and the
    // local port records which catalogue entry's port the request came in on, for the logs.
    QTcpSocket *socket = responder.socket();
    _queue.push_back({name.toString(), socket->localPort(),
        std::make_shared<QHttpServerResponder>(std::move(responder)), socket});
    // While a drain is running, it picks up this entry because it checks the queue again after
    // each request it serves.
    if (!_busy)
        drain(); // frees itself when done; never throws
}

QCoro::Task<> ConfigurationService::drain()
{
    // If the service is destroyed while a request is being served, the loop returns on resume
    // without touching any member.
    QPointer<ConfigurationService> self(this);
    _busy = true;
    while (!_queue.empty()) {
        // The entry is moved out of the queue before the await, so requests pushed onto the deque
        // meanwhile do not disturb it.
        Pending pending = std::move(_queue.front());
        _queue.pop_front();
        const Reply reply = co_await serve(pending.client, pending.port);
        if (!self)
            co_return;
        // The client may have given up while the peer was being added.
        if (pending.socket)
            answer(*pending.responder, reply.body, reply.status);
    }
    // Cleared, and idle emitted, only once the queue is empty; shutdown waits for this signal.
    _busy = false;
    Q_EMIT idle();
}

QCoro::Task<ConfigurationService::Reply> ConfigurationService::serve(QString client, quint16 port)
{
    const QString where = QStringLiteral("configuration service %1").arg(port);
    KeyPair keys;
    try {
        // If minting fails, the answer is 500 and neither the book nor the registry has been
        // changed.
        keys = co_await mintKeyPair();
    } catch (const std::exception &error) {
        logLine(QStringLiteral("%1: %2").arg(where, QString::fromUtf8(error.what())));
        co_return Reply {Status::InternalServerError, message(QStringLiteral("No key pair"))};
    }

    // Dropped peers are removed from the server before the new one is added. A failed removal is
    // only logged and does not stop the addition.
    const PeerBook::Admission admission = _book.admit(client, keys.publicKey);
    for (const PeerBook::Peer &dropped : admission.dropped) {
        try {
            co_await _registry.removePeer(dropped.publicKey);
            logLine(QStringLiteral("%1: peer %2 at %3 removed")
                        .arg(where, shortKey(dropped.publicKey), dropped.address));
        } catch (const std::exception &error) {
            logLine(QStringLiteral("%1: %2").arg(where, QString::fromUtf8(error.what())));
        }
    }
    try {
        co_await _registry.addPeer(keys.publicKey, admission.address);
    } catch (const std::exception &error) {
        // If the addition fails, the new key leaves the book again so that the book matches the
        // server; peers dropped by the admission stay out of both.
        _book.forget(keys.publicKey);
        logLine(QStringLiteral("%1: %2").arg(where, QString::fromUtf8(error.what())));
        co_return Reply {
            Status::InternalServerError, message(QStringLiteral("The peer could not be added"))};
    }
    logLine(QStringLiteral("%1: peer %2 at %3 added")
                .arg(where, shortKey(keys.publicKey), admission.address));
    const QJsonObject configuration {
        {QStringLiteral("string"), wgQuickText(keys, admission.address, _registry)}};
    co_return Reply {Status::Ok, {{QStringLiteral("configuration"), configuration}}};
}

QCoro::Task<> ConfigurationService::shutdown()
{
    // Set before waiting, so requests that arrive during the wait get 503.
    _closing = true;
    if (_busy)
        co_await qCoro(this, &ConfigurationService::idle);
    // takeAll empties the book. A failed removal is logged and the loop moves on, and the count
    // covers every peer taken from the book.
    const QList<PeerBook::Peer> peers = _book.takeAll();
    for (const PeerBook::Peer &peer : peers) {
        try {
            co_await _registry.removePeer(peer.publicKey);
        } catch (const std::exception &error) {
            logLine(QString::fromUtf8(error.what()));
        }
    }
    logLine(QStringLiteral("%1 peer(s) removed").arg(peers.size()));
}
