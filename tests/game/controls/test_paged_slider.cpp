// Paged sliders: the grid layout page after page, hidden items and a damaged scheme; the paging
// by drag (threshold turn, snap back, limits, whole-page steps while held), tap and wheel, driven
// through the input device; and the page dots.
#include "controlstestkit.h"

#include "controls/pagedslider.h"
#include "controls/pagemarker.h"
#include "controls/slidepage.h"

#include <memory>
#include <vector>

namespace
{
    using namespace controlstest;

    // Frame 0 of the dot is red, frame 1 green (the quadrants of "quad.raw"), 10 x 10.
    const char* const kMarker = "<page_marker position_y=\"550\" delta=\"20\"><marker texture=\"quad.raw\" rect=\"0 0 2 2\" "
                                "sprite_size=\"10 10\" frames=\"2\"/></page_marker>";

    // Drives a slider without a manager: each step feeds the input device and the pointers by
    // hand, then updates the slider, so a test can count updates exactly.
    class PagedSliderTest : public ControlsTest
    {
    protected:
        void SetUp() override
        {
            ControlsTest::SetUp();
            startGui();
        }

        void TearDown() override
        {
            // The slider holds plain pointers to the items, so it goes before them, and both go
            // before the base class ends its own set-up.
            m_slider.reset();
            m_items.clear();
            ControlsTest::TearDown();
        }

        // A slider of `count` items loaded from the keys.
        cSlider& make(int count, const std::string& keys)
        {
            for (int i = 0; i < count; ++i)
                m_items.push_back(std::make_unique<cCountingWidget>(i + 1));
            m_slider = std::make_unique<cSlider>(nullptr);
            // The items are added before the load, so the page count is already right when make
            // returns. Tests that check positions call arrange themselves.
            for (auto& item : m_items)
                m_slider->addItem(item.get());
            m_slider->load(node("<slider " + keys + ">" + kMarker + "</slider>"));
            return *m_slider;
        }

        // One frame of the owner: input, pointers, the slider's update. What it returned.
        bool step(float dt = 1.0f / 60.0f)
        {
            // The order matters: events are pumped into the device, the device is updated, the
            // pointers take its state, and only then does the slider look at them. Updating the
            // slider earlier would make it react one step late.
            pump();
            m_input->update();
            updatePointers();
            return m_slider->update(dt);
        }

        // Press at x, a frame; a held frame (the drag starts); the pointer moved by dx; a frame;
        // the release; a frame.
        void dragBy(int x, int dx)
        {
            press(x, 300);
            step();
            // The second step is needed because the first only sees the press. The drag starts in
            // a frame where the button is held, and a move before that would not be measured from
            // x.
            step();
            move(x + dx, 300);
            step();
            // Releasing at the point of the last move adds no distance, so the slider judges
            // exactly dx.
            release(x + dx, 300);
            step();
        }

        // Valid only after make, as there is no slider before it.
        cSlidePage& page() { return *m_slider->getSlidePage(); }

        std::vector<std::unique_ptr<cCountingWidget>> m_items;
        // Declared after the items, so it would also be destroyed before them if TearDown did not
        // run.
        std::unique_ptr<cSlider> m_slider;
    };

    // Two columns by two rows with the first cell at (100, 100) and cells 100 apart, so four items
    // fill a page. Item index 4 opens the second page at 800 + 100 = 900.
    const char* const kGrid = "page_width=\"800\" icons_scheme=\"2,2\" icons_padding=\"100,100\" icons_delta=\"100,100\"";

    TEST_F(PagedSliderTest, VisibleItemsFillTheCellsPageAfterPage)
    {
        cSlider& slider = make(6, kGrid);
        EXPECT_EQ(page().getPageCount(), 2) << "six items of four per page";
        // Hiding index 2 closes the gap: index 3 takes the third cell (100, 200), index 4 the
        // fourth, and index 5 moves to the first cell of page two. The hidden item keeps its
        // untouched (0, 0). Five visible items still need two pages.
        m_items[2]->setVisible(false);
        slider.arrange();
        const Engine::cVector2 expected[] = {{100, 100}, {200, 100}, {0, 0}, {100, 200}, {200, 200}, {900, 100}};
        for (size_t i = 0; i < m_items.size(); ++i)
            EXPECT_POINT(m_items[i]->getPosition(), expected[i]) << "item " << i;
        EXPECT_EQ(page().getPageCount(), 2);
        EXPECT_EQ(slider.getMarker()->m_pageCount, 2);

        // Every item hidden: no pages, and the current page stays a page, not -1.
        slider.setPage(1);
        for (auto& item : m_items)
            item->setVisible(false);
        slider.arrange();
        EXPECT_EQ(page().getPageCount(), 0);
        EXPECT_EQ(slider.getCurrentPage(), 0);
        EXPECT_EQ(slider.getMarker()->m_currentPage, 0);
    }

