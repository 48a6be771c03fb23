/*
 * Exposes the auth controller to QML. Each property reads the controller's current state on
 * demand, and one forwarded signal refreshes all four.
 */
#include "qml_auth_cubit.h"

#include "auth_cubit.h"
#include "core/detach.h"
#include "core/qml_answer.h"

using namespace Qt::StringLiterals;

QmlAuthCubit::QmlAuthCubit(std::shared_ptr<AuthCubit> cubit, QObject *parent)
    : QObject(parent)
    , _cubit(std::move(cubit))
{
    // The controller's change signal becomes this object's stateChanged, which is the NOTIFY of
    // every property.
    connect(_cubit.get(), &CubitBase::stateChanged, this, &QmlAuthCubit::stateChanged);
}

QString QmlAuthCubit::variant() const
{
    // Initial has no case of its own and falls to orElse.
    return _cubit->state().maybeWhen(on<AuthState::Unauthorized>([] { return u"unauthorized"_s; }),
        on<AuthState::Authorized>([](auto &&...) { return u"authorized"_s; }),
        orElse([] { return u"initial"_s; }));
}

QString QmlAuthCubit::walletAddress() const
{
    // Fields arrive in declaration order (id, sessionId, walletAddress), so the wallet is the
    // third argument.
    return _cubit->state().maybeWhen(
        on<AuthState::Authorized>(
            [](const QString &, const QString &, const QString &wallet) { return wallet; }),
        orElse([] { return QString(); }));
}

QString QmlAuthCubit::sessionId() const
{
    return _cubit->state().maybeWhen(
        on<AuthState::Authorized>(
            [](const QString &, const QString &session, const QString &) { return session; }),
        orElse([] { return QString(); }));
}

QString QmlAuthCubit::userId() const
{
    return _cubit->state().maybeWhen(
        on<AuthState::Authorized>(
            [](const QString &id, const QString &, const QString &) { return id; }),
        orElse([] { return QString(); }));
}

void QmlAuthCubit::init()
{
    try {
        _cubit->init();
    } catch (...) {
        // A failure, such as a missing key-value store, is reported rather than thrown back into
        // QML.
        reportUnhandledError(std::current_exception());
    }
}

QmlAnswer *QmlAuthCubit::checkAuthStatus(const QString &sessionId)
{
    return QmlAnswer::start(_cubit->checkAuthStatus(sessionId), this);
}
