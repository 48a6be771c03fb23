#pragma once

#include "peer_registry.h"

// Stands in for the lab when there is none: answers with a made-up server (a random public key
// whose private half nobody holds) and registers nothing. Enough for work on the screens.
class OfflinePeerRegistry : public PeerRegistry
{
public:
    OfflinePeerRegistry();

    QString serverPublicKey() const override { return _publicKey; }
    QString serverEndpoint() const override;
    QString describe() const override;
    QCoro::Task<> addPeer(QString publicKey, QString address) override;
    QCoro::Task<> removePeer(QString publicKey) override;

private:
    QString _publicKey;
};