    TEST_F(PagedSliderTest, ASchemeOfZeroCountsAsOneCell)
    {
        cSlider& slider = make(3, "page_width=\"800\" icons_scheme=\"0,0\"");
        EXPECT_EQ(slider.getColumns(), 1);
        EXPECT_EQ(slider.getRows(), 1);
        EXPECT_EQ(page().getPageCount(), 3);
        slider.arrange();
        // With one cell per page the third item stands on the third page: 2 * 800 + 100 = 1700.
        // The keys give no padding, so the 100 is the slider's default.
        EXPECT_POINT(m_items[2]->getPosition(), Engine::cVector2(1700, 100));
    }

    TEST_F(PagedSliderTest, AReleasePastTheThresholdTurnsThePageAtConstantSpeed)
    {
        cSlider& slider = make(5, kGrid);
        // Five items make two pages, so there is a next page to turn to. The release update
        // already takes the first step of the turn: -120 - 50 = -170.
        dragBy(500, -120);
        EXPECT_EQ(page().getDirection(), cSlidePage::kTurnToNext);
        EXPECT_FLOAT_EQ(page().getOffset(), -170.0f) << "50 per update at 3000 per second";
        int updates = 0;
        // The bound of 100 keeps a turn that never ends from hanging the test; the count below
        // would then fail.
        while (slider.getCurrentPage() == 0 && updates < 100)
        {
            const bool moving = step();
            ++updates;
            if (slider.getCurrentPage() == 0)
            {
                EXPECT_TRUE(moving) << "while the strip is off its place";
            }
        }
        // Twelve steps reach only -770, short of the page width. The thirteenth passes -800, and
        // the offset becomes exactly 0 on the new page, with the extra 20 dropped.
        EXPECT_EQ(updates, 13) << "-170 to -820 in 13 steps of 50";
        EXPECT_EQ(page().getOffset(), 0.0f);
        EXPECT_FALSE(step()) << "at rest";
        // The items carry the strip's scroll in their origins: one page to the left.
        EXPECT_FLOAT_EQ(m_items[4]->getOffset().x, -800.0f);
        EXPECT_EQ(slider.getMarker()->m_currentPage, 1);
    }

    TEST_F(PagedSliderTest, AShortReleaseSnapsBack)
    {
        cSlider& slider = make(5, kGrid);
        // A drag of 80 stays under the turning threshold, which these tests place between 80 and
        // 120. The release update moves the strip back by 50, to -30.
        dragBy(500, -80);
        EXPECT_EQ(page().getDirection(), cSlidePage::kNoTurn);
        EXPECT_FLOAT_EQ(page().getOffset(), -30.0f);
        // A full step of 50 from -30 would overshoot to 20, so the strip has to stop at 0.
        step();
        EXPECT_EQ(page().getOffset(), 0.0f);
        EXPECT_EQ(slider.getCurrentPage(), 0);
        EXPECT_FALSE(page().getTapPosition(nullptr));
    }

    TEST_F(PagedSliderTest, AHeldPressReleasedInPlaceIsATapAndAQuickOneIsNot)
    {
        make(5, kGrid);
        press(300, 250);
        step();
        // This second step makes the press a held one, which a tap requires. The quick press
        // further down skips it and gives no tap.
        step();
        release(300, 250);
        step();
        Engine::cVector2 where;
        // The position is optional: passing null, as below, only asks whether there was a tap.
        EXPECT_TRUE(page().getTapPosition(&where));
        EXPECT_POINT(where, Engine::cVector2(300, 250));
        step();
        EXPECT_FALSE(page().getTapPosition(nullptr)) << "a tap lasts one update";

        press(300, 250);
        step();
        release(300, 250);
        step();
        EXPECT_FALSE(page().getTapPosition(nullptr)) << "never held";
    }

