/*
 * Runs the QML-facing wrappers of the auth and login controllers end to end. A scripted HTTP
 * server supplies replies, the wrappers are exposed as the AuthCubit and LoginCubit singletons,
 * and a small QML object reads their properties and calls their methods as a screen would. The
 * status check is expected to move the variant from initial to authorized and fill the wallet,
 * session and user fields. The sign-in is expected to turn loading on and then off, send name and
 * password untrimmed, and keep the password out of every captured console line. In-memory fakes
 * stand in for key-value and secret storage.
 */
#include "blocs/auth_cubit/auth_cubit.h"
#include "blocs/auth_cubit/qml_auth_cubit.h"
#include "blocs/login_cubit/login_cubit.h"
#include "blocs/login_cubit/qml_login_cubit.h"
#include "core/console.h"
#include "data/auth_service.h"
#include "platform/http_client.h"
#include "platform/key_value_store.h"
#include "platform/secret_store.h"
#include "qml_services.h"
#include "support/scripted_http_server.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Discards every secret it is handed, so the login path can run without any real secure storage.
class NoSecretStore : public SecretStore
{
public:
    QCoro::Task<> write(QString, QString) override { co_return; }
};

// Keeps keys in a QHash, so setText replaces any earlier value for the same key and text() of an
// absent key is std::nullopt.
class MemoryStore : public KeyValueStore
{
public:
    QHash<QString, QString> values;
    std::optional<QString> text(const QString &key) override
    {
        return values.contains(key) ? std::optional(values.value(key)) : std::nullopt;
    }
    void setText(const QString &key, const QString &value) override { values.insert(key, value); }
};

// A screen's-eye view: reads the singletons and calls them as QML does.
const QByteArray screen = R"(
import QtQml
import Korvane.Services

QtObject {
    property string variant: AuthCubit.variant
    property string walletAddress: AuthCubit.walletAddress
    property string sessionId: AuthCubit.sessionId
    property string userId: AuthCubit.userId
    property bool loading: LoginCubit.loading
    property var confirmed: null

    function check(id) { AuthCubit.checkAuthStatus(id).then(function (ok) { confirmed = ok }) }
    function signIn(name, password) { LoginCubit.login(name, password) }
}
)";
} // namespace

// The contract of qml_services.h for the two sign-in controllers.
class TestSignInFaces : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void screensSeeTheControllers()
    {
        ScriptedHttpServer server;
        QVERIFY(server.listening());
        // The checks below expect these replies in order: 404 for the first status poll, 200 with
        // the session for the next poll, and 401 for the login request.
        server.answer({{404, "{}"},
            {200, R"({"session_id":"s-9","wallet_address":"0xabc","id":"u-1"})"}, {401, "{}"}});
        SessionPolling polling;
        // The 1 ms first pause keeps the wait before polling again after the 404 short.
        polling.firstPause = std::chrono::milliseconds(1);
        MemoryStore store;
        auto authCubit = std::make_shared<AuthCubit>(
            &store, server.url(u"/dravelo/login/status/"_s).toString(), polling);
        NoSecretStore secrets;
        auto loginCubit = std::make_shared<LoginCubit>(
            std::make_shared<AuthService>(std::make_shared<HttpClient>(server.url())), &secrets);
        QmlAuthCubit authFace(authCubit);
        QmlLoginCubit loginFace(loginCubit);
        // These names must match the singleton names the screen text reads from Korvane.Services.
        exposeToQml("AuthCubit", &authFace);
        exposeToQml("LoginCubit", &loginFace);
        // Captures console output from here on, so the loop at the end can look for the password.
        console::Capture printed;

        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(screen, QUrl(u"qrc:/screen.qml"_s));
        const std::unique_ptr<QObject> view(component.create());
        QVERIFY2(view, qPrintable(component.errorString()));
        // Before any call, the auth wrapper reports the variant initial.
        QCOMPARE(view->property("variant"), u"initial"_s);

        // The promise returned by checkAuthStatus sets confirmed when it resolves; QTRY keeps
        // polling for up to 5000 ms.
        QMetaObject::invokeMethod(view.get(), "check", Q_ARG(QVariant, u"s-9"_s));
        QTRY_COMPARE_WITH_TIMEOUT(view->property("confirmed"), QVariant(true), 5000);
        QCOMPARE(view->property("variant"), u"authorized"_s);
        QCOMPARE(view->property("walletAddress"), u"0xabc"_s);
        QCOMPARE(view->property("sessionId"), u"s-9"_s);
        QCOMPARE(view->property("userId"), u"u-1"_s);

        // The spy is attached before signIn, so both changes, loading on and loading off, make up
        // the count of 2.
        QSignalSpy changes(&loginFace, &QmlLoginCubit::stateChanged);
        QMetaObject::invokeMethod(
            view.get(), "signIn", Q_ARG(QVariant, u" ann "_s), Q_ARG(QVariant, u" pw "_s));
        // Loading is already true when the invoke returns, before any reply has arrived.
        QCOMPARE(view->property("loading"), true);
        QTRY_COMPARE_WITH_TIMEOUT(view->property("loading"), false, 5000); // refused: 401
        QCOMPARE(changes.count(), 2);
        // The blanks in " ann " and " pw " reach the request body unchanged, so login does not
        // trim either field.
        QCOMPARE(server.requests().last().body, R"({"username":" ann ","password":" pw "})");
        for (const QString &line : printed.lines())
            QVERIFY(!line.contains(u" pw "));
    }
};

QTEST_MAIN(TestSignInFaces)
#include "tst_sign_in_faces.moc"
