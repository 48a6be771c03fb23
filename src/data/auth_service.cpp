/*
 * Posts the typed credentials to the username sign-in endpoint and turns the JSON answer into a
 * LoginResponseDto.
 */
#include "auth_service.h"

#include "core/errors.h"
#include "platform/http_client.h"

AuthService::AuthService(std::shared_ptr<HttpClient> client)
    : _client(std::move(client))
{ }

QCoro::Task<LoginResponseDto> AuthService::login(AuthDto credentials)
{
    // Kept for the whole request, whatever becomes of this service meanwhile.
    const std::shared_ptr<HttpClient> client = _client;
    // toJson() yields text, so the QByteArray overload of post is chosen and the member order
    // survives.
    const HttpResponse response = co_await client->post(
        QStringLiteral("/brennick/auth/login-with-username"), credentials.toJson());
    // A non-JSON body arrives as a text value and an empty one as null, and both are refused here.
    if (!response.body.isObject())
        throw TypeError(QStringLiteral("The account API's answer is not a JSON object"));
    co_return LoginResponseDto::fromJson(response.body.toObject());
}