    TEST_F(PagedSliderTest, DragsStopAtTheEndsAndTurnWholePagesWhileHeld)
    {
        // Twelve items make three pages, so the middle page has a neighbour on each side for the
        // second half of the test.
        cSlider& slider = make(12, kGrid);
        press(100, 300);
        step();
        step();
        // The pointer travels 900, but the strip follows for only 800.
        move(1000, 300);
        step();
        EXPECT_EQ(page().getOffset(), 800.0f) << "the first page lets the strip go one page right at most";
        release(1000, 300);
        step();
        // At 50 per update the way back from 800 takes about 16 updates, so 40 is a generous
        // bound.
        for (int i = 0; i < 40 && page().getOffset() != 0.0f; ++i)
            step();
        EXPECT_EQ(slider.getCurrentPage(), 0);

        slider.setPage(1);
        press(900, 300);
        step();
        step();
        // The drag is 50 - 900 = -850. One whole page of 800 is turned during the hold, and the
        // remaining -50 becomes the offset on page 2.
        move(50, 300);
        step();
        EXPECT_EQ(slider.getCurrentPage(), 2) << "a drag past a whole page turns it while held";
        EXPECT_FLOAT_EQ(page().getOffset(), -50.0f);
        // The pointer does not move in this step, yet update returns true because the press is
        // still down.
        EXPECT_TRUE(step()) << "held";
        release(50, 300);
        step();
    }

    TEST_F(PagedSliderTest, TheWheelTurnsAnimatedInModeTwoAndAtOnceInModeOne)
    {
        cSlider& slider = make(12, kGrid);
        push(inputtest::wheelEvent(1));
        step();
        EXPECT_FLOAT_EQ(page().getOffset(), -100.0f) << "kicked to -50, then the first step of the turn";
        EXPECT_TRUE(page().isAnimating());
        // This second wheel event arrives while the turn is running. There are three pages, so if
        // it were queued or obeyed the slider would go on to page 2.
        push(inputtest::wheelEvent(1));
        for (int i = 0; i < 40 && slider.getCurrentPage() == 0; ++i)
            step();
        EXPECT_EQ(slider.getCurrentPage(), 1);
        // One more step after the turn gives a delayed wheel event the chance to show itself.
        step();
        EXPECT_EQ(slider.getCurrentPage(), 1) << "the wheel step during the turn was ignored";
        EXPECT_FALSE(page().isAnimating());

        page().setMode(cSlidePage::kWheelTurnsAtOnce);
        slider.setPage(2);
        push(inputtest::wheelEvent(1));
        step();
        // In this mode the same wheel event takes the slider from page 2 down to page 1, while the
        // animated turn above went from 0 up to 1.
        EXPECT_EQ(slider.getCurrentPage(), 1);
        EXPECT_EQ(page().getOffset(), 0.0f);
    }

    TEST_F(PagedSliderTest, TheDotsAreCentredOnceAndShowTheCurrentPage)
    {
        cPageMarker marker(node(std::string("<slider>") + kMarker + "</slider>"));
        // The device's game is 800 wide here: centred as for no pages, half a delta right of the
        // middle.
        EXPECT_POINT(marker.getCenter(), Engine::cVector2(410, 550));
        // The count is set after construction, and the centre is not worked out again: the middle
        // one of three dots is still found from 410.
        marker.m_pageCount = 3;
        marker.m_currentPage = 1;
        marker.render();
        const uint32_t colours[] = {kGreen, kRed, kGreen};
        for (int i = 0; i < 3; ++i)
        {
            // The sampled points are 395, 415 and 435, one delta of 20 apart. The current page
            // shows frame 0, red, and the others frame 1, green.
            const float x = 395.0f + 20.0f * static_cast<float>(i);
            EXPECT_TRUE(near(at(x, 555.0f), colours[i])) << i << std::hex << " " << at(x, 555.0f);
        }

        // The middle dot of the previous render covers (415, 555), so without this clear the check
        // for no dot would read old pixels.
        m_renderer->clear(0, 0, 0, 1);
        marker.m_pageCount = 1;
        marker.render();
        EXPECT_TRUE(near(at(415, 555), kBlack)) << "one page shows no dot";

        cPageMarker bare(node("<slider/>"));
        // Four pages are more than the single page that hides the dots, so here only the absent
        // marker element can be the reason nothing is drawn.
        bare.m_pageCount = 4;
        bare.render();
        EXPECT_EQ(bare.getAnimation(), nullptr) << "no dots to draw, and nothing drawn";
    }

    TEST_F(PagedSliderTest, AMarkerThatGivesItsOwnPlaceKeepsIt)
    {
        // The marker's own position replaces both the centring across the screen and position_y: y
        // becomes 120, although the outer element says 550.
        cPageMarker marker(node("<slider><page_marker position_y=\"550\" delta=\"20\"><marker texture=\"quad.raw\" rect=\"0 0 2 2\" "
                                "frames=\"2\" position=\"300,120\"/></page_marker></slider>"));
        EXPECT_POINT(marker.getCenter(), Engine::cVector2(300, 120));
    }
}
