#include "injector.h"

#include "platform/http_client.h"
#include "platform/platform.h"
#include "register_module.h"

void configureDependencies(Registry &registry, const Platform &platform)
{
    // One module instance, kept by the client's building function.
    auto module = std::make_shared<RegisterModule>();
    registry.registerLazySingleton<HttpClient>([module] { return module->httpClient(); });
}
