/*
 * Exercises HttpClient against a QHttpServer started on a free loopback port in init and deleted
 * in cleanup, so each test gets its own server and captured request. The /status route answers
 * with the status taken from its path and records the path, body and content type of the request
 * for the post tests to inspect. The other routes return an array, plain text and an empty body,
 * and further tests use a closed port, a silent TCP server and a self-signed TLS server to produce
 * client errors.
 */
#include "platform/http_client.h"
#include "support/task_outcome.h"

#include <QFile>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QTest>

using namespace std::chrono_literals;

class TestHttpClient : public QObject
{
    Q_OBJECT

    QHttpServer *server = nullptr;
    // Base URL holding the port chosen at listen time; set in init.
    QUrl origin;
    QByteArray lastBody;
    QByteArray lastContentType;
    QString lastPath;

private Q_SLOTS:
    void init()
    {
        server = new QHttpServer(this);
        // The path argument is converted to the int status parameter, so /status/401 answers 401
        // with the same JSON body.
        server->route("/status/<arg>", [this](int status, const QHttpServerRequest &request) {
            lastPath = request.url().path();
            lastBody = request.body();
            lastContentType = request.value("Content-Type");
            return QHttpServerResponse(
                QJsonObject {{"secret", "body-text"}}, QHttpServerResponse::StatusCode(status));
        });
        server->route("/shape/array", [] { return QHttpServerResponse(QJsonArray {1, 2}); });
        server->route("/shape/text",
            [] { return QHttpServerResponse("text/plain", QByteArrayLiteral("plain words")); });
        server->route("/shape/empty",
            [] { return QHttpServerResponse(QHttpServerResponse::StatusCode::NoContent); });
        // Port 0 asks for any free port; listen returns 0 on failure, which the check below
        // catches.
        const quint16 port = server->listen(QHostAddress::LocalHost, 0);
        QVERIFY(port != 0);
        origin = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
    }

    void cleanup()
    {
        delete server;
        server = nullptr;
    }

    void postJoinsTheBaseUrlAndSendsJson()
    {
        HttpClient client(origin);
        // A relative path is joined to the base URL given to the constructor.
        const auto outcome
            = runTask(client.post(u"/status/200"_qs, {{"username", " a "}, {"n", 1}}));
        QVERIFY2(outcome->value, qPrintable(outcome->errorText()));
        QCOMPARE(outcome->value->status, 200);
        QCOMPARE(outcome->value->body.toObject().value("secret").toString(), u"body-text");
        QCOMPARE(lastPath, u"/status/200");
        QCOMPARE(lastContentType, "application/json");
        QCOMPARE(QJsonDocument::fromJson(lastBody).object(),
            (QJsonObject {{"username", " a "}, {"n", 1}}));
    }

    void absoluteUrlsIgnoreTheBase()
    {
        // Port 1 on loopback serves only as a base that must not be used: the absolute URL has to
        // reach the test server instead.
        HttpClient client(QUrl(u"http://127.0.0.1:1"_qs));
        const auto outcome = runTask(client.post(origin.toString() + u"/status/201"_qs, QJsonObject{}));
        QVERIFY2(outcome->value, qPrintable(outcome->errorText()));
        QCOMPARE(outcome->value->status, 201);
    }

    void bodiesDecodeByShape_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonValue>("body");
        QTest::newRow("array") << u"/shape/array"_qs << QJsonValue(QJsonArray {1, 2});
        QTest::newRow("plain text stays text")
            << u"/shape/text"_qs << QJsonValue(u"plain words"_qs);
        // A 204 reply decodes to a JSON null rather than an empty string.
        QTest::newRow("no body") << u"/shape/empty"_qs << QJsonValue(QJsonValue::Null);
    }

    void bodiesDecodeByShape()
    {
        QFETCH(QString, path);
        QFETCH(QJsonValue, body);
        HttpClient client;
        const auto outcome = runTask(client.get(origin.resolved(QUrl(path))));
        QVERIFY2(outcome->value, qPrintable(outcome->errorText()));
        QCOMPARE(outcome->value->body, body);
    }

    void failuresAreClientErrorsWithoutBodies_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::newRow("401") << u"/status/401"_qs << 401;
        QTest::newRow("500") << u"/status/500"_qs << 500;
    }

    void failuresAreClientErrorsWithoutBodies()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        HttpClient client(origin);
        // The password sent here and the server's body text must both be absent from the error
        // text.
        const auto outcome = runTask(client.post(path, {{"password", "hunter2"}}));
        QVERIFY(outcome->finished);
        QVERIFY(!outcome->value);
        try {
            std::rethrow_exception(outcome->error);
        } catch (const ClientError &error) {
            QCOMPARE(error.status(), status);
            QVERIFY(error.toString().contains(path));
            QVERIFY(error.toString().contains(QString::number(status)));
            QVERIFY(!error.toString().contains(u"hunter2"));
            QVERIFY(!error.toString().contains(u"body-text"));
        }
    }

    void aRefusedConnectionIsAClientError()
    {
        // Listening and then closing yields a port that was just free and now has no listener, so
        // the connection is refused.
        QTcpServer reserve;
        QVERIFY(reserve.listen(QHostAddress::LocalHost, 0));
        const quint16 closedPort = reserve.serverPort();
        reserve.close();

        HttpClient client(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort)));
        const auto outcome = runTask(client.post(u"/x"_qs, QJsonObject{}));
        QVERIFY(outcome->finished);
        try {
            std::rethrow_exception(outcome->error);
        } catch (const ClientError &error) {
            // A refused connection carries no HTTP status.
            QVERIFY(!error.status());
            QVERIFY2(error.toString().startsWith(u"ClientError: POST http://127.0.0.1:"),
                qPrintable(error.toString()));
        }
    }

    void aServerThatNeverAnswersTimesOut()
    {
        QTcpServer silent; // accepts, never answers
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        HttpClient client;
        // 200 ms keeps the wait short; the silent server accepts but never replies, so only the
        // timeout ends the request.
        client.setTimeout(200ms);
        const auto outcome = runTask(
            client.get(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(silent.serverPort()))));
        QVERIFY(outcome->finished);
        QVERIFY(!outcome->value);
        QVERIFY(outcome->errorText().startsWith(u"ClientError: GET"));
    }

    void anUntrustedCertificateIsRefused()
    {
        QFile certificateFile(QFINDTESTDATA("fixtures/self_signed.crt"));
        QFile keyFile(QFINDTESTDATA("fixtures/self_signed.key"));
        QVERIFY(certificateFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
        QHttpServer tlsServer;
        tlsServer.route("/", [] { return QJsonObject {{"reached", true}}; });
        // The key is read as RSA; the certificate is self-signed, so a client with default
        // verification should reject the handshake.
        tlsServer.sslSetup(QSslCertificate(&certificateFile), QSslKey(&keyFile, QSsl::Rsa));
        const quint16 port = tlsServer.listen(QHostAddress::LocalHost, 0);
        QVERIFY(port != 0);

        HttpClient client;
        const auto outcome
            = runTask(client.get(QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(port))));
        QVERIFY(outcome->finished);
        QVERIFY(!outcome->value);
        QVERIFY(outcome->errorText().startsWith(u"ClientError: GET https://127.0.0.1:"));
        // The exact wording comes from the TLS layer, so either word is accepted.
        QVERIFY2(outcome->errorText().contains(u"SSL", Qt::CaseInsensitive)
                || outcome->errorText().contains(u"certificate", Qt::CaseInsensitive),
            qPrintable(outcome->errorText()));
    }
};

QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_http_client.moc"
