#include "injector.h"

#include "blocs/server_cubit/server_cubit.h"
#include "core/errors.h"
#include "platform/http_client.h"
#include "platform/platform.h"
#include "register_module.h"

void configureDependencies(Registry &registry, const Platform &platform)
{
    // The tunnel driver comes from the driver slot, filled while the platform was bound.
    // AuthCubit is registered just before this entry.
    if (!platform.tunnelDriver)
        throw Exception(QStringLiteral("No tunnel driver registered"));
    registry.registerSingleton(std::make_shared<ServerCubit>(*platform.tunnelDriver));

    // One module instance, kept by the client's building function.
    auto module = std::make_shared<RegisterModule>();
    registry.registerLazySingleton<HttpClient>([module] { return module->httpClient(); });
}
