// The battle's in-game menu: the world's name and the mission's number, and buttons to restart,
// leave for the mission selection, open the shop or the options, and exit. Each button calls a
// function the mission screen registers; the menu itself changes no game state.
#pragma once

#include "controls/dialog.h"

#include <string>

class guiText;

class cInGameMenu : public cDialog
{
public:
    using tAction = void (*)(void* data);

    enum eIds
    {
        kWorldNameId = 100,
        kMissionNumberId = 101,
        kRestartId = 102,
        kMissionId = 103,
        kShopId = 104,
        kOptionsId = 105,
        kExitId = 107,
        kParticlesId = 108,
    };

    // Reads "game/in_game_menu.xml"; a missing file leaves an empty menu.
    cInGameMenu();
    ~cInGameMenu() override;

    void setRestartCallback(tAction action, void* data) { m_restart = {action, data}; }
    void setMissionCallback(tAction action, void* data) { m_mission = {action, data}; }
    void setShopCallback(tAction action, void* data) { m_shop = {action, data}; }
    void setOptionsCallback(tAction action, void* data) { m_options = {action, data}; }
    // Stored only: no button of the menu calls it.
    void setExtraCallback(tAction action, void* data) { m_extra = {action, data}; }
    void setExitCallback(tAction action, void* data) { m_exit = {action, data}; }

    // Shows the world's name and the mission's number (index + 1).
    void setInfo(const std::wstring& worldName, int missionIndex);

    // The dialog's input, then the pressed button's callback; the menu closes after anything but
    // the shop and the options. True when something was pressed.
    bool processInput(float dt) override;

private:
    struct sSlot
    {
        tAction action = nullptr;
        void* data = nullptr;
        void call() const
        {
            if (action)
                action(data);
        }
    };

    guiText* m_worldName = nullptr;
    guiText* m_missionNumber = nullptr;
    sSlot m_restart;
    sSlot m_mission;
    sSlot m_shop;
    sSlot m_options;
    sSlot m_extra;
    sSlot m_exit;
};
