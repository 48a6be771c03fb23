#pragma once

#include <QQmlNetworkAccessManagerFactory>
#include <QString>

// Network access for pictures: every manager it makes keeps its answers in one disk cache under
// the user's XDG cache directory, so pictures seen once are there at the next start.
// The QML engine may ask for managers from its loader threads; create() shares nothing.
class CachingNetworkFactory : public QQmlNetworkAccessManagerFactory
{
public:
    // `cacheDirectory` empty: "korvane/network" under the user's cache directory.
    explicit CachingNetworkFactory(QString cacheDirectory = {});

    QNetworkAccessManager *create(QObject *parent) override;

    QString cacheDirectory() const { return _cacheDirectory; }

private:
    QString _cacheDirectory;
};
