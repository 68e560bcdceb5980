// Slide controls: the bar's range for the item count, dragging the column and easing to a whole
// item, a press on the bar, the selection and its picture following the column, removals, the
// clipped column read back from the device, and items without height.
#include "scrolltestkit.h"

#include "controls/slidecontrols.h"
#include "ui/guislider.h"

#include <memory>
#include <string>

namespace
{
    using namespace scrolltest;

    // A 200 x 200 box at (100, 100) for items 40 high; the bar's track runs down from (310, 100)
    // with its knob at (300, 100); the selection picture is a green square 10 units into the
    // selected item.
    std::string slideXml(const char* itemHeight = "40")
    {
        // The bar's min and max are both 0 here, so the range the tests read comes from the
        // control's own count of items.
        return std::string("<screen><slide extents=\"200,200\" item_height=\"") + itemHeight +
               "\" position=\"100,100\" speed=\"10\"><slider><button vertical=\"1\" position=\"210,0\" length=\"200\" min=\"0\" max=\"0\">" +
               box("out", 200, 0, 20, 20, "FFFFFFFF") +
               "</button><bg position=\"200,0\" rect=\"0,0,20,200\" color=\"FF404040\"/></slider>"
               "<selected_item position=\"0,10\" rect=\"0,0,20,20\" color=\"FF00FF00\"/></slide></screen>";
    }

    class SlideControlsTest : public ScrollTest
    {
    protected:
        // Builds the column from the "slide" child and runs one frame, so items and bar are laid
        // out before a test looks at them. Button ids start at 20, so item 2 reports command 22.
        cSlideControls* makeColumn(const std::string& xml, int items)
        {
            Engine::iXML* element = nullptr;
            // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
            // returns a value.
            EXPECT_TRUE(node(xml)->getChild("slide", element));
            auto* column = new cSlideControls(3, element);
            m_manager.add(column);
            for (int i = 0; i < items; ++i)
                column->addItem(new guiButton(20 + i, node("<i><button>" + box("out", 0, 0, 200, 40, "FFFF0000") + "</button></i>")));
            frame();
            return column;
        }

        // With the default step of 0.02 s and the layout's speed of 10, one frame eases the column
        // by 0.2 items.
        int frame(float dt = 0.02f) { return GuiTest::frame(m_manager, dt); }

        guiManager m_manager;
    };

