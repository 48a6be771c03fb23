/*
 * Presents ServerCubit to QML by reference. It reads the connection name and the selected server
 * from the current state and starts each operation detached.
 */
#include "qml_server_cubit.h"

#include "core/detach.h"
#include "server_cubit.h"

QmlServerCubit::QmlServerCubit(ServerCubit &cubit, QObject *parent)
    : QObject(parent)
    , _cubit(cubit)
{
    // connect() names the controller's operation in this class, hence the qualified call.
    QObject::connect(&_cubit, &CubitBase::stateChanged, this, &QmlServerCubit::stateChanged);
}

QString QmlServerCubit::connectionState() const
{
    return _cubit.state().connectionState().name();
}

ServerData QmlServerCubit::selectedServer() const
{
    // With nothing selected, QML gets a default ServerData instead of an empty optional.
    return _cubit.state().selectedServer().value_or(ServerData());
}

void QmlServerCubit::checkConnection()
{
    // Detached, so QML gets no result back.
    detach(_cubit.checkConnection());
}

void QmlServerCubit::selectAndConnect(const ServerData &server)
{
    detach(_cubit.selectAndConnect(server));
}

void QmlServerCubit::connect()
{
    detach(_cubit.connect());
}

void QmlServerCubit::disconnect()
{
    detach(_cubit.disconnect());
}
