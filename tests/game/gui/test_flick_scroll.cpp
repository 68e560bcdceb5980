// Flick scrolling from pointer 0 pushed through SDL: the displacement while held, the coast and
// its decay, the idle result at presses, taps and releases, and the press area.
#include "scrolltestkit.h"

#include "gui/flickscroll.h"

#include <utility>

namespace
{
    using namespace scrolltest;

    using FlickScrollTest = ScrollTest;

    TEST_F(FlickScrollTest, AHeldDragGivesTheReversedMovementThenCoastsAndDecays)
    {
        cFlickScroll flick(1);
        EXPECT_TRUE(pressAt(flick, 100, 100, 0.02f)) << "a press starts tracking and may be a click";
        EXPECT_FALSE(moveTo(flick, 110, 100, 0.02f));
        EXPECT_FLOAT_EQ(flick.getAxisDelta(), -10.0f);
        EXPECT_FLOAT_EQ(flick.getSpeed(), 500.0f);
        EXPECT_EQ(flick.getDirection(), 1);
        EXPECT_FALSE(moveTo(flick, 120, 100, 0.02f));
        EXPECT_FLOAT_EQ(flick.getAxisDelta(), -10.0f);

        EXPECT_FALSE(releaseAt(flick, 120, 100, 0.02f)) << "a release after a drag of 20 coasts and is no click";
        EXPECT_FLOAT_EQ(flick.getAxisDelta(), -10.0f);
        EXPECT_FLOAT_EQ(flick.getSpeed(), 400.0f);
        EXPECT_FALSE(step(flick, 0.02f));
        EXPECT_FLOAT_EQ(flick.getAxisDelta(), -8.0f);
        EXPECT_FLOAT_EQ(flick.getSpeed(), 320.0f);
        // The coast ends once the speed is at or below 1; from then on the pointer is idle.
        int frames = 0;
        while (!step(flick, 0.02f))
            ASSERT_LT(++frames, 100);
        EXPECT_EQ(flick.getAxisDelta(), 0.0f);
        EXPECT_EQ(flick.getSpeed(), 0.0f);
        EXPECT_TRUE(step(flick, 0.02f));
    }

    TEST_F(FlickScrollTest, TheAxisPicksTheComponentAndPullingBackScrollsForward)
    {
        cFlickScroll flick(0);
        pressAt(flick, 100, 100, 0.02f);
        moveTo(flick, 130, 90, 0.02f);
        EXPECT_FLOAT_EQ(flick.getAxisDelta(), 10.0f);
        EXPECT_EQ(flick.getDirection(), 0);
        EXPECT_FLOAT_EQ(flick.getSpeed(), 500.0f);
        releaseAt(flick, 130, 90, 0.02f);
        EXPECT_FLOAT_EQ(flick.getAxisDelta(), 10.0f);
    }

    struct sReleaseCase
    {
        const char* name;
        float threshold;
        int travel;       // units moved in the last held frame
        bool restFirst;   // one held frame without movement before the release
        bool releaseIdle; // what the release frame answers
    };

    TEST_F(FlickScrollTest, TheReleaseCountsAsAClickForTapsAndRestedPresses)
    {
        const sReleaseCase cases[] = {
            {"a tap without movement, threshold 0", 0.0f, 0, false, true},
            {"a drag of 30 with the threshold 100 (10 units)", 100.0f, 30, false, false},
            {"a drag of 30 within the threshold 1000", 1000.0f, 30, false, true},
            {"a long drag that rested a frame", 100.0f, 30, true, true},
        };
        for (const sReleaseCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            setTapThreshold(c.threshold);
            cFlickScroll flick(1);
            pressAt(flick, 200, 200, 0.02f);
            moveTo(flick, 200 + c.travel, 200, 0.02f);
            if (c.restFirst)
                step(flick, 0.02f);
            EXPECT_EQ(releaseAt(flick, 200 + c.travel, 200, 0.02f), c.releaseIdle);
            // Let any coast run out before the next case.
            for (int i = 0; i < 100 && !step(flick, 0.02f); ++i)
            {
            }
        }
    }

    TEST_F(FlickScrollTest, TheDefaultContentKeepsATapOfAFewUnitsATap)
    {
        readAppSettingsFrom(node(qmtest::readFile(qmtest::sourcePath("../data/common/app_settings.xml"))));
        for (const auto& [travel, tap] : {std::pair{3, true}, std::pair{8, false}})
        {
            SCOPED_TRACE(travel);
            cFlickScroll flick(1);
            pressAt(flick, 200, 200, 0.02f);
            moveTo(flick, 200 + travel, 200, 0.02f);
            ASSERT_GT(flick.getSpeed(), 1.0f) << "the release coasts, so the threshold decides";
            EXPECT_EQ(releaseAt(flick, 200 + travel, 200, 0.02f), tap);
        }
    }

    TEST_F(FlickScrollTest, SpeedOfExactlyOneDoesNotCoastAndAFrameWithoutTimeKeepsTheSpeed)
    {
        cFlickScroll flick(1);
        pressAt(flick, 100, 100, 1.0f);
        moveTo(flick, 99, 100, 1.0f);
        EXPECT_FLOAT_EQ(flick.getSpeed(), 1.0f);
        EXPECT_TRUE(releaseAt(flick, 99, 100, 1.0f));
        EXPECT_EQ(flick.getAxisDelta(), 0.0f);

        pressAt(flick, 100, 100, 0.02f);
        moveTo(flick, 90, 100, 0.02f);
        ASSERT_FLOAT_EQ(flick.getSpeed(), 500.0f);
        moveTo(flick, 80, 100, 0.0f);
        EXPECT_FLOAT_EQ(flick.getAxisDelta(), 10.0f);
        EXPECT_FLOAT_EQ(flick.getSpeed(), 500.0f) << "a step without time keeps the previous speed";
        releaseAt(flick, 80, 100, 0.02f);
    }

    TEST_F(FlickScrollTest, APressOutsideTheAreaIsIgnoredUntilReleased)
    {
        cFlickScroll flick(1);
        flick.setOrigin(Engine::cVector2(200, 200));
        flick.setArea(Engine::cRect(0, 0, 100, 100));
        EXPECT_TRUE(flick.isInArea(Engine::cVector2(250, 250)));
        EXPECT_FALSE(flick.isInArea(Engine::cVector2(150, 250)));

        // A flick inside the area, left coasting.
        pressAt(flick, 280, 250, 0.02f);
        moveTo(flick, 260, 250, 0.02f);
        releaseAt(flick, 260, 250, 0.02f);
        ASSERT_GT(flick.getSpeed(), 1.0f);

        // A press outside: not followed, no displacement while held (the coast does not go on
        // being applied), and moving into the area does not start tracking.
        EXPECT_FALSE(pressAt(flick, 50, 50, 0.02f));
        EXPECT_FALSE(flick.isTracking());
        EXPECT_EQ(flick.getAxisDelta(), 0.0f);
        EXPECT_FALSE(moveTo(flick, 250, 250, 0.02f));
        EXPECT_FALSE(flick.isTracking());
        EXPECT_EQ(flick.getAxisDelta(), 0.0f);
        releaseAt(flick, 250, 250, 0.02f);

        // Once released, a press inside starts tracking.
        for (int i = 0; i < 100 && !step(flick, 0.02f); ++i)
        {
        }
        EXPECT_TRUE(pressAt(flick, 250, 250, 0.02f));
        EXPECT_TRUE(flick.isTracking());
        releaseAt(flick, 250, 250, 0.02f);
    }
}
