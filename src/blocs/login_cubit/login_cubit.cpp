/*
 * Runs one credentials sign-in. It sets loading, awaits the service, stores the access token and
 * prints the token's decoded claims.
 */
#include "login_cubit.h"

#include "core/console.h"
#include "core/errors.h"
#include "data/auth_service.h"
#include "data/jwt_decoder.h"
#include "platform/http_client.h"
#include "platform/secret_store.h"

#include <QPointer>

LoginCubit::LoginCubit(std::shared_ptr<AuthService> service, SecretStore *secrets)
    : Cubit(LoginState::initial())
    , _service(std::move(service))
    , _secrets(secrets)
{ }

QCoro::Task<> LoginCubit::login(AuthDto credentials)
{
    const QPointer<LoginCubit> self(this);
    // This local copy keeps the service alive across the await, even if the cubit is destroyed
    // meanwhile.
    const std::shared_ptr<AuthService> service = _service;
    emit(LoginState::loading());
    try {
        const LoginResponseDto response = co_await service->login(std::move(credentials));
        if (!self)
            co_return;
        if (!_secrets)
            throw Exception(QStringLiteral("No secret store is available"));
        // The token is written before its claims are printed, so a token that fails to decode is
        // still stored.
        co_await _secrets->write(QStringLiteral("token"), response.accessToken());
        console::printLine(
            JwtPayload::fromJson(decodeJwtPayload(response.accessToken())).toString());
    } catch (const ClientError &error) {
        // Its text holds no body or header, so neither credentials nor a token can leak here.
        console::printLine(error.toString());
        // Only a refusal resets the state to initial; the generic handler below leaves it loading.
        if (self)
            emit(LoginState::initial());
    } catch (...) {
        console::printLine(describeError(std::current_exception()));
    }
}
