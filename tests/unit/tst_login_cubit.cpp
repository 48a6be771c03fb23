/*
 * Tests the login cubit's sign-in against a scripted HTTP server and a fake secret store. Each run
 * records the console lines, the emitted states and the secrets written, and checks that neither
 * the password nor the token is printed. Rows cover success, a 401 refusal, malformed tokens and
 * claims, a missing Secret Service, an answer without the token key and a repeated sign-in. An
 * opt-in test writes to a real Secret Service and reads the token back with secret-tool.
 */
#include "blocs/login_cubit/login_cubit.h"
#include "core/console.h"
#include "core/errors.h"
#include "data/auth_service.h"
#include "platform/http_client.h"
#include "platform/keychain_secret_store.h"
#include "support/scripted_http_server.h"
#include "support/task_outcome.h"

#include "support/jwt_parts.h"

#include <QJsonDocument>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
using jwt_parts::header;
using jwt_parts::segment;

// These claims hold every field of claimsLine below, the single line a successful sign-in prints.
const QString claims = segment(
    R"({"user_id":"u-1","username":"ann","created_at":"2024-01-02T03:04:05Z","iat":1700000000,"exp":1700003600})");
const QString signature = u"c2lnbmF0dXJlLXNlY3JldC1rb3J2YW5l"_s;
const QString token = header + u'.' + claims + u'.' + signature;
// Spaces at both ends and a non-ASCII letter; leaks() looks for this exact string.
const QString password = u" s3cr\u00e9t pass "_s;
const QString claimsLine
    = u"JwtPayload(userId: u-1, username: ann, createdAt: 2024-01-02T03:04:05Z, "
      "iat: 1700000000, exp: 1700003600)"_s;

// Builds the server's JSON answer with the token under "accessToken".
// anAnswerWithoutATokenIsNotStored uses a different key instead.
QByteArray answerWith(const QString &accessToken)
{
    return QJsonDocument(QJsonObject {{u"accessToken"_s, accessToken}}).toJson();
}

class FakeSecretStore : public SecretStore
{
public:
    bool refuse = false;
    QList<std::pair<QString, QString>> written;

    // With refuse set, throws the same Exception text that the "no Secret Service" row expects
    // printed; otherwise records the pair in the order of writing.
    QCoro::Task<> write(QString name, QString secret) override
    {
        if (refuse)
            throw Exception(u"The Secret Service is not available"_s);
        written.append({name, secret});
        co_return;
    }
};

// Runs one sign-in and records what it printed and emitted.
struct SignIn
{
    QString token;
    QStringList lines;
    QStringList states;
    bool finished = false;

    SignIn(LoginCubit &cubit, QString accessToken)
        : token(std::move(accessToken))
    {
        // The capture starts before the listener and the login, so every line printed during the
        // sign-in is collected.
        console::Capture capture;
        const int handle = cubit.listen([this](const LoginState &s) { states << s.toString(); });
        // finished is false if the login task does not end in time. The listener is cancelled
        // afterwards, so a later run on the same cubit records only its own states.
        finished = waitWithin(cubit.login(AuthDto(u"ann"_s, password)));
        cubit.cancel(handle);
        lines = capture.lines();
    }

    // Neither the password nor the access token (nor its signature) may ever be printed.
    bool leaks() const
    {
        for (const QString &line : lines) {
            // The signature is checked on its own because a line could hold it without holding the
            // whole token.
            if (line.contains(password) || line.contains(token) || line.contains(signature))
                return true;
        }
        return false;
    }
};
} // namespace

class TestLoginCubit : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScriptedHttpServer> _server;

    // Each call builds a new service and client aimed at the current test's server.
    std::shared_ptr<AuthService> service() const
    {
        return std::make_shared<AuthService>(std::make_shared<HttpClient>(_server->url()));
    }

