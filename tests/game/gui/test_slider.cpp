// The slider: the value from the pointer on the track and after slipping off the knob, clamping
// and the progress bar, the flick displacement, the wheel box against the platform's cursor, and
// sliders built without a track or with an empty range.
#include "scrolltestkit.h"

#include "gfx/gfxsprite.h"
#include "gui/flickscroll.h"
#include "ui/guislider.h"
#include "ui/progressbar.h"

#include <memory>

namespace
{
    using namespace scrolltest;

    // A horizontal slider: track from (100, 300), 200 long, values 0 to 10, a 20 x 20 knob
    // and a progress bar.
    std::string sliderXml(const std::string& buttonKeys = "position=\"100,300\" length=\"200\" min=\"0\" max=\"10\"")
    {
        return "<list><slider><button " + buttonKeys + ">" + box("out", 100, 300, 20, 20, "FFFF0000") +
               "</button><progress><image tag=\"progress\" rect=\"0,0,200,10\" position=\"100,330\" color=\"FF00FF00\"/></progress>"
               "</slider></list>";
    }

    class SliderTest : public ScrollTest
    {
    protected:
        guiSlider* addSlider(const std::string& xml)
        {
            auto* slider = new guiSlider(7, node(xml), "slider");
            m_manager.add(slider);
            return slider;
        }

        int frame(float dt = 1.0f / 60.0f) { return GuiTest::frame(m_manager, dt); }

        // One wheel notch (positive: away from the user) with the cursor at a client point.
        void wheelAt(int x, int y, int notches)
        {
            m_cursor.m_cursorX = x;
            m_cursor.m_cursorY = y;
            push(inputtest::wheelEvent(notches));
            frame();
        }

        guiManager m_manager;
    };

    TEST_F(SliderTest, ThePointerSetsTheValueAlongTheTrackAndTheHeldKnobFollowsItOffTheTrack)
    {
        guiSlider* slider = addSlider(sliderXml());
        ASSERT_NE(slider->getTrackRect(), nullptr);
        EXPECT_EQ(*slider->getTrackRect(), Engine::cRect(100, 280, 300, 320));

        press(150, 300);
        frame();
        EXPECT_FLOAT_EQ(slider->getValue(), 2.5f);
        ASSERT_TRUE(slider->isPressed());
        // Off the track and the knob, the held slider keeps following: the frame after it was
        // un-hovered it asks the pointer itself.
        move(350, 450);
        frame();
        frame();
        EXPECT_FLOAT_EQ(slider->getValue(), 10.0f) << "250 units along is past the end: clamped";
        move(200, 450);
        frame();
        EXPECT_FLOAT_EQ(slider->getValue(), 5.0f);
        release(200, 450);
        frame();
        frame();
        EXPECT_FALSE(slider->isPressed());
        move(120, 450);
        frame();
        EXPECT_FLOAT_EQ(slider->getValue(), 5.0f) << "after the release the pointer no longer moves it";

        // The knob is drawn at the value: 5 of 10 is halfway along the track.
        frame();
        EXPECT_FLOAT_EQ(slider->getCurrentLayer()->getPosition().x, 200.0f);
        EXPECT_TRUE(near(at(205, 305), kRed));
        EXPECT_FALSE(near(at(105, 305), kRed));
    }

    TEST_F(SliderTest, TheValueIsClampedAndTheProgressFollowsIt)
    {
        guiSlider* slider = addSlider(sliderXml());
        ASSERT_NE(slider->getProgressBar(), nullptr);
        slider->setValue(-3.0f);
        EXPECT_EQ(slider->getValue(), 0.0f);
        EXPECT_EQ(slider->getProgressBar()->getValue(), 0);
        slider->setValue(5.0f);
        EXPECT_EQ(slider->getProgressBar()->getValue(), 50);
        slider->setRange(0.0f, 2.0f);
        EXPECT_EQ(slider->getValue(), 2.0f);
        EXPECT_EQ(slider->getProgressBar()->getValue(), 100);
    }

    TEST_F(SliderTest, AFlickAnywhereInTheAreaMovesTheValueByTheTravelOverTheFlickLength)
    {
        guiSlider* slider = addSlider(sliderXml());
        slider->setRange(0.0f, 1.5f);
        slider->setFlickLength(150.0f);
        press(600, 100);
        frame();
        move(585, 100);
        frame();
        EXPECT_NEAR(slider->getValue(), 0.15f, 1e-6f) << "content dragged left scrolls forward";
        EXPECT_FALSE(slider->isIdle());
        release(585, 100);
        frame();
        for (int i = 0; i < 200 && !slider->isIdle(); ++i)
            frame();
        EXPECT_TRUE(slider->isIdle());
        EXPECT_GT(slider->getValue(), 0.15f) << "the release coasted on";
    }

