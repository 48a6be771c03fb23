#pragma once

#include "registry.h"

struct Platform;

// Fills the registry, in this order: AuthCubit, ServerCubit (singletons), the HTTP client (lazy
// singleton), AuthService (factory), LoginCubit (singleton). Building LoginCubit looks up an
// AuthService, which looks up the HTTP client, so all five exist when this returns.
void configureDependencies(Registry &registry, const Platform &platform);
