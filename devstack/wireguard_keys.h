#pragma once

#include <QCoroTask>
#include <QString>

struct KeyPair
{
    QString privateKey;
    QString publicKey;
};

// A fresh WireGuard key pair from `wg genkey` and `wg pubkey`; the private key travels to
// `wg pubkey` on its standard input, never on a command line.
QCoro::Task<KeyPair> mintKeyPair();

// Whether `text` has the form of a WireGuard key (32 bytes in base64).
bool isWireGuardKey(const QString &text);
