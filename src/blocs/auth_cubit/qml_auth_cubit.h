#pragma once

#include "core/qml_answer.h"

#include <QObject>
#include <QString>

#include <memory>

class AuthCubit;

// What the screens see of AuthCubit (singleton "AuthCubit" of Korvane.Services).
class QmlAuthCubit : public QObject
{
    Q_OBJECT
    /// "initial", "unauthorized" or "authorized"
    Q_PROPERTY(QString variant READ variant NOTIFY stateChanged)
    /// The signed-in wallet; empty unless authorized
    Q_PROPERTY(QString walletAddress READ walletAddress NOTIFY stateChanged)
    /// The confirmed session identifier; empty unless authorized
    Q_PROPERTY(QString sessionId READ sessionId NOTIFY stateChanged)
    /// The user id the session belongs to; empty unless authorized
    Q_PROPERTY(QString userId READ userId NOTIFY stateChanged)

public:
    explicit QmlAuthCubit(std::shared_ptr<AuthCubit> cubit, QObject *parent = nullptr);

    QString variant() const;
    QString walletAddress() const;
    QString sessionId() const;
    QString userId() const;

    // Not waited for; a failure goes to the unhandled-error handler.
    Q_INVOKABLE void init();
    // A task whose then(callback) receives true once the session is confirmed.
    Q_INVOKABLE QmlAnswer *checkAuthStatus(const QString &sessionId);

Q_SIGNALS:
    void stateChanged();

private:
    std::shared_ptr<AuthCubit> _cubit;
};
