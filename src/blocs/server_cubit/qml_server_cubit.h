#pragma once

#include "constant/server_configuration.h"

#include <QObject>
#include <QString>

class ServerCubit;

// The connection controller as the screens see it. Operations start without being waited for;
// their failures go to the handler of unhandled errors.
class QmlServerCubit : public QObject
{
    Q_OBJECT
    /// Where the connection stands: "disconnected", "connecting", "connected", "disconnecting"
    /// or "failed".
    Q_PROPERTY(QString connectionState READ connectionState NOTIFY stateChanged)
    /// The location the controller connects to.
    Q_PROPERTY(ServerData selectedServer READ selectedServer NOTIFY stateChanged)

public:
    explicit QmlServerCubit(ServerCubit &cubit, QObject *parent = nullptr);

    QString connectionState() const;
    ServerData selectedServer() const;

    Q_INVOKABLE void checkConnection();
    Q_INVOKABLE void selectAndConnect(const ServerData &server);
    Q_INVOKABLE void connect();
    Q_INVOKABLE void disconnect();

Q_SIGNALS:
    void stateChanged();

private:
    ServerCubit &_cubit;
};
