#pragma once

#include "core/cubit.h"
#include "data/auth_dto.h"
#include "login_state.h"

#include <QCoroTask>

#include <memory>

class AuthService;
class SecretStore;

// Signs in with user name and password: posts them to the account API, keeps the access token
// in the secret store under "token" and prints the token's claims.
class LoginCubit : public Cubit<LoginState>
{
public:
    // `secrets` may be null when the platform has no secret store; storing then fails.
    LoginCubit(std::shared_ptr<AuthService> service, SecretStore *secrets);

    const std::shared_ptr<AuthService> &service() const { return _service; }

    // Never raises. A refusal by the account API (ClientError) returns the state to initial;
    // every other failure is printed and leaves it loading, as a success does.
    QCoro::Task<> login(AuthDto credentials);

private:
    std::shared_ptr<AuthService> _service;
    SecretStore *_secrets;
};
