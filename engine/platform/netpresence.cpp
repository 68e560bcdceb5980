// Network presence from the interface list (getifaddrs), with the forced answer the settings give
// so tests on a loopback-only machine can run the online paths and offline paths on any machine.
#include "platform/netpresence.h"

#include <ifaddrs.h>
#include <net/if.h>

namespace Engine::platform
{
    namespace
    {
        // An up interface that is not loopback and carries an address.
        bool hasOnlineInterface()
        {
            ifaddrs* list = nullptr;
            if (getifaddrs(&list) != 0)
                return false;
            bool found = false;
            for (const ifaddrs* entry = list; entry && !found; entry = entry->ifa_next)
                found = entry->ifa_addr != nullptr && (entry->ifa_flags & IFF_UP) != 0 &&
                        (entry->ifa_flags & IFF_LOOPBACK) == 0;
            freeifaddrs(list);
            return found;
        }
    }

    bool isNetworkPresent(int forced)
    {
        if (forced == 0 || forced == 1)
            return forced == 1;
        return hasOnlineInterface();
    }
}
