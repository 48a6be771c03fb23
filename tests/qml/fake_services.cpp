/*
 * Registers QML singletons for tests: each service name is backed by a Fake<Name>.qml file from
 * the fakes directory, registered under the services URI at version 1.0. "Uuid" is backed by a
 * UuidSource created by a factory, so each engine gets its own instance. prepareEngine then gives
 * an engine the qrc import root, the given network factory and the image providers. Registration
 * has to happen before an engine loads QML that imports the services.
 */
#include "fake_services.h"

#include "platform/uuid_source.h"
#include "qml_services.h"
#include "widgets/image_providers.h"

#include <QQmlEngine>
#include <QUrl>

void registerFakeServices(bool withRouter)
{
    QStringList names {QStringLiteral("AuthCubit"), QStringLiteral("LoginCubit"),
        QStringLiteral("ServerCubit"), QStringLiteral("ServerCatalogue"),
        QStringLiteral("VpnPermission"), QStringLiteral("UrlLauncher"), QStringLiteral("Console"),
        QStringLiteral("Deployment")};
    // The router is optional so that a test can register its own singleton under that name
    // instead.
    if (withRouter)
        names << QStringLiteral("Router");
    for (const QString &name : names) {
        const QUrl fake
            = QUrl::fromLocalFile(QStringLiteral(KORVANE_FAKES_DIR "/Fake%1.qml").arg(name));
        qmlRegisterSingletonType(fake, servicesUri, 1, 0, name.toUtf8().constData());
    }
    qmlRegisterSingletonType<UuidSource>(servicesUri, 1, 0, "Uuid",
        [](QQmlEngine *, QJSEngine *) -> QObject * { return new UuidSource; });
}

void prepareEngine(QQmlEngine &engine, QQmlNetworkAccessManagerFactory &network)
{
    engine.addImportPath(QStringLiteral("qrc:/"));
    // The engine does not take ownership of the factory, so the caller keeps it alive for as long
    // as the engine exists.
    engine.setNetworkAccessManagerFactory(&network);
    installImageProviders(engine, network);
}
