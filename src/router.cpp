/*
 * Keeps the page stack as a list of locations that starts with the splash location, and maps
 * locations to screen files through a fixed table. Each change emits its own signal and then
 * stackChanged.
 */
#include "router.h"

#include <algorithm>

const QList<Route> &Router::routes()
{
    // A function-local static, built on first use and shared by screenFor and isKnown.
    static const QList<Route> table {
        {HomeRoute::location, QStringLiteral("HomeScreen")},
        {LoginRoute::location, QStringLiteral("LoginScreen")},
        {SelectServerRoute::location, QStringLiteral("SelectServerScreen")},
        {MainRoute::location, QStringLiteral("MainScreen")},
        {SplashRoute::location, QStringLiteral("SplashScreen")},
    };
    return table;
}

Router::Router(QObject *parent)
    : QObject(parent)
{ }

QString Router::screenFor(const QString &location)
{
    for (const Route &route : routes()) {
        if (route.location == location)
            return QStringLiteral("qrc:/Korvane/screens/%1.qml").arg(route.screen);
    }
    // An unknown location such as "/settings" gives the error page's URL, never an empty text.
    return QStringLiteral("qrc:/Korvane/screens/ErrorPage.qml");
}

bool Router::isKnown(const QString &location)
{
    return std::any_of(routes().begin(), routes().end(),
        [&](const Route &route) { return route.location == location; });
}

void Router::replace(const QString &location)
{
    // The stack is never empty, because it starts with initialLocation and pop keeps the last
    // page, so last() is valid here.
    _stack.last() = location;
    Q_EMIT replaced(location);
    Q_EMIT stackChanged();
}

void Router::push(const QString &location)
{
    _stack.append(location);
    Q_EMIT pushed(location);
    Q_EMIT stackChanged();
}

void Router::pop()
{
    // With one page left, pop does nothing and emits no signal.
    if (_stack.size() < 2)
        return;
    _stack.removeLast();
    Q_EMIT popped();
    Q_EMIT stackChanged();
}
