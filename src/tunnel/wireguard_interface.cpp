/*
 * Holds the process's single driver in a function-local static slot, which setInstance fills once
 * and nothing replaces.
 */
#include "wireguard_interface.h"

#include <memory>

namespace {
std::unique_ptr<WireGuardInterface> &slot()
{
    static std::unique_ptr<WireGuardInterface> driver;
    return driver;
}
} // namespace

WireGuardInterface *WireGuardInterface::instance()
{
    return slot().get();
}

void WireGuardInterface::setInstance(std::unique_ptr<WireGuardInterface> driver)
{
    // When the slot is already filled, the driver passed in is destroyed with its unique_ptr when
    // the call returns.
    if (!slot())
        slot() = std::move(driver);
}