private Q_SLOTS:
    // QtTest runs init and cleanup around every test function and data row, so each gets a fresh
    // scripted server with no queued answers or recorded requests.
    void init()
    {
        _server = std::make_unique<ScriptedHttpServer>();
        QVERIFY(_server->listening());
    }

    void cleanup() { _server.reset(); }

    void signIn_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("accessToken");
        QTest::addColumn<bool>("secretServiceMissing");
        QTest::addColumn<QStringList>("states");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("stored");

        const QStringList loading {u"LoginState.loading()"_s};
        // Success emits only loading, while a 401 goes back to initial. Rows whose token is
        // malformed or lacks created_at still expect the token stored even though decoding fails.
        // A refused write stores nothing.
        QTest::newRow("success") << 200 << token << false << loading << claimsLine << true;
        // The token travels in the body of a refusal too; the error's text must not carry it.
        QTest::newRow("refused (401)")
            << 401 << token << false
            << QStringList {u"LoginState.loading()"_s, u"LoginState.initial()"_s}
            << u"ClientError: POST http://127.0.0.1:%1/brennick/auth/login-with-username answered status 401"_s
            << false;
        QTest::newRow("token of two segments")
            << 200 << header + u'.' + claims << false << loading
            << u"FormatError: Invalid token: expected three dot-separated segments, found 2"_s
            << true;
        QTest::newRow("claims without created_at")
            << 200
            << header + u'.' + segment(R"({"user_id":"u-1","username":"ann","iat":1,"exp":2})")
                + u'.' + signature
            << false << loading << uR"(TypeError: "created_at" must be a text, found nothing)"_s
            << true;
        QTest::newRow("no Secret Service")
            << 200 << token << true << loading
            << u"Exception: The Secret Service is not available"_s << false;
    }

    void signIn()
    {
        QFETCH(int, status);
        QFETCH(QString, accessToken);
        QFETCH(bool, secretServiceMissing);
        QFETCH(QStringList, states);
        QFETCH(QString, line);
        QFETCH(bool, stored);
        _server->answer({{status, answerWith(accessToken)}});
        FakeSecretStore secrets;
        secrets.refuse = secretServiceMissing;
        LoginCubit cubit(service(), &secrets);

        const SignIn run(cubit, accessToken);
        QVERIFY(run.finished);
        QVERIFY(!run.leaks());
        // Lines containing %1 get the server's port, which is only known once the server listens.
        QCOMPARE(run.lines, QStringList {line.contains(u"%1") ? line.arg(_server->port()) : line});
        QCOMPARE(run.states, states);
        using Written = QList<std::pair<QString, QString>>;
        // At most one secret, named "token" and holding the access token exactly as the server
        // sent it.
        QCOMPARE(secrets.written, (stored ? Written {{u"token"_s, accessToken}} : Written {}));
        // One request per sign-in, so no row retries.
        QCOMPARE(_server->requests().size(), 1);
    }

    void anAnswerWithoutATokenIsNotStored()
    {
        // The token sits under "access_token", not "accessToken", so the answer reads as having no
        // token.
        _server->answer({{200, R"({"access_token":"x.y.z"})"}});
        FakeSecretStore secrets;
        LoginCubit cubit(service(), &secrets);
        const SignIn run(cubit, u"x.y.z"_s);
        QVERIFY(run.finished);
        QVERIFY(!run.leaks());
        QCOMPARE(run.lines,
            QStringList {uR"(TypeError: "accessToken" must be a text, found nothing)"_s});
        QCOMPARE(run.states, QStringList {u"LoginState.loading()"_s});
        QVERIFY(secrets.written.isEmpty());
    }

    void aSecondSignInWhileLoadingEmitsNothingNew()
    {
        _server->answer({{200, answerWith(token)}, {200, answerWith(token)}});
        FakeSecretStore secrets;
        LoginCubit cubit(service(), &secrets);
        const SignIn first(cubit, token);
        // The second sign-in on the same cubit emits nothing. The first one left the cubit
        // loading, and the test expects the repeated loading state not to reach listeners. It
        // still prints the claims line.
        const SignIn second(cubit, token);
        QVERIFY(first.finished && second.finished);
        QVERIFY(!first.leaks() && !second.leaks());
        QCOMPARE(second.states, QStringList {});
        QCOMPARE(second.lines, QStringList {claimsLine});
    }

    // Against the session's real Secret Service (gnome-keyring, started by scripts/test). Skipped
    // elsewhere so that a developer's own keyring is never written by a test.
    void storesTheTokenInTheSecretService()
    {
        // Runs only when KORVANE_TEST_KEYRING is exactly "1".
        if (qEnvironmentVariable("KORVANE_TEST_KEYRING") != u"1")
            QSKIP("needs the throwaway keyring of scripts/test (KORVANE_TEST_KEYRING=1)");
        _server->answer({{200, answerWith(token)}});
        KeychainSecretStore secrets;
        LoginCubit cubit(service(), &secrets);

        const SignIn run(cubit, token);
        QVERIFY(run.finished);
        QVERIFY(!run.leaks());
        QCOMPARE(run.lines, QStringList {claimsLine});
        QCOMPARE(run.states, QStringList {u"LoginState.loading()"_s});

        // Read back past QtKeychain, straight from the Secret Service.
        QProcess lookup;
        // secret-tool looks the secret up by the attributes server=korvane and user=token and
        // prints it. The output is trimmed to drop any surrounding whitespace.
        lookup.start(
            u"secret-tool"_s, {u"lookup"_s, u"server"_s, u"korvane"_s, u"user"_s, u"token"_s});
        // The lookup gets up to 10 seconds, and exit code 0 means the secret was found.
        QVERIFY(lookup.waitForFinished(10000));
        QCOMPARE(lookup.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(lookup.readAllStandardOutput()).trimmed(), token);
    }
};

QTEST_GUILESS_MAIN(TestLoginCubit)
#include "tst_login_cubit.moc"
