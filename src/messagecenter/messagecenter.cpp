#include "messagecenter/messagecenter.h"

#include "debug.h"

namespace
{
    cMessageCenter* g_messageCenter = nullptr;
}

cMessageCenter* getMessageCenter()
{
    return g_messageCenter;
}

void openHeroManagementView(const std::string& ownerId)
{
    Engine::debugLog("openHeroManagementView: no hero-management view to open for '%s'", ownerId.c_str());
}
