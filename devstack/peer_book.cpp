#include "peer_book.h"

#include <algorithm>

namespace {
const QString subnetPrefix = QStringLiteral("198.51.100.");
constexpr int firstHost = 2;
constexpr int lastHost = 254;
} // namespace

PeerBook::PeerBook(int capacity)
    : _capacity(std::clamp(capacity, 1, maxCapacity))
{ }

PeerBook::Admission PeerBook::admit(const QString &client, const QString &publicKey)
{
    Admission admission;
    for (auto it = _peers.begin(); it != _peers.end();) {
        if (it->client == client) {
            admission.dropped.append(*it);
            it = _peers.erase(it);
        } else {
            ++it;
        }
    }
    while (_peers.size() >= _capacity)
        admission.dropped.append(_peers.takeFirst());
    admission.address = nextFreeAddress();
    _peers.append({client, publicKey, admission.address});
    return admission;
}

void PeerBook::forget(const QString &publicKey)
{
    _peers.removeIf([&](const Peer &peer) { return peer.publicKey == publicKey; });
}

QList<PeerBook::Peer> PeerBook::takeAll()
{
    return std::exchange(_peers, {});
}

// Goes round the subnet instead of taking the lowest free address, so an address that was just
// given up is not handed to the next client while the old tunnel may still use it.
QString PeerBook::nextFreeAddress()
{
    const int hosts = lastHost - firstHost + 1;
    for (int step = 1; step <= hosts; ++step) {
        const int host = firstHost + (_lastHost - firstHost + step) % hosts;
        const QString address = subnetPrefix + QString::number(host);
        const bool used = std::any_of(_peers.cbegin(), _peers.cend(),
            [&](const Peer &peer) { return peer.address == address; });
        if (!used) {
            _lastHost = host;
            return address;
        }
    }
    // Unreachable: the capacity is below the number of hosts and the full book was trimmed.
    return {};
}
