#pragma once

#include <QJSEngine>
#include <QQmlEngine>

// Screens reach the controllers and a few platform services as singletons of the module
// "Korvane.Services". Start-up hands in the real objects; the QML tests hand in fakes with the
// same properties and operations. The objects stay owned by whoever made them.
//
// What the screens rely on, by singleton name:
//
//   Router          stack (list of locations), replace(location), push(location), pop(),
//                   screenFor(location), isKnown(location)
//   AuthCubit       stateChanged(); variant: "initial" | "unauthorized" | "authorized";
//                   walletAddress, sessionId, userId (empty unless authorized);
//                   init() (not waited for);
//                   checkAuthStatus(sessionId) -> task whose then(callback) gets a boolean
//   LoginCubit      stateChanged(); loading (bool); login(username, password) (not waited for)
//   ServerCubit     stateChanged(); connectionState: "disconnected" | "connecting" |
//                   "connected" | "disconnecting" | "failed"; selectedServer (a server record);
//                   checkConnection(), connect(), disconnect(), selectAndConnect(server)
//                   (none waited for; failures go to the unhandled-error handler)
//   ServerCatalogue servers: the 28 server records in catalogue order (constant)
//   VpnPermission   checkPermission(), requestPermission() -> tasks whose then(callback) gets a
//                   boolean; a failure is reported by the unhandled-error handler and the
//                   callback is not called
//   UrlLauncher     open(url) (not waited for; its success is not reported)
//   Console         printLine(text): one diagnostic line on standard output
//   Uuid            v4(): a new random UUID, 36 lowercase characters
//   Deployment      walletSignInSite: origin of the wallet sign-in page, without a trailing "/"
//                   (constant)
//
// A task's then(callback) calls the callback once, later, with the result; the callback may
// run after the screen that asked is gone.
//
// A server record has city, country, flag, interfaceName, serverAddress,
// providerBundleIdentifier, baseURL (texts) and available (boolean).
inline constexpr const char *servicesUri = "Korvane.Services";

template <class T>
void exposeToQml(const char *name, T *instance)
{
    qmlRegisterSingletonType<T>(servicesUri, 1, 0, name,
                                [instance](QQmlEngine *, QJSEngine *) -> QObject * {
                                    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
                                    return instance;
                                });
}
