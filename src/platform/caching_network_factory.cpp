/*
 * Builds the QML engine's network managers, each with its own disk cache object pointed at one
 * shared directory and capped in size.
 */
#include "caching_network_factory.h"

#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QStandardPaths>

namespace {
// 16 × 1024 × 1024 = 16,777,216 bytes.
constexpr qint64 maximumCacheSize = 16 * 1024 * 1024;
}

// The directory is resolved once here, so every manager created later uses the same path.
CachingNetworkFactory::CachingNetworkFactory(QString cacheDirectory)
    : _cacheDirectory(cacheDirectory.isEmpty()
            ? QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                + QStringLiteral("/korvane/network")
            : std::move(cacheDirectory))
{ }

QNetworkAccessManager *CachingNetworkFactory::create(QObject *parent)
{
    auto *manager = new QNetworkAccessManager(parent);
    // Parented to the manager, so the cache is deleted along with it.
    auto *cache = new QNetworkDiskCache(manager);
    cache->setCacheDirectory(_cacheDirectory);
    cache->setMaximumCacheSize(maximumCacheSize);
    manager->setCache(cache);
    return manager;
}
