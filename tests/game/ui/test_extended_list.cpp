// The advanced list as a plain list, and the extended list: the drag-or-scroll decision from the
// pointer's distance and direction (mirrored sectors included), the controls advanced once a
// frame while undecided, and the nearest-item and drop answers.
#include "scrolltestkit.h"

#include "ui/guilistadv.h"
#include "ui/guislider.h"

#include <string>

namespace
{
    using namespace scrolltest;

    using ListAdvTest = ListFixture<guiListAdv>;
    using ExtendedListTest = ListFixture<guiExtendedList>;

    // The tests feed pointer events and frames to a list and read back its gesture state, scroll
    // and slider. A gesture is a press, one or more moves and a release, each followed by a frame
    // so that the list can take it in before the state is checked. The keys built here give every
    // extended list the same box and item spacing, while the sector and the two distances vary by
    // argument. The last test needs no gesture and asks for the nearest item and the drop index
    // directly.
    std::string extendedKeys(float sectorStart, float sectorEnd, float decide = 10.0f, float drop = 50.0f)
    {
        // The box is 350 x 100 from the origin 50, 100, so it covers x 50 to 400 and y 100 to 200.
        return "extents=\"350,100\" item_offset=\"100\" sector_start=\"" + std::to_string(sectorStart) + "\" sector_end=\"" + std::to_string(sectorEnd) +
               "\" distance_to_change_list_state=\"" + std::to_string(decide) + "\" distance_to_drop=\"" + std::to_string(drop) + "\"";
    }

    TEST_F(ListAdvTest, TheAdvancedListBehavesAsAList)
    {
        guiListAdv* list = makeList(listXml());
        fill(list, 5);
        EXPECT_TRUE(list->getSlider()->isVisible());
        // Scroll is counted in items, not units, so the end can fall in the middle of an item.
        EXPECT_FLOAT_EQ(list->getSlider()->getMax(), 1.5f);
        EXPECT_FLOAT_EQ(list->getItem(3)->getPosition().x, 299.0f);
        clickAt(middleOf(list, 2), 145);
        EXPECT_EQ(list->getSelection(), 2);
        // Item 4 cannot become the first visible one: the scroll stops at the slider's maximum of
        // 1.5, and the call still returns true.
        EXPECT_TRUE(list->scrollToItem(4));
        EXPECT_FLOAT_EQ(list->getScroll(), 1.5f);
    }

    // The sector is in degrees, and dx and dy count from the press point with y growing downwards,
    // so a dy of -20 is up. The state is the one expected after the first move.
    struct sGestureCase
    {
        const char* name;
        float sectorStart, sectorEnd;
        int dx, dy;
        int pressY; // where the press begins (145 is inside the box, 300 below it)
        int state;
    };

