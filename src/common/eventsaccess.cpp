// The installed events store and the name of the profile's events file.
#include "common/eventsaccess.h"

#include "enginestring.h"
#include "logic/profile.h"

namespace
{
    iEventsStore* s_store = nullptr;
}

iEventsStore* getEventsStoreAccess()
{
    return s_store;
}

void setEventsStoreAccess(iEventsStore* store)
{
    s_store = store;
}

std::string getProfileEventsFileName()
{
    Engine::cProfile* profile = Engine::cProfile::getInstance();
    if (!profile)
        return {};
    try
    {
        return Engine::cProfile::getProfilesFolder() + profile->getProfileId() + "_event_storage.xml";
    }
    catch (const Engine::cString<char>&)
    {
        // A profile that the list does not hold has no events file.
        return {};
    }
}
