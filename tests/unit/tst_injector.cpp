/*
 * Checks the registry that configureDependencies fills. It checks the order in which the auth
 * cubit, HTTP client, auth service and login cubit are built, and that both cubits are shared
 * single instances. It also checks that each AuthService lookup makes a new service, and that the
 * services share one HTTP client, built once and aimed at the deployment's account API base URL.
 */
#include "blocs/auth_cubit/auth_cubit.h"
#include "blocs/login_cubit/login_cubit.h"
#include "data/auth_service.h"
#include "injector.h"
#include "platform/http_client.h"
#include "platform/platform.h"
#include "support/fake_driver.h"

#include <QTest>

#include <deployment_values.h>

class TestInjector : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buildsInOrderAndSharesTheClient()
    {
        Registry registry;
        FakeDriver driver;
        Platform platform;
        // The platform gets the fake driver as its tunnel driver before configuration reads it.
        platform.tunnelDriver = &driver;
        configureDependencies(registry, platform);

        // Other entries may sit between these; their own order is fixed.
        const QList<std::type_index> mine {
            typeid(AuthCubit), typeid(HttpClient), typeid(AuthService), typeid(LoginCubit)};
        QList<std::type_index> built;
        // The build log is filtered down to the four types of interest, keeping their relative
        // order.
        for (const std::type_index &type : registry.buildLog()) {
            if (mine.contains(type))
                built << type;
        }
        QVERIFY(built == mine); // the HTTP client exactly once, during configuration

        QCOMPARE(registry.get<AuthCubit>(), registry.get<AuthCubit>());
        QCOMPARE(registry.get<LoginCubit>(), registry.get<LoginCubit>());
        QCOMPARE(registry.get<AuthCubit>()->state(), AuthState::initial());
        QCOMPARE(registry.get<LoginCubit>()->state(), LoginState::initial());

        const auto first = registry.get<AuthService>();
        const auto second = registry.get<AuthService>();
        // Two lookups of AuthService return different objects, yet both must hold the same client.
        QVERIFY(first != second);
        QCOMPARE(first->client(), second->client());
        QCOMPARE(first->client(), registry.get<HttpClient>());
        QCOMPARE(registry.get<LoginCubit>()->service()->client(), first->client());
        QCOMPARE(first->client()->baseUrl().toString(),
            QString::fromLatin1(deployment::accountApiBaseUrl));
        QCOMPARE(std::count(registry.buildLog().begin(), registry.buildLog().end(),
                     std::type_index(typeid(HttpClient))),
            1);
    }
};

QTEST_GUILESS_MAIN(TestInjector)
#include "tst_injector.moc"
