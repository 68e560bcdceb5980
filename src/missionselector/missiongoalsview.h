// cMissionGoalsView: the panel shown before a mission starts. This least form shows nothing and
// confirms the mission at its first update (the back key closes it); the mission goals panels replace it in place.
#pragma once

class cMissionGoalsView
{
public:
    cMissionGoalsView() = default;
    virtual ~cMissionGoalsView() = default;
    cMissionGoalsView(const cMissionGoalsView&) = delete;
    cMissionGoalsView& operator=(const cMissionGoalsView&) = delete;

    // The world index and mission the view is about.
    void setMission(int worldIndex, int mission);
    void show();
    void hide();
    // One frame; 1 once the player confirmed the mission, 2 when the view was closed, else 0.
    void update(float dt);
    void draw() {}
    // The result of the last update.
    int getResult() const { return m_result; }

    bool isShown() const { return m_shown; }
    int getWorldIndex() const { return m_worldIndex; }
    int getMission() const { return m_mission; }

private:
    int m_worldIndex = 0;
    int m_mission = 0;
    bool m_shown = false;
    int m_result = 0;
};
