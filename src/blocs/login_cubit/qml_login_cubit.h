#pragma once

#include <QObject>
#include <QString>

#include <memory>

class LoginCubit;

// What the home screen sees of LoginCubit (singleton "LoginCubit" of Korvane.Services).
class QmlLoginCubit : public QObject
{
    Q_OBJECT
    /// True while a sign-in has been started (and after it succeeded)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)

public:
    explicit QmlLoginCubit(std::shared_ptr<LoginCubit> cubit, QObject *parent = nullptr);

    bool loading() const;

    // Signs in with the texts exactly as typed; not waited for.
    Q_INVOKABLE void login(const QString &username, const QString &password);

Q_SIGNALS:
    void stateChanged();

private:
    std::shared_ptr<LoginCubit> _cubit;
};
