// The slider: the value from the pointer on the track and after slipping off the knob, clamping
// and the progress bar, the flick displacement, the wheel box against the pointer where the
// slider is drawn (in a window, a resized window and full screen), presses and the wheel over
// all of what the shipped sliders and list knobs draw, and sliders built without a track or
// with an empty range.
#include "scrolltestkit.h"

#include "gfx/gfxsprite.h"
#include "gui/flickscroll.h"
#include "ui/guislider.h"
#include "ui/progressbar.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

        // One wheel notch (positive: away from the user) with the pointer at a window point.
        void wheelAt(int x, int y, int notches)
        {
            move(x, y);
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
        // window is at the game size, so window points are the same numbers.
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
            move(200, 300);
            push(inputtest::wheelEvent(1));
            frame();
            EXPECT_FLOAT_EQ(hidden.getValue(), 4.0f) << "a hidden slider listens too";
        }
        // The handler went with the slider: a notch now reaches nothing.
        push(inputtest::wheelEvent(1));
        frame();
    }

    // How the game is shown: in its window, in a window the player resized, or full screen on
    // a desktop the 4:3 box of the graphics device does not fill.
    struct sDisplayCase
    {
        const char* id;
        const char* name;
        int desktopWidth, desktopHeight;
        // The window's client size after start (0: as the device placed it).
        int windowWidth, windowHeight;
        bool fullscreen;
    };

    void PrintTo(const sDisplayCase& c, std::ostream* out) { *out << c.name; }

    // Sliders of shipped layouts in a box centred on the logical screen as their screens centre
    // it, with the wheel at points of the box given in layout units and turned into window
    // pixels the way the display shows the game.
    class SliderDisplayTest : public GuiTest, public ::testing::WithParamInterface<sDisplayCase>
    {
    protected:
        void TearDown() override
        {
            // The knob's picture goes back to the resource manager before it closes.
            m_manager.clear();
            GuiTest::TearDown();
        }

        void start(const sDisplayCase& c)
        {
            m_desktop.m_width = m_desktop.m_workWidth = c.desktopWidth;
            m_desktop.m_height = m_desktop.m_workHeight = c.desktopHeight;
            startGui();
            if (c.fullscreen)
            {
                m_settings->setBool("graphics", "fullscreen", true);
                m_graphics->setModeChangePending(true);
            }
            if (c.windowWidth > 0)
                m_window->setClientSize(c.windowWidth, c.windowHeight);
            m_graphics->present();
            // The renderer takes the logical size at its next scene.
            m_renderer->beginScene();
        }

        int frame() { return GuiTest::frame(m_manager, 1.0f / 60.0f); }

        // The window pixel that shows a point of the box given in layout units.
        std::pair<int, int> pixelOf(const Engine::cVector2& corner, float x, float y)
        {
            const float scale = m_graphics->getScale();
            return {static_cast<int>((corner.x + x) * scale + 0.5f), static_cast<int>((corner.y + y) * scale + 0.5f)};
        }

        // One wheel notch (positive: away from the user) with the pointer over a point of the box.
        void wheelOver(const Engine::cVector2& corner, float x, float y, int notches = 1)
        {
            const auto [px, py] = pixelOf(corner, x, y);
            move(px, py);
            push(inputtest::wheelEvent(notches));
            frame();
        }

        // The pointer pressed at one point of the box, held while it moves to another, released.
        void dragOver(const Engine::cVector2& corner, float x, float y, float toX, float toY)
        {
            const auto [px, py] = pixelOf(corner, x, y);
            const auto [qx, qy] = pixelOf(corner, toX, toY);
            move(px, py);
            frame();
            press(px, py);
            frame();
            move(qx, qy);
            frame();
            frame();
            release(qx, qy);
            frame();
            frame();
        }

        // A point of the box in layout units, and the slider's value after one notch there.
        struct sWheelPoint
        {
            const char* where;
            float x, y;
            float expected;
        };

        // From the starting value each time, one notch over each point.
        void expectWheelSteps(guiSlider* slider, const Engine::cVector2& corner, float startValue,
                              std::initializer_list<sWheelPoint> points, int notches = 1)
        {
            for (const sWheelPoint& p : points)
            {
                SCOPED_TRACE(std::string(GetParam().name) + ", the wheel over " + p.where);
                slider->setValue(startValue);
                wheelOver(corner, p.x, p.y, notches);
                EXPECT_FLOAT_EQ(slider->getValue(), p.expected);
            }
        }

        // The box the shipped knob picture (36 x 40) covers where the slider draws it now, in
        // units of the box whose corner is given.
        static Engine::cRect knobBox(guiSlider* slider, const Engine::cVector2& corner)
        {
            gfxSprite* knob = slider->getCurrentLayer();
            const Engine::cVector2 at = knob->getPosition() + slider->getOffset() - corner;
            const float left = at.x - static_cast<float>(knob->getHotspot().x), top = at.y - static_cast<float>(knob->getHotspot().y);
            return Engine::cRect(left, top, left + 36.0f, top + 40.0f);
        }

        guiManager m_manager;
    };

    TEST_P(SliderDisplayTest, TheWheelStepsTheSliderWhereItIsDrawnAndNowhereElse)
    {
        const sDisplayCase& c = GetParam();
        ASSERT_NO_FATAL_FAILURE(start(c));
        ASSERT_EQ(m_graphics->isFullscreen(), c.fullscreen);
        if (c.fullscreen || c.windowWidth > 0)
        {
            ASSERT_NE(m_graphics->getScale(), 1.0f) << "the case shows the game scaled";
        }

        Engine::iXML* layout = node(qmtest::readFile(qmtest::builtDataPath("options/options.xml")));
        auto* slider = new guiSlider(1, layout, "slidermusic");
        slider->setRange(0.0f, 100.0f);
        m_manager.add(slider);
        // The screen gives its widgets the corner of its 640 x 480 box once they are built.
        const Engine::cVector2 corner(std::floor((static_cast<float>(m_graphics->getWidth()) - 640.0f) * 0.5f),
                                      std::floor((static_cast<float>(m_graphics->getHeight()) - 480.0f) * 0.5f));
        m_manager.setOffset(corner);
        frame();

        // The knob (36 x 40) is centred on its value's point of the track drawn from (220, 92)
        // to (520, 108): it spans (202, 80) to (238, 120) at 0 and (502, 80) to (538, 120) at
        // 100. The title's text box is (40, 16) to (600, 56).
        expectWheelSteps(slider, corner, 50.0f,
                         {
                             {"the track's middle", 352.0f, 100.0f, 49.0f},
                             {"the knob's top", 360.0f, 82.0f, 49.0f},
                             {"the knob's bottom", 380.0f, 118.0f, 49.0f},
                             {"just after the track's start", 222.0f, 106.0f, 49.0f},
                             {"just before the track's end", 518.0f, 94.0f, 49.0f},
                             {"the title", 320.0f, 36.0f, 50.0f},
                             {"the title's left part", 100.0f, 40.0f, 50.0f},
                             {"the sound slider's row", 352.0f, 170.0f, 50.0f},
                         });
        expectWheelSteps(slider, corner, 100.0f,
                         {
                             {"the knob's far end at 100", 536.0f, 100.0f, 99.0f},
                             {"the track's end under the knob at 100", 519.0f, 110.0f, 99.0f},
                         });
        expectWheelSteps(slider, corner, 0.0f, {{"the knob's near end at 0", 204.0f, 84.0f, 1.0f}}, -1);
    }

    // A press on the drawn track sets the value under it, to the track's last units; the knob
    // grabbed by its middle does not jump, and follows the pointer by its middle.
    TEST_P(SliderDisplayTest, APressAlongTheDrawnTrackSetsItsValueAndAKnobHeldByItsMiddleDoesNotJump)
    {
        ASSERT_NO_FATAL_FAILURE(start(GetParam()));
        Engine::iXML* layout = node(qmtest::readFile(qmtest::builtDataPath("options/options.xml")));
        auto* slider = new guiSlider(1, layout, "slidermusic");
        m_manager.add(slider);
        const Engine::cVector2 corner(std::floor((static_cast<float>(m_graphics->getWidth()) - 640.0f) * 0.5f),
                                      std::floor((static_cast<float>(m_graphics->getHeight()) - 480.0f) * 0.5f));
        m_manager.setOffset(corner);
        frame();
        // A unit of the track is a third of a percent; a pixel of a scaled display can round
        // the pointer's place by a unit.
        constexpr float kUnit = 0.34f;
        SCOPED_TRACE(GetParam().name);

        slider->setValue(50.0f);
        frame();
        dragOver(corner, 370.0f, 100.0f, 370.0f, 100.0f);
        EXPECT_NEAR(slider->getValue(), 50.0f, kUnit) << "a press on the knob's middle";
        dragOver(corner, 370.0f, 100.0f, 400.0f, 104.0f);
        EXPECT_NEAR(slider->getValue(), 60.0f, kUnit) << "the knob dragged by its middle, 30 units right";
        dragOver(corner, 517.0f, 100.0f, 517.0f, 100.0f);
        EXPECT_NEAR(slider->getValue(), 99.0f, kUnit) << "a press on the track's last units";
        dragOver(corner, 223.0f, 96.0f, 223.0f, 96.0f);
        EXPECT_NEAR(slider->getValue(), 1.0f, kUnit) << "a press on the track's first units";
    }

    // Every shipped list's knob takes the wheel over all of itself at both ends of its track,
    // and a knob held by its middle follows the pointer without a jump.
    TEST_P(SliderDisplayTest, EveryListKnobTakesTheWheelOverItselfAndADragByItsMiddle)
    {
        ASSERT_NO_FATAL_FAILURE(start(GetParam()));
        struct sListCase
        {
            const char* file;
            std::vector<const char*> path;
            // The box its screen centres and gives the list as origin.
            float boxWidth, boxHeight;
        };
        const sListCase lists[] = {
            {"mainmenu/profiles.xml", {"list"}, 560.0f, 460.0f},
            {"game/tournament_notification.xml", {"tournament_ended", "list"}, 600.0f, 440.0f},
            {"missionselector/selectionmanager.xml", {"survival_selector", "list"}, 960.0f, 640.0f},
            {"mainmenu/achievements.xml", {"list"}, 760.0f, 580.0f},
            {"message_center/message_center.xml", {"center", "messages_list"}, 960.0f, 640.0f},
        };
        for (const sListCase& c : lists)
        {
            SCOPED_TRACE(std::string(GetParam().name) + ", " + c.file);
            Engine::iXML* element = node(qmtest::readFile(qmtest::builtDataPath(c.file)));
            for (const char* name : c.path)
            {
                Engine::iXML* child = nullptr;
                ASSERT_TRUE(element->getChild(name, child) && child) << name;
                element = child;
            }
            auto* list = new guiList(1, element);
            m_manager.add(list);
            for (int i = 0; i < 20; ++i)
                list->addItem(new guiButton(10 + i, node("<i><button>" + box("out", 0, 0, 40, 40, "FFFF0000") + "</button></i>")));
            guiSlider* slider = list->getSlider();
            ASSERT_TRUE(slider->isVisible());
            const float top = slider->getMax();
            const Engine::cVector2 corner(std::floor((static_cast<float>(m_graphics->getWidth()) - c.boxWidth) * 0.5f),
                                          std::floor((static_cast<float>(m_graphics->getHeight()) - c.boxHeight) * 0.5f));
            m_manager.setOffset(corner);

            // The wheel a unit inside each corner of the knob, at the end and at the start.
            for (const float value : {top, 0.0f})
            {
                slider->setValue(value);
                frame();
                const Engine::cRect knob = knobBox(slider, corner);
                const float expected = value == 0.0f ? 1.0f : top - 1.0f;
                const int notches = value == 0.0f ? -1 : 1;
                expectWheelSteps(slider, corner, value,
                                 {
                                     {"the knob's top left", knob.left + 1.0f, knob.top + 2.0f, expected},
                                     {"the knob's top right", knob.right - 2.0f, knob.top + 2.0f, expected},
                                     {"the knob's bottom left", knob.left + 1.0f, knob.bottom - 2.0f, expected},
                                     {"the knob's bottom right", knob.right - 2.0f, knob.bottom - 2.0f, expected},
                                 },
                                 notches);
            }

            // Held by its middle at the start and moved 40 units down the track.
            slider->setValue(0.0f);
            frame();
            const Engine::cRect knob = knobBox(slider, corner);
            const float middleX = (knob.left + knob.right) * 0.5f, middleY = (knob.top + knob.bottom) * 0.5f;
            dragOver(corner, middleX, middleY, middleX, middleY + 40.0f);
            const float perUnit = top / static_cast<float>(slider->getLength());
            EXPECT_NEAR(slider->getValue(), 40.0f * perUnit, 1.5f * perUnit) << "the knob follows by its middle";
            m_manager.clear();
        }
    }

    TEST_P(SliderDisplayTest, TheWheelScrollsAListAnywhereOverItsRows)
    {
        const sDisplayCase& c = GetParam();
        ASSERT_NO_FATAL_FAILURE(start(c));

        // The achievements' list from the shipped layout: rows 640 x 400 from (30, 80) of the
        // dialog's 760 x 580 box, the wheel's box over the rows and the slider beside them.
        Engine::iXML* layout = node(qmtest::readFile(qmtest::builtDataPath("mainmenu/achievements.xml")));
        Engine::iXML* element = nullptr;
        ASSERT_TRUE(layout->getChild("list", element));
        auto* list = new guiList(1, element);
        m_manager.add(list);
        for (int i = 0; i < 10; ++i)
            list->addItem(new guiButton(10 + i, node("<i><button>" + box("out", 0, 0, 600, 70, "FFFF0000") + "</button></i>")));
        ASSERT_TRUE(list->getSlider()->isVisible());
        const Engine::cVector2 corner(std::floor((static_cast<float>(m_graphics->getWidth()) - 760.0f) * 0.5f),
                                      std::floor((static_cast<float>(m_graphics->getHeight()) - 580.0f) * 0.5f));
        m_manager.setOffset(corner);
        frame();

        expectWheelSteps(list->getSlider(), corner, 2.0f,
                         {
                             {"the rows' left edge", 40.0f, 280.0f, 1.0f},
                             {"the rows' middle", 350.0f, 280.0f, 1.0f},
                             {"the rows' right end", 650.0f, 280.0f, 1.0f},
                             {"the title", 380.0f, 36.0f, 2.0f},
                             {"the close button under the rows", 380.0f, 530.0f, 2.0f},
                         });
    }

    INSTANTIATE_TEST_SUITE_P(Displays, SliderDisplayTest,
                             ::testing::Values(sDisplayCase{"Window", "a window", 1920, 1080, 0, 0, false},
                                               sDisplayCase{"ResizedWindow", "a window resized to 1200 x 900", 1920, 1080, 1200, 900, false},
                                               sDisplayCase{"WiderWindow", "a window resized to 1400 x 700", 1920, 1080, 1400, 700, false},
                                               sDisplayCase{"FullScreen", "full screen on 1920 x 1080", 1920, 1080, 0, 0, true},
                                               sDisplayCase{"PortraitFullScreen", "full screen on a portrait 1024 x 1280", 1024, 1280, 0, 0, true}),
                             [](const auto& info) { return std::string(info.param.id); });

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
        move(5, 0);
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
