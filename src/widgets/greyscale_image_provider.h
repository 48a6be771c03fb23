#pragma once

#include <QQuickImageProvider>

// Pictures of the program's own assets in grey: "image://grey/assets/images/logo.png". Each
// pixel gets the BT.709 luma of its colour in all three channels and keeps its alpha, as the
// colour matrix
//   [0.2126, 0.7152, 0.0722, 0, 0] x 3 rows, [0, 0, 0, 1, 0]
// gives it. The colour is taken before premultiplication, so half-transparent edges keep their
// tone.
class GreyscaleImageProvider : public QQuickImageProvider
{
public:
    GreyscaleImageProvider();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // The grey form of `image`, in QImage::Format_ARGB32.
    static QImage toGreyscale(const QImage &image);
};
