/*
 * Defines the sign-in state as a tagged union of three variants. Initial is the cubit's starting
 * state, unauthorized comes next, and authorized carries the user id, session id and wallet
 * address.
 */
#pragma once

#include "core/union.h"

#include <QString>

struct AuthStateVariants
{
    KORVANE_EMPTY_VARIANT(Initial, "initial");
    KORVANE_EMPTY_VARIANT(Unauthorized, "unauthorized");
    struct Authorized
    {
        static constexpr const char *name = "authorized";
        // Same order as fields() and authorized(): id, sessionId, walletAddress. Readers that
        // unpack the fields by position depend on this order.
        static constexpr std::array fieldNames {"id", "sessionId", "walletAddress"};
        QString id;
        QString sessionId;
        QString walletAddress;
        auto fields() const { return std::tie(id, sessionId, walletAddress); }
        // Two authorized states are equal only when all three texts match.
        bool operator==(const Authorized &) const = default;
    };
};

// Whether the user is signed in through a wallet, and with which session.
class AuthState : public Union<AuthState, AuthStateVariants::Initial,
                      AuthStateVariants::Unauthorized, AuthStateVariants::Authorized>
{
public:
    static constexpr const char *typeName = "AuthState";
    using Initial = AuthStateVariants::Initial;
    using Unauthorized = AuthStateVariants::Unauthorized;
    using Authorized = AuthStateVariants::Authorized;
    using Union::Union;

    static AuthState initial() { return Initial {}; }
    static AuthState unauthorized() { return Unauthorized {}; }
    static AuthState authorized(QString id, QString sessionId, QString walletAddress)
    {
        return Authorized {std::move(id), std::move(sessionId), std::move(walletAddress)};
    }
};