    TEST_F(SlideControlsTest, TheBarShowsTheRangeOfTheItemsThatDoNotFit)
    {
        cSlideControls* column = makeColumn(slideXml(), 10);
        guiSlider* bar = column->getSlider();
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->getMin(), 0.0f);
        // Five items of 40 fill the box of 200, so of ten items 10 - 5 = 5 can be scrolled past.
        EXPECT_EQ(bar->getMax(), 5.0f);
        // A button that was never added: removing it, null, or an index just outside 0 to 9 must
        // leave the ten items alone.
        auto stranger = std::make_unique<guiButton>(99, nullptr);
        column->removeItem(stranger.get());
        column->removeItem(nullptr);
        column->removeItemAt(10);
        column->removeItemAt(-1);
        EXPECT_EQ(column->getItemCount(), 10u);
        // Moves the bar off 0 first, so that the 0 expected at the end proves a reset. Four items
        // take 160 of the 200 units and need no bar.
        bar->setValue(3.0f);
        while (column->getItemCount() > 4)
            column->removeItemAt(0);
        EXPECT_FALSE(bar->isVisible());
        EXPECT_EQ(bar->getValue(), 0.0f);
    }

    TEST_F(SlideControlsTest, ADraggedColumnFollowsThePointerThenEasesToAWholeItem)
    {
        cSlideControls* column = makeColumn(slideXml(), 10);
        press(150, 250);
        frame();
        EXPECT_TRUE(column->isDragging());
        move(150, 190);
        frame();
        EXPECT_FLOAT_EQ(column->getScroll(), 1.5f) << "60 units up over items of 40";
        EXPECT_FLOAT_EQ(column->getSlider()->getValue(), 1.5f);
        // Scrolling by 1.5 items of 40 gives -60, and the expected position lies one unit further,
        // at -61.
        EXPECT_FLOAT_EQ(column->getItem(0)->getPosition().y, -61.0f);

        release(150, 190);
        frame();
        EXPECT_FALSE(column->isDragging());
        // 1.5 is midway between two items and goes up to 2. Steps of 0.2 then give 1.7 and 1.9,
        // and the remaining 0.1 is less than a step.
        EXPECT_EQ(column->getTarget(), 2.0f);
        EXPECT_FLOAT_EQ(column->getScroll(), 1.7f) << "10 items a second for 0.02 s";
        frame();
        EXPECT_FLOAT_EQ(column->getScroll(), 1.9f);
        frame();
        EXPECT_FLOAT_EQ(column->getScroll(), 1.9f) << "within one step of the target it rests";
    }

    TEST_F(SlideControlsTest, APressOnTheBarMovesTheBarNotTheColumn)
    {
        cSlideControls* column = makeColumn(slideXml(), 10);
        press(310, 200);
        frame();
        EXPECT_FALSE(column->isDragging());
        EXPECT_FLOAT_EQ(column->getSlider()->getValue(), 2.5f) << "halfway down the track of 200";
        release(310, 200);
        frame();
        // The value is taken as it is, with no easing to a whole item in this frame.
        EXPECT_FLOAT_EQ(column->getScroll(), 2.5f) << "the column takes the bar's value";
    }

    TEST_F(SlideControlsTest, AClickSelectsAndThePictureFollowsTheColumnInsideTheClipBox)
    {
        cSlideControls* column = makeColumn(slideXml(), 10);
        // (199 - 100) / 40 is a little under 2.5, so the press falls on item 2.
        press(150, 199);
        frame();
        release(150, 199);
        frame();
        EXPECT_EQ(column->getSelected(), 2);
        EXPECT_EQ(column->getLastCommand(), 22);
        // Cleared after the click, so the pixels read below come from the next frame alone.
        m_renderer->clear(0, 0, 0, 1);
        frame();
        // Item 2 starts at 100 + 80 and its picture 10 lower, so the green square covers about y
        // 190 to 210.
        EXPECT_TRUE(near(at(110, 199), kGreen)) << std::hex << at(110, 199);
        EXPECT_TRUE(near(at(150, 290), kRed));
        EXPECT_TRUE(near(at(150, 310), kBlack)) << "the column is clipped to its box";

        column->getSlider()->setValue(1.0f);
        frame();
        EXPECT_EQ(column->getScroll(), 1.0f);
        m_renderer->clear(0, 0, 0, 1);
        frame();
        // One item of scroll lifts the picture by 40, from 199 to 159, and leaves plain red where
        // it was.
        EXPECT_TRUE(near(at(110, 159), kGreen));
        EXPECT_TRUE(near(at(110, 199), kRed));

        column->removeItemAt(9);
        // Takes out the selected item itself; eight remain, so index 2 is still valid and now
        // means the item that followed.
        column->removeItemAt(2);
        EXPECT_EQ(column->getSelected(), 2) << "the selection index stays while in range";
        while (column->getItemCount() > 2)
            column->removeItemAt(0);
        EXPECT_EQ(column->getSelected(), 1) << "removing the selected last item selects the new last one";
        column->clear();
        EXPECT_EQ(column->getSelected(), -1);
    }

    TEST_F(SlideControlsTest, ItemsWithoutHeightFitAndADragMovesNothing)
    {
        cSlideControls* column = makeColumn(slideXml("0"), 10);
        EXPECT_FALSE(column->getSlider()->isVisible());
        press(150, 250);
        frame();
        move(150, 150);
        frame();
        release(150, 150);
        frame();
        EXPECT_EQ(column->getScroll(), 0.0f);
        frame();
    }
}
