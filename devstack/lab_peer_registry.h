#pragma once

#include "peer_registry.h"

#include <memory>

// The lab's WireGuard server, reached through the lab script:
//   <script> add-peer <run-dir> <public-key> <address>
//   <script> remove-peer <run-dir> <public-key>
// The server's key and endpoint come from <run-dir>/lab.env (LAB_SERVER_PUBLIC_KEY,
// LAB_SERVER_ENDPOINT), written by the lab when it starts.
class LabPeerRegistry : public PeerRegistry
{
public:
    // Reads lab.env; throws std::runtime_error when it is missing or incomplete.
    static std::unique_ptr<LabPeerRegistry> open(QString script, QString runDir);

    QString serverPublicKey() const override { return _serverPublicKey; }
    QString serverEndpoint() const override { return _serverEndpoint; }
    QString describe() const override;
    QCoro::Task<> addPeer(QString publicKey, QString address) override;
    QCoro::Task<> removePeer(QString publicKey) override;

private:
    LabPeerRegistry(
        QString script, QString runDir, QString serverPublicKey, QString serverEndpoint);

    QString _script;
    QString _runDir;
    QString _serverPublicKey;
    QString _serverEndpoint;
};
