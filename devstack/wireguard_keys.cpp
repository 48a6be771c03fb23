/*
 * Creates WireGuard key pairs by running wg twice, and checks whether a piece of text has the form
 * of a key.
 */
#include "wireguard_keys.h"

#include "command.h"

#include <QRegularExpression>

QCoro::Task<KeyPair> mintKeyPair()
{
    const QString wg = QStringLiteral("wg");
    const QStringList genkey {QStringLiteral("genkey")};
    const QStringList pubkey {QStringLiteral("pubkey")};
    KeyPair pair;
    // Trimming removes the output's line end so the form check sees the bare key.
    pair.privateKey = QString::fromLatin1(co_await runCommand(wg, genkey)).trimmed();
    pair.publicKey
        = QString::fromLatin1(co_await runCommand(wg, pubkey, pair.privateKey.toLatin1() + '\n'))
              .trimmed();
    if (!isWireGuardKey(pair.privateKey) || !isWireGuardKey(pair.publicKey))
        throw CommandError("wg genkey / wg pubkey: output is not a key");
    co_return pair;
}

bool isWireGuardKey(const QString &text)
{
    // Matches 43 base64 characters and one '='. A 32-byte key needs 43 characters, and the last of
    // them must be one whose two low bits are zero.
    static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9+/]{42}[AEIMQUYcgkosw048]=$"));
    return form.match(text).hasMatch();
}
