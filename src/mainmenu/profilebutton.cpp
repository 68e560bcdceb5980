// The profile button's refresher and the first-profile test.
#include "mainmenu/profilebutton.h"

#include "debug.h"
#include "logic/profile.h"

#include <list>
#include <string>

const char* const kPlaceholderProfileName = "default_user";

namespace
{
    ProfileButtonRefresher s_refresher = nullptr;
}

void setProfileButtonRefresher(ProfileButtonRefresher refresher)
{
    s_refresher = refresher;
}

void refreshProfileButton()
{
    if (s_refresher)
        s_refresher();
    else
        Engine::debugLog("refreshProfileButton: no main menu to refresh");
}

bool hasUsableProfile()
{
    const Engine::cProfile* profile = Engine::cProfile::getInstance();
    if (!profile)
        return false;
    std::list<std::string> names;
    profile->getProfileNames(names);
    // Every profile deleted leaves the object of the last one, which the next profile made
    // replaces: nothing is to be kept in it.
    if (names.empty())
        return false;
    return !(names.size() == 1 && names.front() == kPlaceholderProfileName);
}

bool needsFirstProfile()
{
    // "is_first_launch" marks a profile that has not played yet (a new one, or one started over by
    // Restart Game): it is still the player's own, and the form would only offer a second one.
    return !hasUsableProfile();
}
