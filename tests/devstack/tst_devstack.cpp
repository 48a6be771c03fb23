// The local stack's services over real HTTP on loopback, with a fake in place of the lab's
// WireGuard server and the real `wg` minting the keys.
#include "dev_stack.h"
#include "http_exchange.h"
#include "peer_registry.h"

#include <QCryptographicHash>
#include <QImage>
#include <QMessageAuthenticationCode>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QUuid>

#include <memory>
#include <stdexcept>

namespace {

// Returned by the fake as the server's key, and expected unchanged in the configuration's peer
// section.
const QString serverKey = QStringLiteral("c2VydmVyLXB1YmxpYy1rZXktZm9yLXRoZS10ZXN0cyE=");
// Port 51820 on a documentation-range address, expected as the peer endpoint.
const QString serverEndpoint = QStringLiteral("192.0.2.1:51820");

// Stands in for the lab server: it logs every call as "add <address>" or "remove <address>" and
// keeps the live peers by public key.
class FakeRegistry : public PeerRegistry
{
public:
    QString serverPublicKey() const override { return serverKey; }
    QString serverEndpoint() const override { return ::serverEndpoint; }
    QString describe() const override { return QStringLiteral("fake"); }

    // The call is logged before the refusal check, so a refused add still appears in calls.
    QCoro::Task<> addPeer(QString publicKey, QString address) override
    {
        calls << QStringLiteral("add ") + address;
        if (refuseAdd)
            throw std::runtime_error("lab refused the peer");
        peers.insert(publicKey, address);
        co_return;
    }

    QCoro::Task<> removePeer(QString publicKey) override
    {
        // take() gives an empty address for an unknown key, which would log as "remove ".
        calls << QStringLiteral("remove ") + peers.take(publicKey);
        co_return;
    }

