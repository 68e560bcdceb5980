/*
 * Asks the platform layer whether a network is present, passing the forced answer from the
 * settings, or -1 without a settings object.
 */
#include "net/networkpresence.h"

#include "config/settings.h"
#include "platform/netpresence.h"

namespace Engine
{
    bool isNetworkPresent()
    {
        int forced = -1;
        if (iSettings* settings = iSettings::getInstance())
            // -1 leaves it to the machine, 0 and 1 force it.
            settings->getInt(platform::kNetworkSection, platform::kForceOnlineKey, forced, -1, 1);
        return platform::isNetworkPresent(forced);
    }
}
