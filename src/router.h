#pragma once

#include <QObject>
#include <QStringList>

// One entry of the route table: a path and the screen it shows.
struct Route
{
    QString location;
    QString screen; // QML component under the module's screens/ folder
};

struct HomeRoute
{
    static inline const QString location = QStringLiteral("/");
};
struct LoginRoute
{
    static inline const QString location = QStringLiteral("/login");
};
struct SelectServerRoute
{
    static inline const QString location = QStringLiteral("/select-server");
};
struct MainRoute
{
    static inline const QString location = QStringLiteral("/main");
};
struct SplashRoute
{
    static inline const QString location = QStringLiteral("/splash");
};

// The page stack. Screens navigate through it; the root's StackView mirrors it.
class Router : public QObject
{
    Q_OBJECT
    /// Locations of the pages on the stack, bottom first.
    Q_PROPERTY(QStringList stack READ stack NOTIFY stackChanged)

public:
    static const QList<Route> &routes();
    static inline const QString initialLocation = SplashRoute::location;

    explicit Router(QObject *parent = nullptr);

    QStringList stack() const { return _stack; }

    // The screen for a location: the URL of its QML file (as text, which is what StackView takes),
    // or of the error page for a path not in the table.
    Q_INVOKABLE static QString screenFor(const QString &location);
    Q_INVOKABLE static bool isKnown(const QString &location);

    // Exchanges the top page for the page at `location`.
    Q_INVOKABLE void replace(const QString &location);
    // Puts the page at `location` above the current one.
    Q_INVOKABLE void push(const QString &location);
    // Removes the top page; the last page always stays.
    Q_INVOKABLE void pop();

Q_SIGNALS:
    void replaced(const QString &location);
    void pushed(const QString &location);
    void popped();
    void stackChanged();

private:
    QStringList _stack {initialLocation};
};
