// What the main menu asks of the shell above it: the shell installs these when it creates the
// menu in its staged initialisation. A missing hook is traced at its call.
#pragma once

class guiObject;
namespace Engine
{
    class iXML;
}

struct sMainMenuHooks
{
    // The first start of a profile; true when it handled the start itself.
    bool (*initFirstStart)() = nullptr;
    // Switches to the mission screen with the game state's current world and mission, releasing
    // the menu.
    void (*startMission)() = nullptr;
    // Asks before the game quits.
    void (*showExitConfirmation)() = nullptr;
    // The message centre's button from its layout element, with that id.
    guiObject* (*createMessageCenterButton)(int id, Engine::iXML* node) = nullptr;
};

void setMainMenuHooks(const sMainMenuHooks& hooks);
const sMainMenuHooks& getMainMenuHooks();
