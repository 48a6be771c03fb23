#pragma once

#include <QPointer>
#include <QQuickAsyncImageProvider>

class QNetworkAccessManager;
class QQmlNetworkAccessManagerFactory;

// Round flags: "image://flagdisc/<fit>/<percent-encoded http(s) URL>" loads the picture over
// the network and draws it into a disc as large as the image's requested size. <fit> is
// "cover" (the picture fills the square, overflow cut) or "contain" (the whole picture, made
// smaller where it does not fit, never larger). A cached copy is used when there is one, so a
// picture seen once needs no request again. A picture that cannot be had ends as an error, which
// leaves the image empty.
class FlagDiscProvider : public QQuickAsyncImageProvider
{
public:
    enum class Fit { Cover, Contain };

    // Builds its network access through `factory`, on the calling (the interface's) thread.
    explicit FlagDiscProvider(QQmlNetworkAccessManagerFactory &factory);

    QQuickImageResponse *requestImageResponse(
        const QString &id, const QSize &requestedSize) override;

    // `picture` drawn into a disc of `size` (the picture's own size when `size` is not valid).
    static QImage disc(const QImage &picture, QSize size, Fit fit);

private:
    QPointer<QNetworkAccessManager> _network;
};
