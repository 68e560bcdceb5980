#include "net/networkpresence.h"

#include "config/settings.h"
#include "platform/netpresence.h"

namespace Engine
{
    bool isNetworkPresent()
    {
        int forced = -1;
        if (iSettings* settings = iSettings::getInstance())
            settings->getInt(platform::kNetworkSection, platform::kForceOnlineKey, forced);
        return platform::isNetworkPresent(forced);
    }
}
