#include "image_providers.h"

#include "flag_disc_provider.h"
#include "greyscale_image_provider.h"

#include <QQmlEngine>

void installImageProviders(QQmlEngine &engine, QQmlNetworkAccessManagerFactory &network)
{
    engine.addImageProvider(QStringLiteral("grey"), new GreyscaleImageProvider);
    // The engine takes ownership of both providers.
    engine.addImageProvider(QStringLiteral("flagdisc"), new FlagDiscProvider(network));
}
