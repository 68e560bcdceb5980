// The game-over dialog: the mission's number with buttons to the main menu and to the mission
// selector, over an optional particle background. No mission opens it yet.
#pragma once

#include "controls/dialog.h"

#include <memory>

class cBackground;
class guiText;

class cGameOver : public cDialog
{
public:
    using tAction = void (*)(void* data);

    enum eIds
    {
        kMissionNumberId = 100,
        kMainMenuId = 101,
        kMissionSelectorId = 102,
    };

    // Reads "game/game_over.xml"; a missing file leaves an empty dialog.
    cGameOver();
    ~cGameOver() override;

    void setMainMenuCallback(tAction action, void* data)
    {
        m_mainMenu = action;
        m_mainMenuData = data;
    }
    void setMissionSelectorCallback(tAction action, void* data)
    {
        m_missionSelector = action;
        m_missionSelectorData = data;
    }

    // The particle background, then the dialog, while shown.
    void draw() override;
    // The dialog's input, then the pressed button's callback; it closes after anything but the
    // right button or the back key. True when something was pressed.
    bool processInput(float dt) override;
    // Stores the flag only (the dialog does not activate its widgets); showing it puts the
    // current mission's number (index + 1) into its text.
    void show(bool shown) override;

    cBackground* getBackground() const { return m_background.get(); }

private:
    guiText* m_missionNumber = nullptr;
    tAction m_mainMenu = nullptr;
    void* m_mainMenuData = nullptr;
    tAction m_missionSelector = nullptr;
    void* m_missionSelectorData = nullptr;
    std::unique_ptr<cBackground> m_background;
};
