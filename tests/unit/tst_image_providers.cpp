/*
 * Tests two image providers. The greyscale one turns each pixel into a weighted grey and keeps its
 * alpha. The flag-disc one downloads a picture through a caching network factory and answers
 * asynchronously with a disc-shaped image of the asked size. A local QHttpServer plays the flag
 * host, and counting its requests shows whether a second start is served from the disk cache.
 * fetch() wraps the asynchronous QQuickImageResponse exchange in a plain call that returns either
 * an image or an error text.
 */
#include "platform/caching_network_factory.h"
#include "widgets/flag_disc_provider.h"
#include "widgets/greyscale_image_provider.h"

#include <QBuffer>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QImageReader>
#include <QQuickImageResponse>
#include <QQuickTextureFactory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

namespace {
// Reference grey for one pixel: the weighted sum of the raw, non-premultiplied red, green and blue
// channels, rounded to the nearest integer. The three weights add up to 1, so white stays 255.
int luma(QRgb pixel)
{
    return int(std::lround(0.2126 * qRed(pixel) + 0.7152 * qGreen(pixel) + 0.0722 * qBlue(pixel)));
}

// A 64 x 64 flag: red above, yellow below.
QByteArray flagPng()
{
    QImage flag(64, 64, QImage::Format_ARGB32);
    flag.fill(QColor(0xc6, 0x0b, 0x1e));
    // Rows 32 to 63 are overwritten and the top half keeps the fill colour, so a disc drawn from
    // this picture is red above its middle and yellow below.
    for (int y = 32; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            flag.setPixel(x, y, qRgb(0xff, 0xc4, 0x00));
    // The PNG is encoded into memory once, so the test server sends the same bytes on every
    // request.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    flag.save(&buffer, "PNG");
    return bytes;
}

// On failure the image is null and the error holds the text; on success the error is empty.
struct Outcome
{
    QImage image;
    QString error;
};

Outcome fetch(FlagDiscProvider &provider, const QUrl &url, QSize size)
{
    // The whole URL is percent-encoded, so the id holds no slash other than the one after the
    // prefix.
    const QString id
        = QStringLiteral("contain/") + QString::fromUtf8(QUrl::toPercentEncoding(url.toString()));
    // The response here, and later its texture factory, are owned by unique pointers and deleted
    // on return.
    std::unique_ptr<QQuickImageResponse> response(provider.requestImageResponse(id, size));
    QSignalSpy finished(response.get(), &QQuickImageResponse::finished);
    // A response that does not emit finished within 5000 ms is reported as "no answer" instead of
    // blocking the test.
    if (!finished.wait(5000))
        return {{}, QStringLiteral("no answer")};
    // A non-empty errorString marks failure, and the texture factory is only asked for on success.
    if (!response->errorString().isEmpty())
        return {{}, response->errorString()};
    std::unique_ptr<QQuickTextureFactory> texture(response->textureFactory());
    return {texture->image(), {}};
}
} // namespace

class TestImageProviders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each expected grey follows luma's weights. Red 255 gives 54.2, so 54. The primary colour
    // 0x42, 0x60, 0xff gives 14.03 + 68.66 + 18.41 = 101.1, so 101. The transparent row 200, 100,
    // 50 gives 42.52 + 71.52 + 3.61 = 117.65, so 118, which shows the channels are weighed even
    // when alpha is 0.
    void greyKeepsAlphaAndWeighsChannels_data()
    {
        QTest::addColumn<QRgb>("pixel");
        QTest::addColumn<int>("grey");

        QTest::newRow("black") << qRgba(0, 0, 0, 255) << 0;
        QTest::newRow("white") << qRgba(255, 255, 255, 255) << 255;
        QTest::newRow("red") << qRgba(255, 0, 0, 255) << 54;
        QTest::newRow("green") << qRgba(0, 255, 0, 255) << 182;
        QTest::newRow("blue") << qRgba(0, 0, 255, 255) << 18;
        QTest::newRow("primary") << qRgba(0x42, 0x60, 0xff, 255) << 101;
        QTest::newRow("half-transparent crimson") << qRgba(0xd1, 0x00, 0x2f, 128) << 48;
        QTest::newRow("fully transparent") << qRgba(200, 100, 50, 0) << 118;
    }

    void greyKeepsAlphaAndWeighsChannels()
    {
        QFETCH(QRgb, pixel);
        QFETCH(int, grey);
        // A 1 x 1 non-premultiplied image, so the pixel keeps its channels as given whatever its
        // alpha.
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setPixel(0, 0, pixel);

        const QRgb result = GreyscaleImageProvider::toGreyscale(image).pixel(0, 0);

        QCOMPARE(qRed(result), grey);
        QCOMPARE(qGreen(result), grey);
        QCOMPARE(qBlue(result), grey);
        QCOMPARE(qAlpha(result), qAlpha(pixel));
    }