    TEST_F(ExtendedListTest, TheMovementFromThePressDecidesBetweenCarryingAndScrolling)
    {
        // The deciding distance is 10 units, so 9 leaves the gesture open and 20 settles it.
        // Vertical moves lie in the sector or its mirror, sideways moves in neither.
        const sGestureCase cases[] = {
            {"9 units keep the gesture undecided", 60, 120, 9, 0, 145, guiExtendedList::kUndecided},
            {"up in the sector over the selected item carries it", 60, 120, 0, -20, 145, guiExtendedList::kDraggingItem},
            {"down is the mirrored direction", 60, 120, 0, 20, 145, guiExtendedList::kDraggingItem},
            {"sideways scrolls", 60, 120, 20, 0, 145, guiExtendedList::kScrolling},
            {"sideways the other way scrolls", 60, 120, -20, 0, 145, guiExtendedList::kScrolling},
            {"the sector 240..300 is the same pair of directions", 240, 300, 0, -20, 145, guiExtendedList::kDraggingItem},
            {"and scrolls sideways", 240, 300, 20, 0, 145, guiExtendedList::kScrolling},
            {"a press below the box moving sideways stays undecided", 60, 120, 20, 0, 300, guiExtendedList::kUndecided},
        };
        for (const sGestureCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            // Clearing first keeps the list of the previous case from sharing the manager with the
            // new one.
            m_manager.clear();
            guiExtendedList* list = makeList(listXml(extendedKeys(c.sectorStart, c.sectorEnd)));
            fill(list, 5);
            list->setSelection(1);
            const int x = middleOf(list, 1);
            press(x, c.pressY);
            frame();
            // A press alone decides nothing, whatever lies under it.
            EXPECT_EQ(list->getState(), guiExtendedList::kUndecided);
            move(x + c.dx, c.pressY + c.dy);
            frame();
            EXPECT_EQ(list->getState(), c.state);
            // Once decided, a further pull to the left scrolls only a scrolling gesture. (An
            // undecided press inside the box would decide on this move, so it is left out.)
            const bool decidedOrOutside = c.state != guiExtendedList::kUndecided || c.pressY != 145;
            const float scrollBefore = list->getScroll();
            if (decidedOrOutside)
            {
                // Pulling the pointer left raises the scroll. The comparison starts from the value
                // after the deciding frame, so only this second move counts.
                move(x + c.dx - 30, c.pressY + c.dy);
                frame();
                if (c.state == guiExtendedList::kScrolling)
                    EXPECT_GT(list->getScroll(), scrollBefore) << "the flick scroll follows the pointer";
                else
                    EXPECT_EQ(list->getScroll(), scrollBefore) << "no scrolling while an item is carried or nothing was decided";
                EXPECT_EQ(list->getState(), c.state);
            }
            // In the 9-unit case the second move was skipped, so the release itself jumps 30
            // units, from x + 9 to x - 21. That is beyond the deciding distance, yet the state
            // must still end undecided.
            release(x + c.dx - 30, c.pressY + c.dy);
            frame();
            EXPECT_EQ(list->getState(), guiExtendedList::kUndecided) << "the release ends the gesture";
        }
    }

    TEST_F(ExtendedListTest, AHeldArrowRepeatsAtTheSamePaceAsInAPlainList)
    {
        guiExtendedList* list = makeList(listXml(extendedKeys(60, 120)));
        fill(list, 10);
        guiSlider* slider = list->getSlider();
        // 1/32 is exact in binary, so the added frame times carry no rounding error into the
        // timer.
        const float dt = 1.0f / 32.0f;
        press(610, 110);
        frame(dt);
        EXPECT_EQ(slider->getValue(), 1.0f);
        // The press frame makes the first step. Nineteen more frames are 0.59375 s and must not
        // repeat it; the twentieth reaches 0.625 s and does. A timer advanced twice a frame would
        // fire after about half as many.
        for (int held = 1; held <= 19; ++held)
            frame(dt);
        EXPECT_EQ(list->getState(), guiExtendedList::kUndecided);
        EXPECT_EQ(slider->getValue(), 1.0f) << "the arrow's timer advanced once a frame";
        frame(dt);
        EXPECT_EQ(slider->getValue(), 2.0f);
        release(610, 110);
        frame(dt);
    }

    TEST_F(ExtendedListTest, TheNearestItemAndTheDropIndex)
    {
        guiExtendedList* list = makeList(listXml(extendedKeys(60, 120, 10, 50)));
        const Engine::cVector2 size(90, 90);
        // An empty list has no nearest item, and both queries answer -1.
        EXPECT_EQ(list->findNearestItem(Engine::cVector2(100, 100), size), -1);
        EXPECT_EQ(list->findDropIndex(Engine::cVector2(100, 100), size), -1);
        fill(list, 3);
        // Item centres: origin (50, 100) + position (i x 100 - 1, 0) + 45.
        EXPECT_EQ(list->findNearestItem(Engine::cVector2(190, 145), size), 1);
        // The centres are 94, 194 and 294 at y 145, so x = 144 is exactly 50 from items 0 and 1.
        EXPECT_EQ(list->findNearestItem(Engine::cVector2(144, 145), size), 0) << "a tie keeps the lower index";
        EXPECT_EQ(list->findDropIndex(Engine::cVector2(94, 195), size), -1) << "50 units is not closer than 50";
        // The distance is 49.9 here, just under the limit of 50.
        EXPECT_EQ(list->findDropIndex(Engine::cVector2(94, 194.9f), size), 0);
        EXPECT_TRUE(list->isInside(Engine::cVector2(60, 150)));
        EXPECT_FALSE(list->isInside(Engine::cVector2(60, 250)));
    }
}
