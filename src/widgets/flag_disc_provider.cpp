/*
 * Turns an image id into a FlagDiscResponse that fetches the picture through one network manager
 * made by the factory, and provides the drawing step that responses use once the bytes arrive.
 */
#include "flag_disc_provider.h"

#include "flag_disc_response.h"

#include <QNetworkAccessManager>
#include <QPainter>
#include <QQmlNetworkAccessManagerFactory>

#include <algorithm>

FlagDiscProvider::FlagDiscProvider(QQmlNetworkAccessManagerFactory &factory)
    : _network(factory.create(this))
{ }

QQuickImageResponse *FlagDiscProvider::requestImageResponse(
    const QString &id, const QSize &requestedSize)
{
    const qsizetype slash = id.indexOf(u'/');
    const QString fitName = id.left(slash);
    const QUrl url(QUrl::fromPercentEncoding(id.mid(slash + 1).toUtf8()), QUrl::StrictMode);
    // Any fit name other than "cover", an empty one included, gives Contain.
    const Fit fit = fitName == QLatin1String("cover") ? Fit::Cover : Fit::Contain;
    return new FlagDiscResponse(_network, url, requestedSize, fit);
}

QImage FlagDiscProvider::disc(const QImage &picture, QSize size, Fit fit)
{
    if (picture.isNull())
        return {};
    if (!size.isValid() || size.isEmpty())
        size = picture.size();
    // Example with a 200x100 picture and a 64x64 size: Cover expands to 128x64, and Contain fits
    // to 64x32.
    QSize drawn = picture.size().scaled(
        size, fit == Fit::Cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    // Contain never enlarges: a 32x16 picture in 64x64 would scale to 64x32, wider than the
    // picture, so it stays 32x16.
    if (fit == Fit::Contain && drawn.width() > picture.width())
        drawn = picture.size();
    const QImage scaled = picture.scaled(drawn, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QBrush brush(scaled);
    // The brush is shifted to centre the scaled picture in the square: a 128x64 picture in 64x64
    // moves by (-32, 0), cutting equal parts from both sides.
    brush.setTransform(QTransform::fromTranslate(
        (size.width() - drawn.width()) / 2.0, (size.height() - drawn.height()) / 2.0));
    painter.setBrush(brush);
    painter.drawEllipse(QRectF(QPointF(0, 0), QSizeF(size)));
    return result;
}
