/*
 * Connects the stack to the lab's WireGuard server through the lab script. open reads the lab's
 * environment file once and checks the server key and endpoint. Only then does it build the
 * registry through the private constructor, so every instance holds values that passed those
 * checks. addPeer and removePeer each run the script once with a verb, the run directory and the
 * peer's values, and finish when that command does.
 */
#include "lab_peer_registry.h"

#include "command.h"
#include "wireguard_keys.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <stdexcept>

namespace {

// Every failure in this file leaves as std::runtime_error, which callers of open can catch as
// std::exception.
[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

// KEY=value lines as a shell would source them: blank lines, comments and `export` allowed,
// values optionally in single or double quotes.
QHash<QString, QString> readEnvironmentFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        fail(QStringLiteral("%1: cannot read it (is the lab running?)").arg(path));
    QHash<QString, QString> values;
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(QLatin1String("export ")))
            line = line.mid(7).trimmed();
        const qsizetype equals = line.indexOf(u'=');
        // A line with no '=' or with '=' first has no name and is skipped rather than rejected.
        if (equals <= 0)
            continue;
        // Quotes are removed only when the same kind stands at both ends: 'abc' gives abc, while
        // "abc' stays as written. Nothing inside the quotes is unescaped.
        QString value = line.mid(equals + 1).trimmed();
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
            && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        // A name given twice keeps its last value, since insert replaces the earlier one.
        values.insert(line.left(equals).trimmed(), value);
    }
    return values;
}

} // namespace

std::unique_ptr<LabPeerRegistry> LabPeerRegistry::open(QString script, QString runDir)
{
    const QString envPath = QDir(runDir).filePath(QStringLiteral("lab.env"));
    const QHash<QString, QString> values = readEnvironmentFile(envPath);
    const QString key = values.value(QStringLiteral("LAB_SERVER_PUBLIC_KEY"));
    const QString endpoint = values.value(QStringLiteral("LAB_SERVER_ENDPOINT"));
    // A missing name reads as an empty string, which fails this check just like a malformed key.
    if (!isWireGuardKey(key))
        fail(QStringLiteral("%1: LAB_SERVER_PUBLIC_KEY is missing or not a WireGuard key")
                 .arg(envPath));
    // The host part may hold colons and brackets, so "[::1]:51820" matches by backtracking to the
    // last colon before the digits.
    static const QRegularExpression hostPort(QStringLiteral("^[A-Za-z0-9.:\\[\\]-]+:[0-9]{1,5}$"));
    if (!hostPort.match(endpoint).hasMatch())
        fail(QStringLiteral("%1: LAB_SERVER_ENDPOINT is missing or not host:port").arg(envPath));
    return std::unique_ptr<LabPeerRegistry>(
        new LabPeerRegistry(std::move(script), std::move(runDir), key, endpoint));
}

LabPeerRegistry::LabPeerRegistry(
    QString script, QString runDir, QString serverPublicKey, QString serverEndpoint)
    : _script(std::move(script))
    , _runDir(std::move(runDir))
    , _serverPublicKey(std::move(serverPublicKey))
    , _serverEndpoint(std::move(serverEndpoint))
{ }

QString LabPeerRegistry::describe() const
{
    return QStringLiteral("lab server at %1 (run dir %2)").arg(_serverEndpoint, _runDir);
}

QCoro::Task<> LabPeerRegistry::addPeer(QString publicKey, QString address)
{
    const QStringList arguments {QStringLiteral("add-peer"), _runDir, publicKey, address};
    co_await runCommand(_script, arguments);
}

QCoro::Task<> LabPeerRegistry::removePeer(QString publicKey)
{
    const QStringList arguments {QStringLiteral("remove-peer"), _runDir, publicKey};
    co_await runCommand(_script, arguments);
}
