#include "injector.h"

#include "blocs/auth_cubit/auth_cubit.h"
#include "blocs/login_cubit/login_cubit.h"
#include "blocs/server_cubit/server_cubit.h"
#include "core/errors.h"
#include "data/auth_service.h"
#include "platform/http_client.h"
#include "platform/platform.h"
#include "register_module.h"

void configureDependencies(Registry &registry, const Platform &platform)
{
    registry.registerSingleton<AuthCubit>(std::make_shared<AuthCubit>(platform.keyValueStore));

    // The tunnel driver comes from the driver slot, filled while the platform was bound.
    if (!platform.tunnelDriver)
        throw Exception(QStringLiteral("No tunnel driver registered"));
    registry.registerSingleton(std::make_shared<ServerCubit>(*platform.tunnelDriver));

    // One module instance, kept by the client's building function.
    auto module = std::make_shared<RegisterModule>();
    registry.registerLazySingleton<HttpClient>([module] { return module->httpClient(); });

    registry.registerFactory<AuthService>(
        [&registry] { return std::make_shared<AuthService>(registry.get<HttpClient>()); });

    registry.registerSingleton<LoginCubit>(
        std::make_shared<LoginCubit>(registry.get<AuthService>(), platform.secretStore));
}
