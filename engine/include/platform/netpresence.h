// Network presence: whether the computer can reach a network at all. Every caller that needs an
// internet connection asks this one function.
#pragma once

namespace Engine::platform
{
    // Settings section and key that force the answer: -1 (or missing) decides by the interfaces,
    // 0 reports no network, 1 reports a network.
    inline constexpr const char* kNetworkSection = "network";
    inline constexpr const char* kForceOnlineKey = "force_online";

    // True when an interface other than loopback is up, unless the setting forces the answer.
    bool isNetworkPresent();
}
