#pragma once

#include <QObject>
#include <QUrl>

#include <functional>

// Opens an address in the user's default web browser. The screens fire and forget: whether the
// browser came up is not reported back to them.
class UrlLauncher : public QObject
{
    Q_OBJECT

public:
    // Hands the address to the desktop; true when the desktop accepted it.
    using Opener = std::function<bool(const QUrl &)>;

    // The desktop's own opener unless another is handed in (tests).
    explicit UrlLauncher(Opener opener = {}, QObject *parent = nullptr);

    Q_INVOKABLE void open(const QString &url);

private:
    Opener _opener;
};
