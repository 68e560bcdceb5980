// The social layer's start and stop.
#include "friends/socialsetup.h"

#include "friends/someservice.h"
#include "friends/survivalfbdelegate.h"

#include "debug.h"
#include "services/servicemanager.h"
#include "social/facebookcomponent.h"

namespace
{
    cFacebookComponent* s_component = nullptr;
}

bool startSocialLayer()
{
    // A second start is harmless: the running service and its component are kept.
    if (cSomeService::getInstance())
        return true;
    if (!zbk::getServiceManager())
    {
        Engine::debugLog("(II) Social layer: the online services are not started; no social service.");
        return false;
    }
    if (!s_component)
        s_component = createFacebookComponent(new cSurvivalFBDelegate());
    if (!s_component)
        return false;
    // The pointer is not kept here because the singleton base makes the service reachable through
    // getInstance, which is also how stopSocialLayer finds it to delete.
    new cSomeService(s_component);
    return true;
}

void stopSocialLayer()
{
    // The service holds a plain pointer to the component, so it goes first.
    delete cSomeService::getInstance();
    delete s_component;
    s_component = nullptr;
}

cFacebookComponent* getSocialComponent()
{
    return s_component;
}
