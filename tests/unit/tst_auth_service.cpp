/*
 * Drives AuthService::login against a local scripted HTTP server and checks both its answers and
 * the request it sends. Each test gets a fresh server from init, and cleanup drops it, so scripted
 * replies and recorded requests never carry over between tests. The outcomeOf helper folds a
 * success and a thrown Error into one string, which lets one data table compare good answers and
 * failures alike.
 */
#include "core/errors.h"
#include "data/auth_service.h"
#include "platform/http_client.h"
#include "support/scripted_http_server.h"
#include "support/task_outcome.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// The answer's text form, or the text of the error the call raised.
QCoro::Task<QString> outcomeOf(AuthService *service, AuthDto credentials)
{
    // Catching inside the coroutine means each row of answers compares a single QString, whether
    // login returned or threw.
    try {
        co_return (co_await service->login(std::move(credentials))).toString();
    } catch (const Error &error) {
        co_return error.toString();
    }
}
} // namespace

class TestAuthService : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScriptedHttpServer> _server;

private Q_SLOTS:
    void init()
    {
        _server = std::make_unique<ScriptedHttpServer>();
        QVERIFY(_server->listening());
    }

    void cleanup() { _server.reset(); }

    void answers_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("expected");

        // The arg calls in the rows replace %1 with %1 again and %2 with the status, because the
        // port is only known once the server listens; answers fills the port in later.
        const QString refused
            = u"ClientError: POST http://127.0.0.1:%1/brennick/auth/login-with-username answered status %2"_s;
        const QString notObject = u"TypeError: The account API's answer is not a JSON object"_s;
        QTest::newRow("200 with further members")
            << ScriptedReply {200, R"({"accessToken":"a.b.c","refreshToken":"r","user":{}})"}
            << u"LoginResponseDto(accessToken: a.b.c)"_s;
        QTest::newRow("401 whatever the body")
            << ScriptedReply {401, R"({"accessToken":"a.b.c"})"} << refused.arg(u"%1"_s, u"401"_s);
        QTest::newRow("500") << ScriptedReply {500, "failure", "text/plain"}
                             << refused.arg(u"%1"_s, u"500"_s);
        QTest::newRow("200 with a JSON array")
            << ScriptedReply {200, R"([{"accessToken":"a.b.c"}])"} << notObject;
        QTest::newRow("200 with plain text")
            << ScriptedReply {200, "accessToken=a.b.c", "text/plain"} << notObject;
        QTest::newRow("200 with an empty body") << ScriptedReply {200, ""} << notObject;
        QTest::newRow("200 without a text token")
            << ScriptedReply {200, R"({"accessToken":12})"}
            << uR"(TypeError: "accessToken" must be a text, found a number)"_s;
    }

    void answers()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, expected);
        // The reply is scripted twice so that a retried login would find a second answer; the
        // request count below then shows that only one request was made.
        _server->answer({reply, reply});
        AuthService service(std::make_shared<HttpClient>(_server->url()));

        const auto outcome = waitWithin(outcomeOf(&service, AuthDto(u"ann"_s, u"pw"_s)));
        QVERIFY(outcome);
        QCOMPARE(*outcome, expected.contains(u"%1") ? expected.arg(_server->port()) : expected);
        QCOMPARE(_server->requests().size(), 1); // no retry
    }

    void sendsTheCredentialsAsTyped()
    {
        _server->answer({{200, R"({"accessToken":"a.b.c"})"}});
        AuthService service(std::make_shared<HttpClient>(_server->url()));

        // Spaces, a non-ASCII letter, quotes and a tab show that the credentials go out unchanged:
        // no trimming, only JSON escaping in the body.
        QVERIFY(waitWithin(outcomeOf(&service, AuthDto(u" ann "_s, u"  p\u00e4ss \"w\"\t "_s))));
        QCOMPARE(_server->requests().size(), 1);
        const ReceivedRequest &request = _server->requests().first();
        QCOMPARE(request.method, "POST");
        QCOMPARE(request.path, u"/brennick/auth/login-with-username");
        QCOMPARE(request.contentType, "application/json");
        QCOMPARE(request.body,
            u"{\"username\":\" ann \",\"password\":\"  p\u00e4ss \\\"w\\\"\\t \"}"_s.toUtf8());
    }
};

QTEST_GUILESS_MAIN(TestAuthService)
#include "tst_auth_service.moc"
