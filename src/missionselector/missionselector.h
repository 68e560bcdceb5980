// cMissionSelector: the selection screen's grid of the chosen world's missions with its title,
// star and score counters. Missions open one after another; a tap on an open mission asks about
// a saved mission of that world and mission, or opens the mission goals view, whose confirmation
// ends the visit. Also the star-lock lookups the shop asks.
#pragma once

#include "game/world.h"

#include <memory>
#include <vector>

class cDialog;
class cMissionGoalsView;
class cNotOpenAllLevelsDialog;
class cSlider;
class gfxAnimation2;
class guiManager;

namespace Engine
{
    class iXML;
}

class cMissionSelector
{
public:
    // Keeps the screen file's root (not owned); nothing is built before show.
    explicit cMissionSelector(Engine::iXML* layout);
    virtual ~cMissionSelector();
    cMissionSelector(const cMissionSelector&) = delete;
    cMissionSelector& operator=(const cMissionSelector&) = delete;

    // Builds the grid of a world index.
    void show(int worldIndex);
    // Deletes the grid, its texts, medals, slider and the notice; an open goals view or resume
    // question stays.
    void hide();
    // 1 when the player confirmed a mission or chose to resume the saved one, else 0.
    int update(float dt);
    void draw();
    // True while the resume question or the goals view is open.
    bool hasOpenDialog() const;

    // True when "game/stars_to_open_mission.xml" asks stars for the mission of the world index.
    static bool isMissionStarLocked(int mission, int worldIndex);
    // The star lock of the game state's current mission and world index.
    static bool isCurrentMissionStarLocked();
    // The mission count of the world's map file; 0 when a file or node is missing.
    static int countWorldMapMissions(int worldIndex);

    // What the grid's drawing ends with: the selection screen's seasonal buttons, so that they
    // stay on top of the grid.
    using tDrawHook = void (*)(void* data);
    void setTopDrawer(tDrawHook hook, void* data)
    {
        m_topDrawer = hook;
        m_topDrawerData = data;
    }

    void showGoalsView();
    void showResumeDialog();
    void checkWorldReached();
    static void onResumeConfirmed(void* data);
    static void onResumeDeclined(void* data);

    bool isShown() const { return m_shown; }
    int getWorld() const { return m_world; }
    guiManager* getButtons() const { return m_buttons.get(); }
    guiManager* getTexts() const { return m_texts.get(); }
    cSlider* getSlider() const { return m_slider.get(); }
    cMissionGoalsView* getGoalsView() const { return m_goalsView.get(); }
    cDialog* getResumeDialog() const { return m_resumeDialog.get(); }
    cNotOpenAllLevelsDialog* getNotOpenAllLevels() const { return m_notOpenAllLevels.get(); }
    bool isNotOpenAllLevelsPending() const { return m_showNotOpenAllLevels; }
    // The open mission remembered by the last show (-1 when none).
    int getOpenMission() const { return m_openMission; }

private:
    // The mission buttons of the grid, with the last open mission of the current world.
    void buildButtons(Engine::iXML* selectorNode, int missions);
    // A tap (press and release on one locked mission, no drag between) is answered with the
    // locked-mission notice at the tap.
    void answerLockedTap(bool dragging);
    // The command of the locked mission button under the point, or 0.
    int lockedButtonAt(const Engine::cVector2& point) const;

    Engine::iXML* m_layout = nullptr;
    bool m_shown = false;
    int m_world = 0;
    int m_columns = 4;
    int m_rows = 3;
    int m_openMission = -1;
    std::unique_ptr<cDialog> m_resumeDialog;
    std::unique_ptr<cMissionGoalsView> m_goalsView;
    std::unique_ptr<guiManager> m_texts;
    std::unique_ptr<guiManager> m_buttons;
    std::unique_ptr<gfxAnimation2> m_medals;
    std::vector<std::shared_ptr<cWorld::sMissionIconConfig>> m_missionIcons;
    std::unique_ptr<cSlider> m_slider;
    std::unique_ptr<cNotOpenAllLevelsDialog> m_notOpenAllLevels;
    bool m_showNotOpenAllLevels = false;
    // The locked mission the pointer went down on (its command, 0 for none) and where the
    // pointer was last seen down.
    int m_lockedPress = 0;
    Engine::cVector2 m_lastPointer;
    tDrawHook m_topDrawer = nullptr;
    void* m_topDrawerData = nullptr;
};
