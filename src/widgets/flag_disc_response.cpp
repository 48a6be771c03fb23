/*
 * Runs one flag fetch on the network manager's thread. The constructor queues start(), which
 * checks the URL and sends a GET that prefers the cache. settle() turns the reply into a disc
 * image, and keep() stores freshly fetched bytes in the cache for a month. Every ending, success
 * or failure, goes through the _done flag, so finished() is emitted once.
 */
#include "flag_disc_response.h"

#include <QAbstractNetworkCache>
#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkCacheMetaData>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {
// Passed to setTransferTimeout in milliseconds: thirty seconds without progress ends the transfer
// as an error.
constexpr int transferTimeoutMs = 30000;
// Days from now until a stored flag expires in the cache.
constexpr int keepDays = 30;
} // namespace

FlagDiscResponse::FlagDiscResponse(
    QNetworkAccessManager *network, QUrl url, QSize size, FlagDiscProvider::Fit fit)
    : _network(network)
    , _url(std::move(url))
    , _size(size)
    , _fit(fit)
{
    // The network access lives on the interface's thread; so must the replies and this object.
    if (_network)
        moveToThread(_network->thread());
    // Queued so that start() runs on the network thread after the move, once the constructor has
    // returned.
    QMetaObject::invokeMethod(this, &FlagDiscResponse::start, Qt::QueuedConnection);
}

// A reply still running is aborted so that it cannot deliver into a destroyed response.
FlagDiscResponse::~FlagDiscResponse()
{
    if (_reply && _reply->isRunning())
        _reply->abort();
}

// On failure _image is null, so the factory carries an empty picture.
QQuickTextureFactory *FlagDiscResponse::textureFactory() const
{
    return QQuickTextureFactory::textureFactoryForImage(_image);
}

QString FlagDiscResponse::errorString() const
{
    return _error;
}

// Queued to the object's own thread, since the reply must only be touched there.
void FlagDiscResponse::cancel()
{
    QMetaObject::invokeMethod(this, &FlagDiscResponse::abort, Qt::QueuedConnection);
}

void FlagDiscResponse::start()
{
    // A cancel that ran before start() has already failed the response, so nothing is sent.
    if (_done)
        return;
    const QString scheme = _url.scheme();
    if (!_url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return fail(QStringLiteral("Not a picture address: %1").arg(_url.toDisplayString()));
    if (!_network)
        return fail(QStringLiteral("No network access"));

    QNetworkRequest request(_url);
    // PreferCache serves a stored copy even when it is stale, and goes to the network only when
    // there is none.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    // keep() stores the answer; the network layer would drop one without freshness headers.
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(transferTimeoutMs);
    _reply = _network->get(request);
    // The lambda captures the raw reply because _reply may already be cleared or reassigned when
    // finished() arrives.
    connect(
        _reply, &QNetworkReply::finished, this, [this, reply = _reply.data()] { settle(reply); });
}

// Aborting a running reply emits finished(), so settle() reports the failure; with no reply, the
// response fails here directly.
void FlagDiscResponse::abort()
{
    if (_reply && _reply->isRunning())
        _reply->abort();
    else
        fail(QStringLiteral("Cancelled"));
}

void FlagDiscResponse::settle(QNetworkReply *reply)
{
    // deleteLater defers the deletion, so the reply can still be read below.
    reply->deleteLater();
    _reply = nullptr;
    if (_done)
        return;
    // Without an HTTP status, as on a network error, toInt() gives 0.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200)
        return fail(QStringLiteral("Could not load %1 (status %2)")
                        .arg(_url.toDisplayString())
                        .arg(status));
    const QByteArray bytes = reply->readAll();
    const QImage picture = QImage::fromData(bytes);
    if (picture.isNull())
        return fail(QStringLiteral("Not a picture: %1").arg(_url.toDisplayString()));
    // Copies served from the cache are not written back, which would push their expiry on by
    // another month on every load.
    if (!reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool())
        keep(*reply, bytes);
    _image = FlagDiscProvider::disc(picture, _size, _fit);
    _done = true;
    Q_EMIT finished();
}

void FlagDiscResponse::keep(const QNetworkReply &reply, const QByteArray &bytes)
{
    // A flag does not change: it is kept for a month, whatever the answer says about freshness,
    // unless the server forbids keeping it at all.
    QAbstractNetworkCache *cache = _network ? _network->cache() : nullptr;
    // A missing or failing cache only means the flag is fetched again next time; no-store in any
    // letter case forbids keeping it.
    if (!cache || reply.rawHeader("Cache-Control").toLower().contains("no-store"))
        return;
    QNetworkCacheMetaData metaData;
    metaData.setUrl(_url);
    metaData.setSaveToDisk(true);
    metaData.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(keepDays));
    metaData.setRawHeaders(reply.rawHeaderPairs());
    // The stored entry records a plain 200 OK, so settle() accepts it when it is later served from
    // the cache.
    metaData.setAttributes({{QNetworkRequest::HttpStatusCodeAttribute, 200},
        {QNetworkRequest::HttpReasonPhraseAttribute, QByteArray("OK")}});
    // prepare() may refuse the entry, in which case nothing is stored.
    if (QIODevice *device = cache->prepare(metaData)) {
        device->write(bytes);
        cache->insert(device);
    }
}

// The first outcome wins: after success or an earlier failure, a later error is ignored.
void FlagDiscResponse::fail(const QString &error)
{
    if (_done)
        return;
    _done = true;
    _error = error;
    Q_EMIT finished();
}
