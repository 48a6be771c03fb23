/*
 * Exposes LoginCubit to QML as a loading flag and a login call that is not waited for.
 */
#include "login_cubit_qml.h"

#include "core/detach.h"
#include "login_cubit.h"

LoginCubitQml::LoginCubitQml(std::shared_ptr<LoginCubit> cubit, QObject *parent)
    : QObject(parent)
    , _cubit(std::move(cubit))
{
    connect(_cubit.get(), &CubitBase::stateChanged, this, &LoginCubitQml::stateChanged);
}

bool LoginCubitQml::loading() const
{
    return _cubit->state().maybeWhen(
        on<LoginState::Loading>([] { return true; }), orElse([] { return false; }));
}

void LoginCubitQml::login(const QString &username, const QString &password)
{
    // Detached: QML gets no result back, and the cubit reports failures itself.
    detach(_cubit->login(AuthDto(username, password)));
}
