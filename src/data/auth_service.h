#pragma once

#include "auth_dto.h"

#include <QCoroTask>

#include <memory>

class HttpClient;

// The account API. Every failure reaches the caller unchanged: the client's ClientError for a
// transport failure or a status outside 200-299, a TypeError for an answer of the wrong shape.
class AuthService
{
public:
    explicit AuthService(std::shared_ptr<HttpClient> client);

    const std::shared_ptr<HttpClient> &client() const { return _client; }

    // Posts the credentials exactly as typed; no retry.
    QCoro::Task<LoginResponseDto> login(AuthDto credentials);

private:
    std::shared_ptr<HttpClient> _client;
};
