// cSelectionManager: the selection screen (application mode 2). It hosts the world selector,
// the mission selector and the tournament selector, one at a time, around a background picture,
// background effects and a row of buttons, and tells the shell through its update's code when
// the player goes back (1), opens the shop (2) or starts the chosen mission (3).
#pragma once

#include "common/loader/screen.h"

#include <memory>

class cBackground;
class cMissionSelector;
class cTournamentSelector;
class cWorldSelector;
class gfxSprite;
class guiManager;

namespace Engine
{
    class cSoundResource;
    class iXML;
}

class cSelectionManager : public cScreen
{
public:
    enum
    {
        kModeNone = 0,
        kModeWorlds = 1,
        kModeMissions = 2,
        kModeTournament = 3,
    };
    enum
    {
        kCommandBack = 1,
        kCommandShop = 2,
        kCommandTournament = 4,
        kCommandHalloween = 5,
        kCommandNewYear = 6,
    };
    enum
    {
        kStay = 0,
        kToMainMenu = 1,
        kToShop = 2,
        kStartMission = 3,
    };

    // Reads the screen's precache folders; nothing else is built before loading.
    cSelectionManager();
    ~cSelectionManager() override;

    // The shell entered mode 2: precaching starts behind the loading bar.
    void enter() override;
    // One loading step; once the textures are resident, builds the screen and opens the start
    // sub-mode. True when done.
    bool loadPending() override;
    bool load();
    // The shell left mode 2 with release.
    void unloadAll() override;
    void unload();
    int update(float dt) override;
    void draw() override;
    // Switches the sub-mode; nothing when it is the current one.
    void setMode(int mode);
    // Brings the player back to the world selector on its stored page and world.
    void showWorldSelector();
    // The seasonal buttons, drawn by the mission selector over its grid.
    void drawHalloweenButton();
    void drawNewYearButton();
    // A resource update finished while the screen is current.
    void onResourcesUpdated();

    // The sub-mode opened when loading completes: 1 worlds (from the main menu), 2 missions
    // (back from a mission or the shop). Written by the shell before it enters mode 2.
    void setStartMode(int mode) { m_startMode = mode; }
    int getStartMode() const { return m_startMode; }
    int getMode() const { return m_mode; }
    cWorldSelector* getWorldSelector() const { return m_worldSelector.get(); }
    cMissionSelector* getMissionSelector() const { return m_missionSelector.get(); }
    cTournamentSelector* getTournamentSelector() const { return m_tournamentSelector.get(); }
    guiManager* getButtons() const { return m_buttons.get(); }

private:
    void leaveMode();
    void clearToolTip();
    // True while a view is open over the mission grid.
    bool isGridCovered() const;
    void drawButton(int command);
    // Each seasonal button shows only while its season runs (event state 1).
    void showSeasonalButtons();

    int m_mode = kModeNone;
    int m_startMode = kModeWorlds;
    Engine::cSoundResource* m_clickSound = nullptr;
    Engine::iXML* m_layout = nullptr;
    std::unique_ptr<guiManager> m_buttons;
    std::unique_ptr<gfxSprite> m_background;
    std::unique_ptr<cWorldSelector> m_worldSelector;
    std::unique_ptr<cMissionSelector> m_missionSelector;
    std::unique_ptr<cTournamentSelector> m_tournamentSelector;
    std::unique_ptr<cBackground> m_backgroundEffects;
};
