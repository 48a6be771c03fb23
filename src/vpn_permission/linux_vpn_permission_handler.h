#pragma once

// Linux has no VPN permission of its own: what may bring a tunnel up is sudo's rule. The
// handler answers true to both the check and the request, so the request is never made.
void registerLinuxVpnPermissionHandler();
