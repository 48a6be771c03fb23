/*
 * Loads a picture from the module's resources, optionally scaled while decoding, and recolours
 * each pixel to its luma. requestImage chooses the scaled size from the requested one, and
 * toGreyscale does the per-pixel work on an unpremultiplied copy.
 */
#include "greyscale_image_provider.h"

#include <QImageReader>

#include <algorithm>
#include <cmath>

GreyscaleImageProvider::GreyscaleImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{ }

QImage GreyscaleImageProvider::requestImage(
    const QString &id, QSize *size, const QSize &requestedSize)
{
    // Ids name files of the module's resources only, never the file system.
    if (id.isEmpty() || id.contains(QLatin1String("..")))
        return {};
    // A missing file gives a reader whose size is invalid and whose read() yields a null image.
    QImageReader reader(QStringLiteral(":/Korvane/") + id);
    const QSize original = reader.size();
    // With both sides given, the picture fits inside them: 200x100 asked for 50x50 becomes 50x25.
    if (requestedSize.isValid() && !requestedSize.isEmpty() && original.isValid()) {
        reader.setScaledSize(original.scaled(requestedSize, Qt::KeepAspectRatio));
    } else if (original.isValid() && (requestedSize.width() > 0 || requestedSize.height() > 0)) {
        // Only one side asked for: the other follows the picture's proportions.
        const double factor = requestedSize.width() > 0
            ? double(requestedSize.width()) / original.width()
            : double(requestedSize.height()) / original.height();
        // Example: 200x100 with only width 50 asked gives factor 0.25 and 50x25; a side is never
        // rounded down below 1 pixel.
        reader.setScaledSize(QSize(std::max(1, int(std::lround(original.width() * factor))),
            std::max(1, int(std::lround(original.height() * factor)))));
    }
    // A failed read gives a null image, which comes back as an empty one, with size set to the
    // empty size.
    const QImage grey = toGreyscale(reader.read());
    if (size)
        *size = grey.size();
    return grey;
}

QImage GreyscaleImageProvider::toGreyscale(const QImage &image)
{
    if (image.isNull())
        return {};
    // ARGB32 keeps colour channels unscaled by alpha, so the luma is computed from the true
    // colour.
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const QRgb pixel = line[x];
            // Pure red 255 gives 0.2126 * 255 = 54.2, which rounds to grey 54; white gives 255.
            const double luma
                = 0.2126 * qRed(pixel) + 0.7152 * qGreen(pixel) + 0.0722 * qBlue(pixel);
            // The weights sum to 1, so the clamp only guards against rounding at the ends.
            const int grey = std::clamp(int(std::lround(luma)), 0, 255);
            line[x] = qRgba(grey, grey, grey, qAlpha(pixel));
        }
    }
    return result;
}
