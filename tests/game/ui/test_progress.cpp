// The cut fill, its constant-rate approach and the progress button driven frame by frame.
#include "guitestkit.h"

#include "gfx/gfxsprite.h"
#include "ui/guiprogressbutton.h"
#include "ui/progressbase.h"

namespace
{
    using namespace guitest;

    // Checks how a percentage becomes a cut fill and how that fill moves over time. The tests
    // parse a small XML bar, mark it shown, then set values directly or set a target and feed in
    // time steps by hand, so every expected number can be worked out. The last test drives the
    // same bar through a button inside a manager, where the button's visibility decides when a new
    // target reaches the bar. Results are read back through getters and, in places, from drawn
    // pixels.
    class ProgressTest : public GuiTest
    {
    protected:
        void SetUp() override
        {
            GuiTest::SetUp();
            startGui();
        }

        // A progress element: a green fill 200 wide over a blue frame, approach time "speed".
        Engine::iXML* bar(const char* speed = "1")
        {
            // The frame covers x 100 to 320 and the fill x 110 to 310, so one percent is two units
            // of width and x 105 shows frame whatever the value is. The pixel and width checks
            // below depend on these numbers.
            return node(std::string("<progress_control speed=\"") + speed + "\">" + box("frame", 100, 300, 220, 20, "FF0000FF") +
                        box("progress", 110, 300, 200, 20, "FF00FF00") + "</progress_control>");
        }
    };

    TEST_F(ProgressTest, ValueAboveFullIsStoredAsFullAndFullIsAlwaysApplied)
    {
        cProgressBase progress;
        progress.load(bar());
        EXPECT_FLOAT_EQ(progress.getFillWidth(), 0.0f) << "a loaded bar starts empty";
        progress.setValue(50.0f);
        EXPECT_FLOAT_EQ(progress.getFillWidth(), 0.0f) << "an unshown bar takes no value";
        progress.setShown(true);
        progress.setValue(150.0f);
        EXPECT_FLOAT_EQ(progress.getValue(), 100.0f);
        EXPECT_FLOAT_EQ(progress.getFillWidth(), 200.0f);

        progress.draw();
        EXPECT_TRUE(near(at(300, 310), kGreen));
        EXPECT_TRUE(near(at(105, 310), kBlue));
    }

    TEST_F(ProgressTest, ApproachMovesAtTheRateOfTheRoundedUpStartAndStopsExactly)
    {
        cAnimatedProgress progress;
        progress.load(bar());
        progress.setShown(true);
        progress.setTarget(37.2f, true);
        progress.setTarget(80.0f, false);
        // The rate comes from the start rounded up: 37.2 becomes 38, and 80 - 38 gives 42 per
        // second at speed 1. The movement itself still begins at 37.2, so one second ends at 79.2,
        // short of the target.
        EXPECT_FLOAT_EQ(progress.getVelocity(), 42.0f);
        progress.update(1.0f);
        EXPECT_NEAR(progress.getCurrent(), 79.2f, 1e-4f);
        // A step of 4.2 would reach 83.4; the value is cut to the target, which is why the checks
        // after it can compare exactly.
        progress.update(0.1f);
        EXPECT_EQ(progress.getCurrent(), 80.0f);
        EXPECT_EQ(progress.getVelocity(), 0.0f);
        EXPECT_FLOAT_EQ(progress.getFillWidth(), 160.0f);

        // Downward, overshooting in one long frame, still stops on the target.
        progress.setTarget(30.0f, false);
        EXPECT_LT(progress.getVelocity(), 0.0f);
        progress.update(5.0f);
        EXPECT_EQ(progress.getCurrent(), 30.0f);
        EXPECT_FLOAT_EQ(progress.getFillWidth(), 60.0f);
    }

    TEST_F(ProgressTest, ApproachesThatCouldNeverArriveSnapToTheTarget)
    {
        // Current 79.5 rounds up to the target 80: no rate is left, the value arrives at once.
        cAnimatedProgress rounded;
        rounded.load(bar());
        rounded.setShown(true);
        rounded.setTarget(79.5f, true);
        rounded.setTarget(80.0f, false);
        EXPECT_EQ(rounded.getCurrent(), 80.0f);
        EXPECT_FLOAT_EQ(rounded.getFillWidth(), 160.0f);

        // A zero or negative speed gives no usable approach time, so the target is taken inside
        // setTarget, with no update call.
        for (const char* speed : {"0", "-2"})
        {
            cAnimatedProgress progress;
            progress.load(bar(speed));
            progress.setShown(true);
            progress.setTarget(60.0f, false);
            EXPECT_EQ(progress.getCurrent(), 60.0f) << "speed " << speed;
            EXPECT_EQ(progress.getVelocity(), 0.0f) << "speed " << speed;
        }
    }

    TEST_F(ProgressTest, ButtonAnimatesEachChangeOnlyWhileVisible)
    {
        const std::string xml = "<b><button>" + box("out", 100, 100, 50, 20, "FF808080") +
                                "<progress_control speed=\"1\">" + box("progress", 110, 300, 200, 20, "FF00FF00") +
                                "</progress_control></button></b>";
        auto* button = new guiProgressButton(1, node(xml), "button", 20.0f, 20.0f);
        guiManager manager;
        manager.add(button);
        EXPECT_FLOAT_EQ(button->getProgress().getFillWidth(), 40.0f) << "the bar starts at the current value";
        EXPECT_TRUE(button->isFinished());

        // Writing the target only records a change; the button's own update hands it to the bar.
        button->m_target = 70.0f;
        button->setVisible(false);
        frame(manager, 0.5f);
        EXPECT_FLOAT_EQ(button->getProgress().getCurrent(), 20.0f) << "a hidden button keeps its change";
        EXPECT_FALSE(button->isFinished());

        button->setVisible(true);
        frame(manager, 0.5f);
        // Finished here means that the change was handed over, not that the bar has arrived: it is
        // at 45, halfway from 20 to 70 at 50 per second.
        EXPECT_TRUE(button->isFinished());
        EXPECT_FLOAT_EQ(button->getProgress().getCurrent(), 45.0f);
        frame(manager, 0.5f);
        EXPECT_FLOAT_EQ(button->getProgress().getCurrent(), 70.0f);
        // At 70 percent the fill is 140 wide and ends at x 250, so 230 is inside it and 260 is
        // past it. This bar has no frame, which leaves the background black there.
        EXPECT_TRUE(near(at(230, 310), kGreen));
        EXPECT_TRUE(near(at(260, 310), kBlack));

        // setValues jumps the bar to the target; the next update animates from the current value.
        button->setValues(10.0f, 50.0f);
        EXPECT_FLOAT_EQ(button->getProgress().getCurrent(), 50.0f);
        // The approach restarts from the current value 10, not from the 50 the bar was showing: 40
        // per second for a quarter of a second gives 20.
        frame(manager, 0.25f);
        EXPECT_FLOAT_EQ(button->getProgress().getCurrent(), 20.0f);
    }
}
