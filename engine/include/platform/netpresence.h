// Network presence: whether the computer can reach a network at all, from the interface list.
// The platform takes the forced answer as an argument; Engine::isNetworkPresent
// (net/networkpresence.h) reads it from the settings and is what every caller asks.
#pragma once

namespace Engine::platform
{
    // Settings section and key that force the answer: -1 (or missing) decides by the interfaces,
    // 0 reports no network, 1 reports a network.
    inline constexpr const char* kNetworkSection = "network";
    inline constexpr const char* kForceOnlineKey = "force_online";

    // forcedOnline 0 or 1 is the answer; anything else: true when an interface other than
    // loopback is up.
    bool isNetworkPresent(int forcedOnline);
}
