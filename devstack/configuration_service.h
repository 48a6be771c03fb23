#pragma once

#include "peer_book.h"

#include <QCoroTask>
#include <QHttpServerResponder>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <deque>
#include <memory>

class PeerRegistry;
class QHttpServer;
class QHttpServerRequest;
class QTcpSocket;

// The configuration services of every catalogue entry (one server may listen on all of their
// ports): POST /public/wireguard/client with {"name", "apiKey"} mints a client key pair, gives
// the client the next free tunnel address, adds the peer to the lab's server and answers the
// wg-quick text. A client is known by its "name"; asking again replaces its peer. Requests are
// served one at a time, so the book and the server never disagree about the order of changes.
class ConfigurationService : public QObject
{
    Q_OBJECT

public:
    ConfigurationService(
        QString apiKey, PeerRegistry &registry, int maxPeers, QObject *parent = nullptr);

    void route(QHttpServer &server);

    // Refuses new requests, lets the one in hand finish and removes every peer it added.
    QCoro::Task<> shutdown();

Q_SIGNALS:
    void idle();

private:
    struct Reply
    {
        QHttpServerResponder::StatusCode status;
        QJsonObject body;
    };

    struct Pending
    {
        QString client;
        quint16 port;
        std::shared_ptr<QHttpServerResponder> responder;
        QPointer<QTcpSocket> socket;
    };

    void accept(const QHttpServerRequest &request, QHttpServerResponder &&responder);
    QCoro::Task<> drain();
    QCoro::Task<Reply> serve(QString client, quint16 port);

    QString _apiKey;
    PeerRegistry &_registry;
    PeerBook _book;
    std::deque<Pending> _queue;
    bool _busy = false;
    bool _closing = false;
};
