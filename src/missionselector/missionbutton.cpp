// The mission button: icon, medal, number, next-mission marker and the holiday extra-goal badge.
#include "missionselector/missionbutton.h"
#include "boundedconvert.h"

#include "common/appsettings.h"
#include "common/gamestate.h"
#include "common/shellaccess.h"
#include "common/worldtable.h"
#include "common/xmldocuments.h"
#include "controls/buttonfaces.h"
#include "controls/notification.h"
#include "effects/emitters/emitter.h"
#include "effects/emitters/explodingmanager.h"
#include "gfx/gfxanimation.h"
#include "gfx/gfxfont.h"
#include "gfx/gfxsprite.h"
#include "xml/xml.h"

#include <climits>
#include <string>

namespace
{
    // The achievement kind whose completion marks the holiday world's last extra goal.
    constexpr int kHolidayGoalAchievement = 44;

    // The caller owns the emitter. The result is null without an exploding manager, so each use of
    // the marker and the sparkles tests for it.
    std::unique_ptr<cEmitter> createOwnedEmitter(const char* name)
    {
        cExplodingManager* manager = getExplodingManager();
        return std::unique_ptr<cEmitter>(manager ? manager->createEmitter(name, nullptr, false) : nullptr);
    }
}

// The medals are borrowed and must outlive the button. The badge exists only with an
// additional-goal node, and no number is drawn until setNumber has made one.
cMissionButton::cMissionButton(int number, gfxAnimation2* medals, Engine::iXML* iconNode, Engine::iXML* /*iconsNode*/,
                               int state, Engine::iXML* additionalGoalNode)
    : guiObject(number), m_medals(medals), m_state(state)
{
    m_marker = createOwnedEmitter("next_mission_marker");
    m_sparkles = createOwnedEmitter("next_mission_marker_sparcles");
    if (additionalGoalNode)
        m_additionalGoal = std::make_unique<gfxAnimation2>(additionalGoalNode);
    m_icon = std::make_unique<gfxSprite>(iconNode, nullptr);
    if (iconNode)
    {
        // A kind compared only for equality; 0 without one.
        m_levelType = 0;
        wstringToUIntWithin(m_levelType, iconNode->getAttribute("level_type"), 0u, UINT_MAX);
    }
}

cMissionButton::~cMissionButton() = default;

// The index counts from 0 and the text from 1, so index 6 shows "7". Without a "mission_number"
// node the number and its delta stay as they were.
void cMissionButton::setNumber(int missionIndex, Engine::iXML* selectorNode)
{
    Engine::iXML* numberNode = nullptr;
    if (!selectorNode || !selectorNode->getChild("mission_number", numberNode) || !numberNode)
        return;
    m_numberDelta = readXmlPoint(numberNode, "delta");
    m_number = std::make_unique<gfxFont>(numberNode);
    m_number->setText(std::to_wstring(missionIndex + 1));
}

// The frames do not follow the states in order: states 2, 3 and 4 take frames 1, 2 and 3, but
// state 5 takes frame 0. A state outside 2 to 5 gives -1, and draw then skips the medal.
int cMissionButton::medalFrame(int state)
{
    switch (state)
    {
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    case 5: return 0;
    default: return -1;
    }
}

// Frame 1 stands for a goal reached and 0 for one still open. Indexes below the prize box count
// read their own bit in the game state; any other index falls through to the achievement's
// progress, reached at 100.
int cMissionButton::additionalGoalFrame(int missionIndex)
{
    cGameState* state = getGameState();
    cNotification* notification = getNotification();
    if (!state || !notification)
        return -1;
    if (static_cast<unsigned int>(getWorldNumber(state->getCurrentWorld())) != getAppSettings().holiday4World)
        return -1;
    if (missionIndex >= 0 && static_cast<unsigned int>(missionIndex) < getAppSettings().holiday4PrizeBoxCount)
    {
        // Each word holds 32 missions: index 37 is bit 5 of word 1. The check above keeps negative
        // indexes away from the division and the shift.
        const uint32_t word = *state->getPrizeBoxWord(missionIndex / 32);
        return (word >> (missionIndex % 32)) & 1u ? 1 : 0;
    }
    return notification->getAchievementProgress(kHolidayGoalAchievement) >= 100 ? 1 : 0;
}

// The badge is used without a test here, so the caller must have checked that it exists.
void cMissionButton::drawAdditionalGoal(int missionIndex)
{
    const int frame = additionalGoalFrame(missionIndex);
    if (frame < 0)
        return;
    m_additionalGoal->setFrame(frame);
    m_additionalGoal->render();
}

void cMissionButton::draw()
{
    const Engine::cVector2 at = m_position + m_offset;
    // The grid may move the button (setPosition) without a new origin: the icon follows here.
    m_icon->setPosition(at);
    m_icon->render();
    const int frame = medalFrame(m_state);
    if (frame >= 0 && m_medals)
    {
        // The animation may be shared with other buttons, so the frame is set right before each
        // drawing.
        m_medals->setFrame(frame);
        m_medals->renderAt(at.x, at.y);
    }
    // The next mission's glow and sparkles lie under its number, which stays readable.
    if (m_state == 1 && m_sparkles)
        m_sparkles->draw(-1);
    if (m_state == 1 && m_marker)
        m_marker->draw(-1);
    if (m_state != 0 && m_number)
    {
        m_number->renderAt(at + m_numberDelta);
        if (m_additionalGoal)
        {
            // The number shown, compared only with 0.
            int shown = 0;
            // The mission index is recovered from the text setNumber wrote: "7" gives 7, and the
            // badge is asked for index 6.
            wstringToIntWithin(shown, m_number->getText(), INT_MIN, INT_MAX);
            if (shown != 0)
                drawAdditionalGoal(shown - 1);
        }
    }
}

void cMissionButton::reset()
{
    m_pressed = false;
    m_mouseOver = false;
}

bool cMissionButton::isInside(const Engine::cVector2& point)
{
    return m_state != 0 && covers(point);
}

// The icon is moved to where draw would put it, tested, and put back. This gives the right answer
// even when setPosition was called and nothing has been drawn since.
bool cMissionButton::covers(const Engine::cVector2& point)
{
    const Engine::cVector2 before = m_icon->getPosition();
    m_icon->setPosition(m_position + m_offset);
    const bool inside = m_icon->isInsideScaled(point, 1.0f, 1.0f);
    m_icon->setPosition(before);
    return inside;
}

bool cMissionButton::setPressed(bool down)
{
    return buttonFaces::takeClick(m_mouseOver, m_pressed, down);
}

void cMissionButton::setMouseOver(bool over)
{
    m_mouseOver = over;
}

// The marker, the sparkles and the badge get their place only here; draw moves just the icon, the
// medal and the number. After setPosition they follow once the offset is set again.
void cMissionButton::setOffset(const Engine::cVector2& offset)
{
    m_offset = offset;
    const Engine::cVector2 at = offset + m_position;
    if (m_marker)
        m_marker->setTranslation(at);
    if (m_sparkles)
        m_sparkles->setTranslation(at);
    if (m_additionalGoal)
        m_additionalGoal->setPosition(at);
    m_icon->setPosition(at);
    if (m_medals)
        m_medals->setPosition(at);
}
