/*
 * The QML face of LoginCubit. loading is true only in the Loading state, and login() starts a
 * sign-in without waiting for it.
 */
#include "qml_login_cubit.h"

#include "core/detach.h"
#include "login_cubit.h"

QmlLoginCubit::QmlLoginCubit(std::shared_ptr<LoginCubit> cubit, QObject *parent)
    : QObject(parent)
    , _cubit(std::move(cubit))
{
    connect(_cubit.get(), &CubitBase::stateChanged, this, &QmlLoginCubit::stateChanged);
}

bool QmlLoginCubit::loading() const
{
    return _cubit->state().maybeWhen(
        on<LoginState::Loading>([] { return true; }), orElse([] { return false; }));
}

void QmlLoginCubit::login(const QString &username, const QString &password)
{
    // Both texts go into AuthDto as they are; nothing is trimmed.
    detach(_cubit->login(AuthDto(username, password)));
}