    TEST_F(SliderTest, AValueSetWhileThePointerIsHeldOutsideTheFlickAreaIsNotAppliedAsADrag)
    {
        guiSlider* slider = addSlider(sliderXml());
        slider->setFlickLength(100.0f);
        slider->setFlickArea(Engine::cRect(0, 0, 50, 50));
        press(600, 500);
        frame();
        slider->setValue(3.0f);
        frame();
        frame();
        EXPECT_FLOAT_EQ(slider->getValue(), 3.0f);
        slider->setValue(40.0f);
        frame();
        EXPECT_FLOAT_EQ(slider->getValue(), 10.0f);
        release(600, 500);
        frame();
    }

    struct sWheelCase
    {
        const char* name;
        int x, y, notches;
        float expected;
    };

    TEST_F(SliderTest, OneWheelNotchOverTheBoxMovesTheValueByOne)
    {
        guiSlider* slider = addSlider(sliderXml());
        // The box spans the track's 40-unit band: (100, 280) to (300, 320) in game units; the
        // window is at the game size, so client coordinates are the same numbers.
        const sWheelCase cases[] = {
            {"inside, away from the user", 200, 300, 1, 4.0f},
            {"inside, toward the user", 200, 300, -1, 6.0f},
            {"several notches still step by one", 200, 300, 3, 4.0f},
            {"the left edge counts", 100, 300, 1, 4.0f},
            {"the right edge counts", 300, 300, 1, 4.0f},
            {"the bottom edge counts", 200, 320, 1, 4.0f},
            {"the top edge does not", 200, 280, 1, 5.0f},
            {"past the right edge", 301, 300, 1, 5.0f},
            {"below the box", 200, 321, 1, 5.0f},
        };
        for (const sWheelCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            slider->setValue(5.0f);
            wheelAt(c.x, c.y, c.notches);
            EXPECT_FLOAT_EQ(slider->getValue(), c.expected);
        }
    }

    TEST_F(SliderTest, TheWheelHandlerLivesAsLongAsTheSlider)
    {
        {
            guiSlider hidden(1, node(sliderXml()), "slider");
            hidden.setVisible(false);
            hidden.setValue(5.0f);
            m_cursor.m_cursorX = 200;
            m_cursor.m_cursorY = 300;
            push(inputtest::wheelEvent(1));
            frame();
            EXPECT_FLOAT_EQ(hidden.getValue(), 4.0f) << "a hidden slider listens too";
        }
        // The handler went with the slider: a notch now reaches nothing.
        push(inputtest::wheelEvent(1));
        frame();
    }

    TEST_F(SliderTest, ASliderWithoutATrackOrWithAnEmptyRangeStaysUsable)
    {
        guiSlider* bare = addSlider("<list><slider/></list>");
        EXPECT_EQ(bare->getTrackRect(), nullptr);
        EXPECT_EQ(bare->getFlickScroll(), nullptr);
        EXPECT_FALSE(bare->isInside(Engine::cVector2(0, 0)));
        bare->setRange(0.0f, 4.0f);
        bare->setValue(3.0f);
        EXPECT_EQ(bare->getValue(), 3.0f);
        bare->setFlickLength(10.0f);
        bare->setFlickArea(Engine::cRect(0, 0, 10, 10));
        press(5, 5);
        frame();
        move(50, 5);
        frame();
        release(50, 5);
        frame();
        m_cursor.m_cursorX = 5;
        push(inputtest::wheelEvent(1));
        frame();
        EXPECT_EQ(bare->getValue(), 3.0f);

        guiSlider* empty = addSlider(sliderXml("position=\"100,400\" length=\"0\" min=\"2\" max=\"2\""));
        empty->setValue(7.0f);
        EXPECT_EQ(empty->getValue(), 2.0f);
        EXPECT_EQ(empty->getProgressBar()->getValue(), 0);
        empty->onMouseMove(Engine::cVector2(180, 400));
        EXPECT_EQ(empty->getValue(), 2.0f);
        frame();
        EXPECT_EQ(empty->getCurrentLayer()->getPosition().x, 100.0f) << "the knob stays at the track start";

        guiSlider* flat = addSlider(sliderXml("position=\"100,500\" length=\"200\" min=\"3\" max=\"3\""));
        flat->onMouseMove(Engine::cVector2(180, 500));
        EXPECT_EQ(flat->getValue(), 3.0f);
        EXPECT_EQ(flat->getProgressBar()->getValue(), 0);
        frame();
        EXPECT_EQ(flat->getCurrentLayer()->getPosition().x, 100.0f);
    }
}