    QStringList calls;
    // public key -> address
    QMap<QString, QString> peers;
    bool refuseAdd = false;
};

// Lets a test poll for the end of a coroutine it cannot wait on directly.
QCoro::Task<> markDone(QCoro::Task<> task, bool *done)
{
    co_await std::move(task);
    *done = true;
}

// What `wg-quick` would read: "Section.Key" -> values, in order.
QMultiMap<QString, QString> parseWgQuick(const QString &text)
{
    // Keys are "Section.Key", so "PublicKey = abc=" under [Peer] becomes "Peer.PublicKey" ->
    // "abc=".
    QMultiMap<QString, QString> entries;
    QString section;
    for (const QString &raw : text.split(u'\n')) {
        const QString line = raw.trimmed();
        // Drops the brackets: "[Interface]" becomes "Interface".
        if (line.startsWith(u'['))
            section = line.mid(1, line.size() - 2);
        else if (const qsizetype equals = line.indexOf(u'='); equals > 0)
            entries.insert(
                section + u'.' + line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return entries;
}

// Derives the public key with the real `wg pubkey`, feeding the private key on standard input.
QString publicKeyOf(const QString &privateKey)
{
    QProcess wg;
    wg.start(QStringLiteral("wg"), {QStringLiteral("pubkey")});
    wg.write(privateKey.toLatin1() + '\n');
    wg.closeWriteChannel();
    // Waits up to five seconds; a missing or failing `wg` gives an empty result, which the
    // comparison then rejects.
    wg.waitForFinished(5000);
    return QString::fromLatin1(wg.readAllStandardOutput()).trimmed();
}

} // namespace

class TestDevStack : public QObject
{
    Q_OBJECT

private:
    // maxPeers of 2 is the bound that configurationReplacesAndBoundsPeers pushes past.
    StackSettings settings() const
    {
        StackSettings settings;
        settings.username = QStringLiteral("alice");
        settings.password = QStringLiteral("correct horse");
        settings.tokenSecret = "test-signing-secret";
        settings.configApiKey = QStringLiteral("test-api-key");
        settings.maxPeers = 2;
        return settings;
    }

    HttpExchange askForConfiguration(
        const QString &client, int entry, const QString &apiKey = QStringLiteral("test-api-key"))
    {
        // entry is counted from 1, so entry 1 is the first service URL.
        QUrl url = _stack->configurationServiceUrls().at(entry - 1);
        url.setPath(QStringLiteral("/public/wireguard/client"));
        return postJson(
            _network, url, {{QStringLiteral("name"), client}, {QStringLiteral("apiKey"), apiKey}});
    }

    void shutDown()
    {
        bool done = false;
        markDone(_stack->shutdown(), &done);
        // qWaitFor keeps handling events, which the shutdown coroutine needs in order to finish.
        QVERIFY(QTest::qWaitFor([&] { return done; }, 5000));
    }

    QUrl url(const QUrl &origin, const QString &pathAndQuery) const
    {
        // Keeps scheme, host and port of the origin and puts pathAndQuery after them.
        return QUrl(origin.toString(QUrl::RemovePath) + pathAndQuery);
    }

    QNetworkAccessManager _network;
    std::unique_ptr<FakeRegistry> _registry;
    std::unique_ptr<DevStack> _stack;

private Q_SLOTS:
    // Each test function gets a fresh registry and stack, so logged calls and peers never carry
    // over.
    void init()
    {
        _registry = std::make_unique<FakeRegistry>();
        _stack
            = std::make_unique<DevStack>(settings(), StackAddresses::onFreePorts(28), *_registry);
        _stack->listen();
    }

    void cleanup()
    {
        // The stack is shut down before the registry goes, so its peer removals reach a live
        // registry.
        shutDown();
        _stack.reset();
        _registry.reset();
    }

    // --- wallet sign-in site and session status ---

    void walletApprovalConfirmsTheSession()
    {
        const QString session = QUuid::createUuid().toString(QUuid::WithoutBraces);
        // The session id is resolved against the status URL as a relative path.
        const QUrl status = _stack->sessionStatusUrl().resolved(QUrl(session));

        const HttpExchange page = exchange(
            _network, "GET", url(_stack->walletSiteUrl(), "/login?session_id=" + session));
        QCOMPARE(page.status, 200);
        QVERIFY(page.body.contains(session.toLatin1()));
        QVERIFY(page.body.contains(">Approve</button>"));
        // Before approval the session is unknown to the status service.
        QCOMPARE(exchange(_network, "GET", status).status, 404);

        const QByteArray form = "session_id=" + session.toLatin1();
        const QUrl approve = url(_stack->walletSiteUrl(), QStringLiteral("/login/approve"));
        QCOMPARE(
            exchange(_network, "POST", approve, form, "application/x-www-form-urlencoded").status,
            200);
        const HttpExchange confirmed = exchange(_network, "GET", status);
        QCOMPARE(confirmed.status, 200);
        const QJsonObject body = confirmed.json();
        QCOMPARE(body.value("session_id").toString(), session);
        const QString wallet = body.value("wallet_address").toString();
        QVERIFY2(
            QRegularExpression("^0x[0-9a-f]{40}$").match(wallet).hasMatch(), qPrintable(wallet));
        QVERIFY(body.value("id").isString() && !body.value("id").toString().isEmpty());

        // Approving again keeps the identity the client may already have stored.
        exchange(_network, "POST", approve, form, "application/x-www-form-urlencoded");
        // The whole body, wallet address and id included, must be identical after the second
        // approval.
        QCOMPARE(exchange(_network, "GET", status).json(), body);
    }

    void walletRefusesWhatIsNotASession_data()
    {
        QTest::addColumn<QString>("sessionId");
        // Markup must come back escaped in the page, never echoed raw.
        QTest::newRow("markup") << QStringLiteral("\"><script>alert(1)</script>");
        QTest::newRow("word") << QStringLiteral("not-a-session");
        // A UUID with braces is refused: only the form without braces counts as a session.
        QTest::newRow("braced uuid") << QUuid::createUuid().toString();
        QTest::newRow("empty") << QString();
    }

    void walletRefusesWhatIsNotASession()
    {
        QFETCH(QString, sessionId);
        // Percent-encoded so that every value reaches the server as the session_id query or form
        // value.
        const QByteArray encoded = QUrl::toPercentEncoding(sessionId);
        const HttpExchange page = exchange(
            _network, "GET", url(_stack->walletSiteUrl(), "/login?session_id=" + encoded));
        const HttpExchange approval
            = exchange(_network, "POST", url(_stack->walletSiteUrl(), "/login/approve"),
                "session_id=" + encoded, "application/x-www-form-urlencoded");
        // Both the page and the approval must refuse with 400 and must not carry the raw tag.
        for (const HttpExchange &answer : {page, approval}) {
            QCOMPARE(answer.status, 400);
            QVERIFY(!answer.body.contains("<script>"));
        }
        if (sessionId.contains(u'<'))
            QVERIFY(page.body.contains("&quot;&gt;&lt;script&gt;"));
    }

    // --- account API ---

    void accountApiIssuesASignedToken()
    {
        // Posts the credentials from settings().
        const HttpExchange answer
            = postJson(_network, url(_stack->accountApiUrl(), "/brennick/auth/login-with-username"),
                {{"username", "alice"}, {"password", "correct horse"}});
        QCOMPARE(answer.status, 200);
        const QList<QByteArray> parts
            = answer.json().value("accessToken").toString().toLatin1().split('.');
        // An access token is three dot-separated parts: header, claims and signature.
        QCOMPARE(parts.size(), 3);

        // The parts are base64url without padding, which fromBase64 needs told explicitly.
        const auto decode = [](const QByteArray &part) {
            return QByteArray::fromBase64(
                part, QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
        };
        // The signature must equal HMAC-SHA256 over "header.claims" with the signing secret from
        // settings().
        const QByteArray signature = QMessageAuthenticationCode::hash(
            parts[0] + '.' + parts[1], "test-signing-secret", QCryptographicHash::Sha256);
        QCOMPARE(decode(parts[2]), signature);
        QCOMPARE(
            QJsonDocument::fromJson(decode(parts[0])).object().value("alg").toString(), "HS256");

        const QJsonObject claims = QJsonDocument::fromJson(decode(parts[1])).object();
        QVERIFY(claims.value("user_id").isString());
        QCOMPARE(claims.value("username").toString(), "alice");
        QVERIFY(claims.value("created_at").isString());
        QVERIFY(claims.value("iat").isDouble());
        // The token must expire after it was issued.
        QVERIFY(claims.value("exp").toInteger() > claims.value("iat").toInteger());
    }

    void accountApiRefuses_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        // Any failed credential check, including a missing or non-text password, is 401; only a
        // body that is not JSON is 400.
        QTest::newRow("wrong password")
            << QByteArray(R"({"username":"alice","password":"wrong"})") << 401;
        QTest::newRow("wrong user")
            << QByteArray(R"({"username":"bob","password":"correct horse"})") << 401;
        QTest::newRow("no password") << QByteArray(R"({"username":"alice"})") << 401;
        QTest::newRow("password not text")
            << QByteArray(R"({"username":"alice","password":7})") << 401;
        QTest::newRow("not JSON") << QByteArray("username=alice") << 400;
    }

    void accountApiRefuses()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        const HttpExchange answer = exchange(_network, "POST",
            url(_stack->accountApiUrl(), "/brennick/auth/login-with-username"), body);
        QCOMPARE(answer.status, status);
        // A refused login carries no token in its body.
        QVERIFY(!answer.json().contains("accessToken"));
    }

    // --- configuration services ---

    void configurationRefusesBadRequests_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        // A wrong or missing key is 401 and a missing name is 400; none of these may touch the
        // registry.
        QTest::newRow("wrong key") << QByteArray(R"({"name":"c","apiKey":"guess"})") << 401;
        QTest::newRow("no key") << QByteArray(R"({"name":"c"})") << 401;
        QTest::newRow("no name") << QByteArray(R"({"apiKey":"test-api-key"})") << 400;
        QTest::newRow("not JSON") << QByteArray("name=c") << 400;
    }

