// The least mission goals view: it confirms its mission at once.
#include "missionselector/missiongoalsview.h"

#include "controls/dialog.h"
#include "debug.h"

void cMissionGoalsView::setMission(int worldIndex, int mission)
{
    m_worldIndex = worldIndex;
    m_mission = mission;
}

void cMissionGoalsView::show()
{
    m_shown = true;
    m_result = 0;
}

void cMissionGoalsView::hide()
{
    m_shown = false;
}

void cMissionGoalsView::update(float /*dt*/)
{
    // The back key closes the view; otherwise there is nothing to choose yet, and the mission is
    // confirmed as soon as the view runs.
    if (isBackPressed())
    {
        clearBackPressed();
        m_result = 2;
        return;
    }
    m_result = 1;
    Engine::debugLog("goals view: mission %d of world index %d confirmed", m_mission, m_worldIndex);
}
