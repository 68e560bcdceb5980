// The base of the screens the shell switches between (main menu, selection, mission, shop,
// options): a resource loader with a frame update that returns the player's choice as a code,
// and a draw. The splash is a loader of its own with a finished flag instead of codes.
#pragma once

#include "common/loader/resourceloader.h"

class cScreen : public cResourceLoader
{
public:
    // The screen's frame; the code tells the shell what the player chose (0: nothing).
    virtual int update(float dt) = 0;
    virtual void draw() = 0;
    // Runs once the entered screen's resources are loaded (the main menu refreshes its profile
    // button).
    virtual void afterLoad() {}
    // Runs when the shell unloads the screen (the main menu clears its one-shot mark).
    virtual void onUnloaded() {}
    // The application pauses (true) or resumes; the mission pauses its battle.
    virtual void onPause(bool) {}
    // Keeps the running battle's hero slots in the profile before the mission goes.
    virtual void storeHeroSlots() {}
};
