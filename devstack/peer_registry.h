#pragma once

#include <QCoroTask>
#include <QString>

// The WireGuard server the configuration services hand out: what a client needs to reach it,
// and the peers it accepts. Failures are raised as std::exception.
class PeerRegistry
{
public:
    virtual ~PeerRegistry() = default;

    virtual QString serverPublicKey() const = 0;
    // host:port
    virtual QString serverEndpoint() const = 0;
    // Describes where peers go, for the start-up lines.
    virtual QString describe() const = 0;

    // `address` is a bare IPv4 address; the peer is allowed that address alone.
    virtual QCoro::Task<> addPeer(QString publicKey, QString address) = 0;
    virtual QCoro::Task<> removePeer(QString publicKey) = 0;
};
