// Drag classification by direction: the decision distance (reached, just short, between it and
// twice it), a sector and its mirror, the lower half's sectors taken against the left, the
// movement reported after the decision, and the release resetting everything.
#include "uitestkit.h"

#include "ui/draganddropbase.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
    using namespace uitest;

    class DragDirectionTest : public UiTest
    {
    protected:
        void SetUp() override
        {
            UiTest::SetUp();
            startGui();
        }

        // One frame of the owner: input, pointers, the classifier's update.
        void step(cVerticalHorizontalDragAdnDropBase& drag)
        {
            pump();
            m_input->update();
            updatePointers();
            drag.update(1.0f / 60.0f);
        }

        // Presses at (100, 100), then moves the held pointer to the point; the state after.
        int dragTo(cVerticalHorizontalDragAdnDropBase& drag, int x, int y)
        {
            press(100, 100);
            step(drag);
            move(x, y);
            step(drag);
            const int state = drag.m_state;
            release(x, y);
            step(drag);
            return state;
        }
    };

    TEST_F(DragDirectionTest, MovementsAreClassifiedBySectorAndItsMirror)
    {
        struct sCase
        {
            const char* sector;
            int x, y;
            int state;
        };
        const sCase cases[] = {
            {"sector_start=\"60\" sector_end=\"120\"", 100, 120, 2},  // down
            {"sector_start=\"60\" sector_end=\"120\"", 100, 80, 2},   // up: the mirrored direction
            {"sector_start=\"60\" sector_end=\"120\"", 120, 100, 1},  // right
            {"sector_start=\"60\" sector_end=\"120\"", 105, 105, 0},  // not far enough yet
            {"sector_start=\"60\" sector_end=\"120\"", 100, 110, 2},  // exactly the distance decides
            {"sector_start=\"60\" sector_end=\"120\"", 115, 100, 1},  // between it and twice it
            {"sector_start=\"60\" sector_end=\"120\"", 100, 109, 0},  // just short of it
            {"sector_start=\"240\" sector_end=\"300\"", 100, 120, 2}, // the lower half's sector
            {"sector_start=\"240\" sector_end=\"300\"", 80, 100, 1},
            {"sector_start=\"0\" sector_end=\"30\"", 120, 100, 1},    // the bounds are strict
        };
        for (const sCase& c : cases)
        {
            cVerticalHorizontalDragAdnDropBase drag(node(std::string("<list distance_to_change_list_state=\"10\" ") + c.sector + "/>"));
            EXPECT_EQ(dragTo(drag, c.x, c.y), c.state) << c.sector << " to " << c.x << ", " << c.y;
            EXPECT_EQ(drag.m_state, 0) << "the release resets the decision";
            EXPECT_EQ(drag.m_point.x, 0.0f);
        }
    }

    // The default towers bar's recogniser, read from the content: a drag from a slot towards
    // the field lifts the tower unless it runs nearly level (a pane scroll).
    TEST_F(DragDirectionTest, TheDefaultTowersBarLiftsShallowDragsTowardsTheFieldAndScrollsLevelOnes)
    {
        const char* tests = std::getenv("QM_TEST_SOURCE_DIR");
        std::ifstream in(std::string(tests ? tests : ".") + "/../data/game/towers_bar_v1.xml", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string bar = text.str();
        const size_t at = bar.find("<vertical_horizontal_drag_and_drop_base");
        ASSERT_NE(at, std::string::npos) << bar;
        const std::string recogniser = bar.substr(at, bar.find("/>", at) + 2 - at);

        struct sCase
        {
            const char* name;
            int dx, dy;
            int state;
        };
        const sCase cases[] = {
            {"from the right slot to the field's middle, 32 degrees up", -36, -23, 2},
            {"25 degrees up to the right", 36, -17, 2},
            {"60 degrees up", 15, -26, 2},
            {"straight up", 0, -30, 2},
            {"level to the left", -30, -4, 1},
            {"level to the right", 30, 3, 1},
        };
        for (const sCase& c : cases)
        {
            cVerticalHorizontalDragAdnDropBase drag(node(recogniser));
            EXPECT_EQ(dragTo(drag, 100 + c.dx, 100 + c.dy), c.state) << c.name;
        }
    }

    TEST_F(DragDirectionTest, AfterTheDecisionEachFrameReportsItsMovement)
    {
        cVerticalHorizontalDragAdnDropBase drag(node("<list sector_start=\"60\" sector_end=\"120\" distance_to_change_list_state=\"10\"/>"));
        press(100, 100);
        step(drag);
        EXPECT_EQ(drag.m_point.y, 100.0f) << "the press point";
        move(100, 105);
        step(drag);
        EXPECT_EQ(drag.m_state, 0);
        EXPECT_EQ(drag.m_point.y, 100.0f) << "undecided: the press point stays";
        move(100, 120);
        step(drag);
        ASSERT_EQ(drag.m_state, 2);
        move(100, 130);
        step(drag);
        EXPECT_EQ(drag.m_delta.y, 30.0f) << "the first movement is measured from the press point";
        EXPECT_EQ(drag.m_delta.x, 0.0f);
        move(100, 135);
        step(drag);
        EXPECT_EQ(drag.m_delta.y, 5.0f);
        release(100, 135);
        step(drag);
        EXPECT_EQ(drag.m_state, 0);
        EXPECT_EQ(drag.m_point.y, 0.0f);
    }

    TEST(DragDirection, WithoutANodeEverythingIsZero)
    {
        cVerticalHorizontalDragAdnDropBase drag(nullptr);
        EXPECT_EQ(drag.m_distance, 0.0f);
        EXPECT_EQ(drag.m_sectorEnd, 0.0f);
        drag.classify(Engine::cVector2(5, 0));
        EXPECT_EQ(drag.m_state, 1) << "an empty sector holds no direction";
    }
}
