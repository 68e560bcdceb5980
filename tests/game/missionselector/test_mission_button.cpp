// The mission button: taps only on open missions and only when released over the button, the
// medal frame of each state, the next-mission marker, the number and the holiday badge.
#include "selectiontestkit.h"

#include "common/gamestate.h"
#include "gfx/gfxanimation.h"
#include "gui/guimanager.h"
#include "missionselector/missionbutton.h"

namespace
{
    using namespace selectiontest;

    class MissionButtonTest : public SelectionTest
    {
    protected:
        void SetUp() override
        {
            SelectionTest::SetUp();
            startSelectionContent();
            startState();
            m_icon = node("<icon texture=\"mission_icon_open\" hotspot=\"48,48\" level_type=\"3\"/>");
            m_selectorNode = node("<mission_selector><mission_number font=\"fonts/regular_24.fnt\" texture=\"fonts/regular_24.png\" "
                                  "delta=\"-48,-20\"/></mission_selector>");
        }

        // A button of that state at (300, 300) in a manager.
        cMissionButton* addButton(guiManager& manager, int state, Engine::iXML* goal = nullptr)
        {
            auto* button = new cMissionButton(1, &m_medals, m_icon, nullptr, state, goal);
            button->setPosition(Engine::cVector2(300.0f, 300.0f));
            button->setOffset(Engine::cVector2(0.0f, 0.0f));
            manager.add(button);
            return button;
        }

        // Frames of the manager while the step's events come; the command it reported, if any.
        int pressAndRelease(guiManager& manager, int pressX, int releaseX)
        {
            int command = 0;
            auto step = [&] {
                command = manager.update(1.0f / 60.0f) ? 1 : command;
                manager.draw();
                m_renderer->flush();
            };
            press(pressX, 300);
            beginFrame();
            step();
            push(inputtest::motionEvent(releaseX, 300, releaseX - pressX, 0));
            beginFrame();
            step();
            release(releaseX, 300);
            beginFrame();
            step();
            return command;
        }

        gfxAnimation2 m_medals{nullptr};
        Engine::iXML* m_icon = nullptr;
        Engine::iXML* m_selectorNode = nullptr;
    };

    TEST_F(MissionButtonTest, OnlyAnOpenMissionReleasedOverTheButtonTaps)
    {
        guiManager manager;
        cMissionButton* locked = addButton(manager, 0);
        EXPECT_FALSE(locked->isInside(Engine::cVector2(300.0f, 300.0f)));
        EXPECT_EQ(pressAndRelease(manager, 300, 300), 0);
        manager.clear();

        cMissionButton* open = addButton(manager, 1);
        EXPECT_TRUE(open->isInside(Engine::cVector2(300.0f, 300.0f)));
        EXPECT_EQ(open->getLevelType(), 3u);
        EXPECT_EQ(pressAndRelease(manager, 300, 300), 1);
        // A press that slides off before the release is no tap.
        EXPECT_EQ(pressAndRelease(manager, 300, 600), 0);
    }

    TEST_F(MissionButtonTest, EachStateShowsItsMedalAndOnlyTheOpenMissionItsMarker)
    {
        const int frames[] = {-1, -1, 1, 2, 3, 0};
        for (int state = 0; state <= 5; ++state)
            EXPECT_EQ(cMissionButton::medalFrame(state), frames[state]) << state;
        guiManager manager;
        cMissionButton* open = addButton(manager, 1);
        // The default effects have both markers; the button owns them.
        EXPECT_NE(open->getMarker(), nullptr);
        EXPECT_NE(open->getSparkles(), nullptr);
        manager.draw();
        m_renderer->flush();
    }

    TEST_F(MissionButtonTest, TheNumberNeedsItsNodeAndTheBadgeOnlyShowsInTheHolidayWorld)
    {
        guiManager manager;
        Engine::iXML* goal = node("<additional_goal texture=\"icon_star_small\" frames=\"2\"/>");
        cMissionButton* plain = addButton(manager, 2, goal);
        plain->setNumber(0, node("<mission_selector/>"));
        EXPECT_FALSE(plain->hasNumber());
        cMissionButton* numbered = addButton(manager, 2, goal);
        numbered->setNumber(4, m_selectorNode);
        EXPECT_TRUE(numbered->hasNumber());
        // The layout gives the number's offset as an attribute.
        EXPECT_EQ(numbered->getNumberDelta().x, -48.0f);
        EXPECT_EQ(numbered->getNumberDelta().y, -20.0f);
        manager.draw();
        m_renderer->flush();
        // Without notices, or outside the holiday world, no badge.
        EXPECT_EQ(cMissionButton::additionalGoalFrame(4), -1);
        m_state->setCurrentWorld(0);
        ASSERT_NE(getAppSettings().holiday4World, 0u);
        EXPECT_EQ(cMissionButton::additionalGoalFrame(0), -1);
    }
}
