/*
 * Acts as a registry with a random key drawn once per instance and a fixed endpoint; adding and
 * removing peers finish at once and do nothing.
 */
#include "offline_peer_registry.h"

#include <QRandomGenerator>

OfflinePeerRegistry::OfflinePeerRegistry()
{
    QByteArray key(32, Qt::Uninitialized);
    // Eight 32-bit words fill the 32 bytes, and their base64 always has the form isWireGuardKey
    // accepts.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(key.data()), 8);
    _publicKey = QString::fromLatin1(key.toBase64());
}

QString OfflinePeerRegistry::serverEndpoint() const
{
    return QStringLiteral("192.0.2.1:51820");
}

QString OfflinePeerRegistry::describe() const
{
    return QStringLiteral("no lab: a made-up server at %1, no peers registered")
        .arg(serverEndpoint());
}

QCoro::Task<> OfflinePeerRegistry::addPeer(QString, QString)
{
    co_return;
}

QCoro::Task<> OfflinePeerRegistry::removePeer(QString)
{
    co_return;
}