    void configurationRefusesBadRequests()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        const QUrl service
            = url(_stack->configurationServiceUrls().at(0), "/public/wireguard/client");
        QCOMPARE(exchange(_network, "POST", service, body).status, status);
        QVERIFY(_registry->calls.isEmpty());
    }

    void configurationRoutesOnlyTheLabSubnet()
    {
        const HttpExchange answer = askForConfiguration("korvane", 1);
        QCOMPARE(answer.status, 200);
        const QString text
            = answer.json().value("configuration").toObject().value("string").toString();
        const QMultiMap<QString, QString> config = parseWgQuick(text);

        // The first client on entry 1 gets the first address, .2, as a single-host /32.
        QCOMPARE(config.values("Interface.Address"), QStringList {"198.51.100.2/32"});
        QCOMPARE(config.values("Peer.PublicKey"), QStringList {serverKey});
        QCOMPARE(config.values("Peer.Endpoint"), QStringList {serverEndpoint});
        // Only the lab subnet is routed through the tunnel, not all traffic.
        QCOMPARE(config.values("Peer.AllowedIPs"), QStringList {"198.51.100.0/24"});
        // No key may name a hook or DNS setting, so keys such as PostUp or DNS fail the check.
        for (const QString &key : config.keys())
            QVERIFY2(!key.contains("Up") && !key.contains("Down") && !key.contains("DNS"),
                qPrintable(key));

        // The peer on the server is the one whose private key the client received.
        const QString privateKey = config.value("Interface.PrivateKey");
        QCOMPARE(_registry->calls, QStringList {"add 198.51.100.2"});
        // The registered key must be the one derived from the private key handed to the client.
        QCOMPARE(_registry->peers.keys(), QStringList {publicKeyOf(privateKey)});
    }

    void configurationReplacesAndBoundsPeers()
    {
        QCOMPARE(askForConfiguration("a", 1).status, 200);
        // The same client again, now at an entry marked unavailable: its old peer goes.
        QCOMPARE(askForConfiguration("a", 7).status, 200);
        QCOMPARE(askForConfiguration("b", 2).status, 200);
        // A third client over the bound of two drops the oldest peer, a's.
        QCOMPARE(askForConfiguration("c", 28).status, 200);

        // Traced: a gets .2; a again removes .2 and adds .3; b adds .4; c removes the oldest, .3,
        // then adds .5. Each removal comes before the add it makes room for.
        QCOMPARE(_registry->calls,
            (QStringList {"add 198.51.100.2", "remove 198.51.100.2", "add 198.51.100.3",
                "add 198.51.100.4", "remove 198.51.100.3", "add 198.51.100.5"}));
        QCOMPARE(_registry->peers.size(), 2);

        _registry->calls.clear();
        shutDown();
        // Shutdown removes the remaining peers oldest first.
        QCOMPARE(_registry->calls, (QStringList {"remove 198.51.100.4", "remove 198.51.100.5"}));
    }

    void configurationFailsWhenTheServerRefusesThePeer()
    {
        _registry->refuseAdd = true;
        // The refused add still used up .2, which is why b gets .3.
        QCOMPARE(askForConfiguration("a", 1).status, 500);
        _registry->refuseAdd = false;
        QCOMPARE(askForConfiguration("b", 1).status, 200);
        // The refused peer is not counted: nothing of it is removed at the end.
        _registry->calls.clear();
        shutDown();
        // Only b's peer is removed at shutdown; the refused one was never recorded.
        QCOMPARE(_registry->calls, QStringList {"remove 198.51.100.3"});
        QVERIFY(_registry->peers.isEmpty());
    }

    // --- flag images ---

    void flags_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("status");
        // Nineteen supported codes, each expected to answer 200.
        for (const char *code : {"ES", "FR", "IT", "AU", "KR", "SE", "NL", "US", "DE", "SG", "VN",
                 "JP", "CH", "GB", "DK", "PL", "NZ", "BR", "CA"})
            QTest::newRow(code) << QString::fromLatin1(code) << 200;
        QTest::newRow("unknown") << QStringLiteral("XX") << 404;
        // Codes are matched case-sensitively, so "es" is unknown.
        QTest::newRow("lower case") << QStringLiteral("es") << 404;
    }

    void flags()
    {
        QFETCH(QString, code);
        QFETCH(int, status);
        const HttpExchange answer
            = exchange(_network, "GET", url(_stack->flagImagesUrl(), "/" + code + "/shiny/64.png"));
        QCOMPARE(answer.status, status);
        if (status != 200)
            return;
        QCOMPARE(answer.header("Content-Type"), "image/png");
        QVERIFY(answer.header("Cache-Control").contains("max-age="));
        // The decoded PNG is as wide as the size in the path.
        QCOMPARE(QImage::fromData(answer.body, "PNG").width(), 64);
    }
};

QTEST_GUILESS_MAIN(TestDevStack)
#include "tst_devstack.moc"
