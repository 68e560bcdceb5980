// Lists: layout and slider range for the item count, scrolling to an item, the selection through
// clicks, removals and drags, the held arrow's repeat, the begin and end buttons, the selection
// mark and the clip box read back from the device, and lists built without a pitch or a slider.
#include "scrolltestkit.h"

#include "ui/guislider.h"
#include "ui/guiunion.h"
#include "uitestkit.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
    using namespace scrolltest;

    using ListTest = ListFixture<guiList>;

    // The box is 350 long and the pitch is 100, so 3.5 items fit. Five items leave 5 - 3.5 = 1.5
    // for the slider's maximum, which counts in items, and 1.5 * 100 = 150 for the flick length,
    // which counts in units.
    TEST_F(ListTest, FiveItemsOverflowTheBoxAndScrollToTheirEnd)
    {
        guiList* list = makeList(listXml());
        fill(list, 5);
        guiSlider* slider = list->getSlider();
        ASSERT_NE(slider, nullptr);
        EXPECT_TRUE(slider->isVisible());
        EXPECT_EQ(slider->getMin(), 0.0f);
        EXPECT_FLOAT_EQ(slider->getMax(), 1.5f);
        EXPECT_FLOAT_EQ(slider->getFlickLength(), 150.0f);
        // Item positions are relative to the box: item i starts at i * 100 - 1 while the scroll is
        // 0. The clip box is absolute, so its left edge of 50 has to be added to compare the two.
        EXPECT_POINT(list->getItem(0)->getPosition(), Engine::cVector2(-1, 0));
        EXPECT_POINT(list->getItem(3)->getPosition(), Engine::cVector2(299, 0));
        EXPECT_EQ(list->getClipRect(), Engine::cRect(50, 100, 400, 200));

        // Drawn clipped to the box: item 3 begins at 349 and is cut at 400.
        frame();
        EXPECT_TRUE(near(at(380, 145), kRed));
        EXPECT_TRUE(near(at(420, 145), kBlack));
        EXPECT_TRUE(near(at(610, 110), kBlue)) << "the controls show while the items overflow";

        // The last item takes the slider to its maximum of 1.5, which moves item 3 by 150 units,
        // from 299 to 149. The position is checked without a frame in between, so the call itself
        // must move the items.
        EXPECT_TRUE(list->scrollToItem(4));
        EXPECT_FLOAT_EQ(slider->getValue(), 1.5f);
        EXPECT_FLOAT_EQ(list->getItem(3)->getPosition().x, 149.0f);
        // Item 2 starts at 199 when the scroll is 0 and its 100-unit slot ends within the 350 of
        // the box, so scrolling to it goes all the way back to the start.
        EXPECT_TRUE(list->scrollToItem(2));
        EXPECT_EQ(slider->getValue(), 0.0f);

        clickAt(670, 180);
        EXPECT_FLOAT_EQ(slider->getValue(), 1.5f) << "the end button";
        frame();
        EXPECT_FLOAT_EQ(list->getScroll(), 1.5f);
        clickAt(610, 180);
        EXPECT_EQ(slider->getValue(), 0.0f) << "the begin button";
    }

    // The same sums as for the horizontal list with the axes swapped: 350 is now the height, so
    // the maximum is still 5 - 3.5 = 1.5, and the -1 of the item positions moves from x to y.
    TEST_F(ListTest, AVerticalListRunsItsItemsDown)
    {
        std::string xml = listXml("extents=\"100,350\" item_offset=\"100\"");
        // The 12 is the length of the attribute text being replaced. If the kit's layout stops
        // containing that text, find returns npos and replace throws, so the test cannot go on
        // with a horizontal list by mistake.
        xml.replace(xml.find("vertical=\"0\""), 12, "vertical=\"1\"");
        guiList* list = makeList(xml);
        fill(list, 5);
        EXPECT_FLOAT_EQ(list->getSlider()->getMax(), 1.5f);
        EXPECT_POINT(list->getItem(3)->getPosition(), Engine::cVector2(0, 299));
        EXPECT_EQ(list->getClipRect(), Engine::cRect(50, 100, 150, 450));
    }

    // Three items need 300 of the 350 units, so there is nothing to scroll. The slider object
    // still exists and its end button still answers a click, which is why the value has to be
    // checked after one.
    TEST_F(ListTest, ThreeItemsFitAndHideTheSliderWhoseControlsStillWork)
    {
        guiList* list = makeList(listXml());
        fill(list, 3);
        ASSERT_NE(list->getSlider(), nullptr);
        EXPECT_FALSE(list->getSlider()->isVisible());
        EXPECT_EQ(list->getSlider()->getValue(), 0.0f);
        frame();
        EXPECT_TRUE(near(at(610, 110), kBlack)) << "the arrows are not drawn";
        clickAt(670, 180);
        EXPECT_EQ(list->getSlider()->getValue(), 0.0f) << "the end of a fitting list is clamped to the start";
    }

    // A list scrolled to its end that shrinks until its items fit: the hidden slider keeps no
    // range and no flick length, so neither the selection, the wheel nor a drag scrolls the
    // rows off their places.
    TEST_F(ListTest, AListThatShrinksToFitHasNothingLeftToScroll)
    {
        guiList* list = makeList(listXml());
        fill(list, 5);
        ASSERT_TRUE(list->scrollToItem(4));
        // The last of five items is selected at full scroll. The two removals below leave three
        // items, so the scroll of 1.5 and the selected index 4 are both out of range unless the
        // list corrects them.
        list->setSelection(4);
        list->removeItem(list->getItem(0));
        list->removeItem(list->getItem(0));
        guiSlider* slider = list->getSlider();
        EXPECT_FALSE(slider->isVisible());
        EXPECT_EQ(slider->getMax(), 0.0f);
        EXPECT_EQ(slider->getFlickLength(), 0.0f);
        frame();
        ASSERT_EQ(list->getScroll(), 0.0f);

        list->scrollToSelected();
        frame();
        EXPECT_EQ(list->getScroll(), 0.0f) << "the last row selected";
        move(200, 250);
        // A notch toward the user steps a slider's value forward, so a range left over from the
        // five items would show up here as a scroll.
        push(inputtest::wheelEvent(-1));
        frame();
        EXPECT_EQ(list->getScroll(), 0.0f) << "the wheel over the hidden track";
        // The pointer is dragged 100 units to the left, the direction that scrolls forward. The
        // loop after the release lets any coasting finish, for at most 100 frames, so that a late
        // movement is caught too.
        press(300, 145);
        frame();
        move(200, 145);
        frame();
        release(200, 145);
        for (int i = 0; i < 100 && !slider->isIdle(); ++i)
            frame();
        EXPECT_EQ(list->getScroll(), 0.0f) << "a drag over the rows";
        EXPECT_POINT(list->getItem(0)->getPosition(), Engine::cVector2(-1, 0));
    }

    TEST_F(ListTest, WithoutAPitchOrASliderTheListNeverScrolls)
    {
        // Six items would overflow 350 units at a pitch of 100, but a pitch of 0 gives no range.
        // Scrolling to an item still returns true here because there is a slider, whereas the list
        // without one returns false.
        guiList* flat = makeList(listXml("extents=\"350,100\" item_offset=\"0\""));
        fill(flat, 6);
        EXPECT_FALSE(flat->getSlider()->isVisible());
        EXPECT_TRUE(flat->scrollToItem(5));
        EXPECT_EQ(flat->getSlider()->getValue(), 0.0f);
        frame();

        guiList* bare = makeList(listXml("extents=\"350,100\" item_offset=\"100\"", false));
        fill(bare, 6);
        EXPECT_EQ(bare->getSlider(), nullptr);
        EXPECT_FALSE(bare->scrollToItem(5));
        clickAt(610, 110);
        EXPECT_EQ(bare->getScroll(), 0.0f) << "the arrow has no slider to move";
        frame();
    }

    TEST_F(ListTest, RemovalsClampTheSelectionAndAClearedListStartsAfresh)
    {
        guiList* list = makeList(listXml());
        fill(list, 3);
        clickAt(middleOf(list, 2), 145);
        EXPECT_EQ(list->getSelection(), 2);

        // The test keeps ownership of this item because it is not added to the list. Removing it,
        // or a null pointer, must leave the three items alone; if the list deleted it, the
        // unique_ptr would delete it a second time.
        auto stranger = std::unique_ptr<guiObject>(item(99));
        list->removeItem(stranger.get());
        list->removeItem(nullptr);
        EXPECT_EQ(list->getItemCount(), 3u);

        list->removeItem(list->getItem(2));
        EXPECT_EQ(list->getSelection(), 1);
        // The selection is 1 with two items left. Removing the first leaves index 0 as the only
        // valid one, and removing that one too turns the selection into -1, the value for none.
        list->removeItem(list->getItem(0));
        EXPECT_EQ(list->getSelection(), 0) << "past the new end";
        list->removeItem(list->getItem(0));
        EXPECT_EQ(list->getSelection(), -1);

        fill(list, 4);
        // The list is cleared with its last item selected, so both the selection and the layout
        // have something to reset before the next item is added.
        list->setSelection(3);
        list->clear();
        EXPECT_EQ(list->getSelection(), -1);
        EXPECT_EQ(list->getItem(0), nullptr);
        list->addItem(item(40));
        EXPECT_POINT(list->getItem(0)->getPosition(), Engine::cVector2(-1, 0)) << "the new item sits at its own base position";
        EXPECT_EQ(list->findItem(40), list->getItem(0));
        frame();
    }

    // Adding and inserting place only the new item and those after it: the layout must be the
    // one a whole placement gives, at any scroll position and wherever the item goes.
    TEST_F(ListTest, InsertedItemsTakeTheirIndexesPlaceAsAWholeLayoutWould)
    {
        guiList* list = makeList(listXml());
        fill(list, 5);
        ASSERT_TRUE(list->scrollToItem(4));
        frame();
        ASSERT_FLOAT_EQ(list->getScroll(), 1.5f);
        list->insertItem(0, item(20));
        list->insertItem(3, item(21));
        // An index past the end appends. From 10 to 14, the insertion at 0 gives 20, 10, 11, 12,
        // 13, 14, the one at 3 puts 21 before 12, and then 22 and 23 go to the end.
        list->insertItem(99, item(22));
        list->addItem(item(23));
        const std::vector<int> order{20, 10, 11, 21, 12, 13, 14, 22, 23};
        ASSERT_EQ(list->getItemCount(), order.size());
        std::vector<Engine::cVector2> positions, offsets;
        for (size_t i = 0; i < order.size(); ++i)
        {
            EXPECT_EQ(list->getItem(static_cast<int>(i))->getId(), order[i]) << i;
            positions.push_back(list->getItem(static_cast<int>(i))->getPosition());
            offsets.push_back(list->getItem(static_cast<int>(i))->getOffset());
        }
        EXPECT_FLOAT_EQ(positions[3].x, (3 - 1.5f) * 100.0f - 1.0f) << "an inserted item takes its index's place";
        EXPECT_FLOAT_EQ(list->getSlider()->getMax(), 9.0f - 3.5f) << "the slider's range counts every item";
        // This places every item again, so comparing with the positions and offsets recorded above
        // shows whether the step-by-step placement drifted from the full one.
        list->updateScroll();
        for (size_t i = 0; i < order.size(); ++i)
        {
            EXPECT_POINT(list->getItem(static_cast<int>(i))->getPosition(), positions[i]);
            EXPECT_POINT(list->getItem(static_cast<int>(i))->getOffset(), offsets[i]);
        }
        frame();
    }

    // Item 1 is selected first so that a wrong selection of item 0 by the drag would be visible as
    // a change.
    TEST_F(ListTest, AClickThatEndsADragOrCoastDoesNotSelect)
    {
        guiList* list = makeList(listXml());
        fill(list, 5);
        clickAt(middleOf(list, 1), 145);
        ASSERT_EQ(list->getSelection(), 1);

        // A drag of 40 units to the left over item 0, released while moving: the list scrolls
        // and coasts, and the completed click on the item does not select it.
        press(94, 145);
        frame();
        move(54, 145);
        frame();
        // 40 units at a pitch of 100 are 0.4 of an item. The content moves along with the pointer,
        // so the release is still over item 0 and completes a click there.
        EXPECT_NEAR(list->getSlider()->getValue(), 0.4f, 1e-5f);
        release(54, 145);
        frame();
        EXPECT_EQ(list->getSelection(), 1);
        // The coast must end before the tap below, since a press on a moving list is not taken as
        // a selection. The limit of 200 keeps a list that does not settle from hanging the test.
        for (int i = 0; i < 200 && !list->getSlider()->isIdle(); ++i)
            frame();
        EXPECT_EQ(list->getSelection(), 1);
        EXPECT_GT(list->getScroll(), 0.4f);

        // At rest a tap selects.
        frame();
        clickAt(middleOf(list, 2), 145);
        EXPECT_EQ(list->getSelection(), 2);
    }

    // The widget counts its own updates, which makes it visible whether the list passes them on.
    // Both the press at (500, 500) and the later point (450, 150) lie outside the box, which ends
    // at x = 400.
    TEST_F(ListTest, APressHeldOutsideTheBoxDoesNotReachTheItems)
    {
        guiList* list = makeList(listXml());
        auto* counted = new uitest::cCountingWidget(10);
        list->addItem(counted);
        frame();
        const int before = counted->updates;
        press(500, 500);
        frame();
        move(450, 150);
        frame();
        EXPECT_EQ(counted->updates, before) << "no updates while the pointer is held outside the box";
        release(450, 150);
        frame();
        // The pointer is still outside the box here, so it is the held button and not the
        // pointer's place that stops the updates. Once it is up, one frame gives exactly one
        // update.
        EXPECT_EQ(counted->updates, before + 1);
    }

    TEST_F(ListTest, AHeldArrowRepeatsAfterItsDelayUntilThePointerLeavesIt)
    {
        guiList* list = makeList(listXml());
        fill(list, 10);
        guiSlider* slider = list->getSlider();
        // 1/32 is exact in binary floating point, so the summed times have no rounding error and
        // the frame counts below can sit right beside the thresholds.
        const float dt = 1.0f / 32.0f;
        press(610, 110);
        frame(dt);
        EXPECT_EQ(slider->getValue(), 1.0f) << "one step at the press";
        // Held: nothing until more than 0.6 s, then a step every 0.1 s (4 frames of 1/32 s).
        int held = 0;
        // The argument is the total of frames since the press frame, not a number to add. 19
        // frames are 0.594 s and 20 are 0.625 s, on either side of the 0.6 s delay; 23 and 24 are
        // three and four frames after that step, 0.094 s and 0.125 s around the 0.1 s interval.
        auto holdUntil = [&](int frames) {
            while (held < frames)
            {
                frame(dt);
                ++held;
            }
        };
        holdUntil(19);
        EXPECT_EQ(slider->getValue(), 1.0f);
        holdUntil(20);
        EXPECT_EQ(slider->getValue(), 2.0f);
        holdUntil(23);
        EXPECT_EQ(slider->getValue(), 2.0f);
        holdUntil(24);
        EXPECT_EQ(slider->getValue(), 3.0f);
        EXPECT_EQ(list->getScroll(), 3.0f);

        // The button stays down while the pointer leaves the arrow. The 20 frames that follow last
        // 0.625 s, long enough for a repeat that was still running to show.
        move(700, 400);
        frame(dt);
        for (int i = 0; i < 20; ++i)
            frame(dt);
        EXPECT_EQ(slider->getValue(), 3.0f) << "leaving the arrow stops the repeat";
        release(700, 400);
        frame(dt);
    }

    // A set of list attributes and the colour expected at the middle of the selected item: green
    // where the mark covers the item, red where the item covers the mark.
    struct sMarkCase
    {
        const char* keys;
        uint32_t middle;
    };

    TEST_F(ListTest, TheSelectionMarkIsDrawnOverOrUnderTheSelectedItem)
    {
        const sMarkCase cases[] = {
            {"extents=\"350,100\" item_offset=\"100\" selection_image_before=\"0\"", kGreen},
            {"extents=\"350,100\" item_offset=\"100\" selection_image_before=\"1\"", kRed},
        };
        for (const sMarkCase& c : cases)
        {
            SCOPED_TRACE(c.keys);
            // The manager is emptied and the picture cleared to black for each case, so neither
            // the previous list nor its pixels can affect the colours read back.
            m_manager.clear();
            guiList* list = makeList(listXml(c.keys));
            fill(list, 3);
            list->setSelection(1);
            m_renderer->clear(0, 0, 0, 1);
            frame();
            EXPECT_TRUE(near(at(194, 145), c.middle)) << std::hex << at(194, 145);
            // Item 0 is not selected, so it must stay red in both cases; a mark drawn at the wrong
            // item would fail here.
            EXPECT_TRUE(near(at(94, 145), kRed));
        }
    }
}

namespace
{
    using namespace scrolltest;

    using ListInScreenTest = ListFixture<guiList>;

    // Here the screen creates the list from the layout instead of the fixture, and it is looked up
    // by its element name. The cast gives null if the child is missing or of another type, so it
    // is asserted before use. The range and clip box must match those of a list built directly.
    TEST_F(ListInScreenTest, AScreenBuildsAListFromItsListElement)
    {
        guiUnion screen(1);
        screen.load(node(listXml()));
        auto* list = dynamic_cast<guiList*>(screen.getChild("list"));
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->getSlider(), nullptr);
        fill(list, 5);
        EXPECT_FLOAT_EQ(list->getSlider()->getMax(), 1.5f);
        EXPECT_EQ(list->getClipRect(), Engine::cRect(50, 100, 400, 200));
    }
}
