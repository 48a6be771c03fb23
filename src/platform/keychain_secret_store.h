#pragma once

#include "secret_store.h"

// Secrets in the freedesktop Secret Service (gnome-keyring, KeePassXC, ...) through QtKeychain,
// under the service name "korvane". QtKeychain's plain-text fallback stays off: without a
// Secret Service a write fails instead of landing in a file.
class KeychainSecretStore : public SecretStore
{
public:
    explicit KeychainSecretStore(QString service = QStringLiteral("korvane"));

    QCoro::Task<> write(QString name, QString secret) override;

private:
    QString _service;
};
