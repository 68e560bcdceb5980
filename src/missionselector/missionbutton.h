// cMissionButton: one mission of the mission selector's grid: its icon, the medal of the stars
// earned, its number, a particle marker on the next mission to play and, in the holiday world,
// the extra-goal badge. The grid's manager reports its command (the 1-based mission number) on
// a tap; a mission that is not open never takes the pointer.
#pragma once

#include "gui/guiobject.h"

#include <cstdint>
#include <memory>

class cEmitter;
class gfxAnimation2;
class gfxFont;
class gfxSprite;

namespace Engine
{
    class iXML;
}

class cMissionButton : public guiObject
{
public:
    // The medals are shared (not owned); the icon is built from the icon node itself, the badge
    // from the additional-goal node when there is one. The icons node is the selector's "icons".
    cMissionButton(int number, gfxAnimation2* medals, Engine::iXML* iconNode, Engine::iXML* iconsNode, int state,
                   Engine::iXML* additionalGoalNode);
    ~cMissionButton() override;

    // The number text (mission index + 1) from the selector node's "mission_number", when it
    // has one.
    void setNumber(int missionIndex, Engine::iXML* selectorNode);
    unsigned int getLevelType() const { return m_levelType; }
    int getState() const { return m_state; }

    void draw() override;
    void reset() override;
    bool isInside(const Engine::cVector2& point) override;
    // Whether the icon covers the point, whatever the state (a locked mission is tapped too).
    bool covers(const Engine::cVector2& point);
    bool setPressed(bool down) override;
    void setMouseOver(bool over) override;
    void setOffset(const Engine::cVector2& offset) override;
    const Engine::cVector2& getPosition() override { return m_position; }
    void setPosition(const Engine::cVector2& position) override { m_position = position; }
    void reload() override {}

    // The medal frame a state shows, or -1 for none (states 0 and 1).
    static int medalFrame(int state);
    // Whether the number and the badge would be drawn: a number exists and the state is open.
    bool hasNumber() const { return m_number != nullptr; }
    // Where the number is drawn from the button's position.
    const Engine::cVector2& getNumberDelta() const { return m_numberDelta; }
    // The medals the button draws (its mission's own, or the selector's shared ones).
    gfxAnimation2* getMedals() const { return m_medals; }
    cEmitter* getMarker() const { return m_marker.get(); }
    cEmitter* getSparkles() const { return m_sparkles.get(); }
    // The badge frame for a mission index, or -1 when the badge is not drawn (no game state, no
    // notices, or not the holiday world).
    static int additionalGoalFrame(int missionIndex);

private:
    void drawAdditionalGoal(int missionIndex);

    gfxAnimation2* m_medals = nullptr;
    std::unique_ptr<gfxSprite> m_icon;
    int m_state = 0;
    Engine::cVector2 m_position;
    std::unique_ptr<gfxFont> m_number;
    Engine::cVector2 m_numberDelta;
    std::unique_ptr<cEmitter> m_marker;
    std::unique_ptr<cEmitter> m_sparkles;
    std::unique_ptr<gfxAnimation2> m_additionalGoal;
    unsigned int m_levelType = 0;
    bool m_pressed = false;
};
