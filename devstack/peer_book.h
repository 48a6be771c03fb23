#pragma once

#include <QList>
#include <QString>

// Which client holds which peer on the lab's server, and the addresses inside the tunnel
// subnet 198.51.100.0/24 (198.51.100.1 is the server). A client has at most one peer, and the
// book holds at most `capacity` peers: admitting one past that drops the oldest.
class PeerBook
{
public:
    struct Peer
    {
        QString client;
        QString publicKey;
        QString address;
    };

    struct Admission
    {
        QString address;
        // Peers that must leave the server before the new one joins: the client's previous
        // peer and, when the book is full, the oldest.
        QList<Peer> dropped;
    };

    static constexpr int maxCapacity = 253;

    // `capacity` is clamped to 1..maxCapacity.
    explicit PeerBook(int capacity);

    Admission admit(const QString &client, const QString &publicKey);
    void forget(const QString &publicKey);
    QList<Peer> takeAll();

    // Oldest first.
    const QList<Peer> &peers() const { return _peers; }

private:
    QString nextFreeAddress();

    int _capacity;
    QList<Peer> _peers;
    int _lastHost = 1;
};
