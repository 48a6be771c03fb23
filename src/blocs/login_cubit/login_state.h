#pragma once

#include "core/union.h"

struct LoginStateVariants
{
    KORVANE_EMPTY_VARIANT(Initial, "initial");
    KORVANE_EMPTY_VARIANT(Loading, "loading");
};

// The credentials sign-in: nothing running (or refused by the account API), or started.
class LoginState
    : public Union<LoginState, LoginStateVariants::Initial, LoginStateVariants::Loading>
{
public:
    static constexpr const char *typeName = "LoginState";
    using Initial = LoginStateVariants::Initial;
    using Loading = LoginStateVariants::Loading;
    using Union::Union;

    static LoginState initial() { return Initial {}; }
    static LoginState loading() { return Loading {}; }
};