    void greyLogoMatchesTheColourOneEveryPixel()
    {
        // The same relative path names both the resource read directly here and the id passed to
        // the provider.
        const QString path = QStringLiteral("assets/images/logo.png");
        const QImage colour
            = QImage(QStringLiteral(":/Korvane/") + path).convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!colour.isNull());
        GreyscaleImageProvider provider;
        QSize size;

        // An invalid requested size asks for the picture at its own size, which comes back through
        // the size out-parameter.
        const QImage grey = provider.requestImage(path, &size, QSize());

        QCOMPARE(size, colour.size());
        QCOMPARE(grey.format(), QImage::Format_ARGB32);
        for (int y = 0; y < colour.height(); ++y) {
            for (int x = 0; x < colour.width(); ++x) {
                const QRgb in = colour.pixel(x, y);
                const QRgb out = grey.pixel(x, y);
                if (qAlpha(out) != qAlpha(in) || qRed(out) != luma(in) || qGreen(out) != luma(in)
                    || qBlue(out) != luma(in))
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
            }
        }
        // Asked for a width only, the height follows the picture.
        QCOMPARE(provider.requestImage(path, &size, QSize(54, 0)).size(),
            QSize(54, 54 * colour.height() / colour.width()));
        // An id that climbs out of the image root with ".." yields a null image.
        QVERIFY(provider.requestImage(QStringLiteral("../../etc/passwd"), &size, {}).isNull());
    }

    void flagDiscComesOnceThenFromTheCache()
    {
        QHttpServer server;
        int requests = 0;
        const QByteArray png = flagPng();
        // Every request to the flag path increments the counter, so the count shows how many times
        // the network was really used.
        server.route(QStringLiteral("/ES/shiny/64.png"), [&] {
            ++requests;
            return QHttpServerResponse("image/png", png);
        });
        const quint16 port = server.listen(QHostAddress::LocalHost);
        QVERIFY(port != 0);
        const QUrl url(QStringLiteral("http://127.0.0.1:%1/ES/shiny/64.png").arg(port));
        // The cache directory outlives both factories below, which lets the second one find the
        // first one's download.
        QTemporaryDir cache;

        {
            // This block destroys the first factory and provider before the second pair is made.
            CachingNetworkFactory network(cache.path());
            FlagDiscProvider provider(network);
            const Outcome first = fetch(provider, url, QSize(30, 30));
            QCOMPARE(first.error, QString());
            QCOMPARE(first.image.size(), QSize(30, 30));
            // Both corners lie outside the disc and are fully transparent. (15, 6) falls in the
            // red upper half and (15, 24) in the yellow lower half.
            QCOMPARE(qAlpha(first.image.pixel(0, 0)), 0);
            QCOMPARE(qAlpha(first.image.pixel(29, 29)), 0);
            QCOMPARE(QColor(first.image.pixel(15, 6)).name(), QStringLiteral("#c60b1e"));
            QCOMPARE(QColor(first.image.pixel(15, 24)).name(), QStringLiteral("#ffc400"));
            QCOMPARE(requests, 1);
        }
        // A new start: new managers over the same cache directory.
        CachingNetworkFactory network(cache.path());
        FlagDiscProvider provider(network);
        // The size differs from the first request, yet no second request is made: the cached bytes
        // serve the new size.
        const Outcome again = fetch(provider, url, QSize(40, 40));
        QCOMPARE(again.error, QString());
        QCOMPARE(again.image.size(), QSize(40, 40));
        QCOMPARE(requests, 1);
    }

    // Three ways to fail: an unrouted path that the server answers as not found, a route whose
    // body is text rather than a picture, and an empty path that stands for a connection refused
    // on port 9.
    void flagDiscFailures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("not found") << QStringLiteral("/XX/shiny/64.png");
        QTest::newRow("not a picture") << QStringLiteral("/text");
        QTest::newRow("refused") << QString();
    }

    void flagDiscFailures()
    {
        QFETCH(QString, path);
        QHttpServer server;
        // Only /text is routed, so any other path on this server is not found.
        server.route(QStringLiteral("/text"), [] { return QStringLiteral("hello"); });
        const quint16 port = server.listen(QHostAddress::LocalHost);
        // Port 9 (discard) has no listener on the test machines.
        const QUrl url = path.isEmpty()
            ? QUrl(QStringLiteral("http://127.0.0.1:9/ES/shiny/64.png"))
            : QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path));
        QTemporaryDir cache;
        CachingNetworkFactory network(cache.path());
        FlagDiscProvider provider(network);

        const Outcome outcome = fetch(provider, url, QSize(30, 30));

        QVERIFY(!outcome.error.isEmpty());
        QVERIFY(outcome.image.isNull());
    }
};

QTEST_MAIN(TestImageProviders)
#include "tst_image_providers.moc"
