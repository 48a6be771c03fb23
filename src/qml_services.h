#pragma once

#include <QJSEngine>
#include <QQmlEngine>

// Screens reach the controllers and the router as singletons of the module "Korvane.Services".
// Start-up hands in the real objects; the QML tests hand in fakes with the same properties and
// operations. The objects stay owned by whoever made them.
inline constexpr const char *servicesUri = "Korvane.Services";

template <class T>
void exposeToQml(const char *name, T *instance)
{
    qmlRegisterSingletonType<T>(
        servicesUri, 1, 0, name, [instance](QQmlEngine *, QJSEngine *) -> QObject * {
            QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
            return instance;
        });
}
