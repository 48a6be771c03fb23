#pragma once

#include "flag_disc_provider.h"

#include <QImage>
#include <QPointer>
#include <QQuickImageResponse>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// One flag picture on its way. Made on the image loader's thread, it moves itself to the
// thread of the network access, fetches there and reports finished() from there.
class FlagDiscResponse : public QQuickImageResponse
{
    Q_OBJECT

public:
    FlagDiscResponse(
        QNetworkAccessManager *network, QUrl url, QSize size, FlagDiscProvider::Fit fit);
    ~FlagDiscResponse() override;

    QQuickTextureFactory *textureFactory() const override;
    QString errorString() const override;
    // May be called from the loader's thread.
    void cancel() override;

private:
    void start();
    void abort();
    void settle(QNetworkReply *reply);
    void keep(const QNetworkReply &reply, const QByteArray &bytes);
    void fail(const QString &error);

    QPointer<QNetworkAccessManager> _network;
    QPointer<QNetworkReply> _reply;
    QUrl _url;
    QSize _size;
    FlagDiscProvider::Fit _fit;
    QImage _image;
    QString _error;
    bool _done = false;
};
