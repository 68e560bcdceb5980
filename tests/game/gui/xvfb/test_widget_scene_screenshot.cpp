// The widgets on a real X display: a button in its three looks, a check box on, an image, a text
// and a glowing button at phase 0, drawn by their GUI manager, presented in the game window and
// taken from the screen, match the reviewed golden image.
//
// To make the golden image again (after a deliberate change to widgets or drawing), run
// scripts/write-golden.sh, then look at tests/game/gui/golden/widget_scene.png before committing it.
#include "goldenscene.h"

#include "controls/glowbuttons.h"
#include "gui/guibutton.h"
#include "gui/guiimage.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "ui/guibuttonex.h"

#include <cstdlib>

namespace
{
    using namespace gfxtest;

    // The size goes both to the scene's start and to the comparison with the golden image, so
    // changing it calls for a new golden image.
    constexpr int kWidth = 960, kHeight = 640;
    constexpr uint32_t kBackground = 0x203040;
    const std::string kGolden = "game/gui/golden/widget_scene.png";

    // A face of a button: a frame of one colour around a vertical gradient of another.
    std::string buttonFace(uint32_t frame, uint32_t top, uint32_t bottom)
    {
        // The frame is 3 pixels wide on each side, which leaves columns 3 to 92 and rows 3 to 36
        // for the gradient.
        return rawImage(96, 40, [=](int x, int y) {
            if (x < 3 || y < 3 || x >= 93 || y >= 37)
                return frame;
            // The ramp spans all 40 rows, frame included, so the visible rows run from 3/39 to
            // 36/39 of the way and neither end colour shows in full.
            const float t = static_cast<float>(y) / 39.0f;
            uint32_t color = 0xFF000000;
            for (int shift : {16, 8, 0})
            {
                // Each channel is blended by itself, in float because b - a is negative where the
                // bottom is darker and unsigned arithmetic would wrap. For out.raw at y = 13, t is
                // 1/3 and red goes from 96 towards 32: 74.67, which the cast cuts to 74.
                const float a = static_cast<float>((top >> shift) & 0xFF), b = static_cast<float>((bottom >> shift) & 0xFF);
                color |= static_cast<uint32_t>(a + (b - a) * t) << shift;
            }
            return color;
        });
    }

    class WidgetSceneScreenshot : public goldentest::GoldenSceneTest
    {
    protected:
        void writeArt()
        {
            writeData("out.raw", buttonFace(0xFF202020, 0xFF60A0E0, 0xFF2050A0));
            // The normal face's ramp turned upside down, so a button drawn with the wrong one of
            // the two faces differs from the golden image.
            writeData("pressed.raw", buttonFace(0xFF202020, 0xFF2050A0, 0xFF60A0E0));
            writeData("disabled.raw", buttonFace(0xFF404040, 0xFF909090, 0xFF606060));
            writeData("box.raw", rawImage(32, 32, [](int x, int y) { return (x < 2 || y < 2 || x >= 30 || y >= 30) ? kWhite : 0xFF303030; }));
            // Bands along both diagonals make a cross, with alpha 0 elsewhere: (0,19) is on the
            // second band as 0 + 19 - 19 = 0, while (10,2) is 8 and 7 away and stays clear.
            writeData("tick.raw", rawImage(20, 20, [](int x, int y) { return std::abs(x - y) < 3 || std::abs(x + y - 19) < 3 ? 0xFF40E040 : 0x00000000; }));
            writeData("checker.raw", rawImage(64, 64, [](int x, int y) { return ((x / 8 + y / 8) % 2) ? 0xFFE0C040 : 0xFF803020; }));
        }

        // The scene's widgets from one layout.
        void buildScene(guiManager& manager)
        {
            const std::string font = "font=\"fonts/regular_24.fnt\" texture=\"fonts/regular_24.png\" localized=\"0\"";
            // These faces and the caption below are shared by four nodes, so an edit here changes
            // all four buttons in the picture.
            const std::string button = "<button><out texture=\"out.raw\" rect=\"0,0,96,40\"/><pressed texture=\"pressed.raw\" rect=\"0,0,96,40\"/>"
                                       "<disabled texture=\"disabled.raw\" rect=\"0,0,96,40\"/></button>";
            const std::string caption = "<caption " + font + " string=\"OK\" align=\"0\" position=\"48,29\" color=\"FFFFFF\"/>";
            // The four plain button nodes carry no position and are placed in code, while the
            // check box, image and title have theirs here. Position 6 centres the tick in its box:
            // (32 - 20) / 2.
            m_layout = parseNode(
                "<screen>"
                "<normal>" + button + caption + "</normal>"
                "<pressed>" + button + caption + "</pressed>"
                "<disabled>" + button + caption + "</disabled>"
                "<check><button state=\"1\"><out texture=\"box.raw\" rect=\"0,0,32,32\" position=\"80,200\"/>"
                "<group group_id=\"1\"><out texture=\"box.raw\" rect=\"0,0,32,32\" position=\"80,200\"><tick texture=\"tick.raw\" rect=\"0,0,20,20\" position=\"6,6\"/></out></group>"
                "</button></check>"
                "<image texture=\"checker.raw\" rect=\"0,0,64,64\" sprite_size=\"128,128\" position=\"700,80\"/>"
                "<title " + font + " string=\"Quillmarch widgets\" align=\"1\" position=\"80,320\" color=\"FFD040\"/>"
                "<glowing>" + button + caption + "</glowing>"
                "</screen>");
            auto place = [](guiButton* b, float x, float y) {
                b->setPosition(Engine::cVector2(x, y));
                return b;
            };
            manager.add(place(new guiButton(1, m_layout.get(), "normal"), 80, 80));
            guiButton* pressed = place(new guiButton(2, m_layout.get(), "pressed"), 220, 80);
            // The state is set directly on the widget, with no mouse input, so the look does not
            // depend on where the real pointer is.
            pressed->setMouseOver(true);
            pressed->setPressed(true);
            manager.add(pressed);
            manager.add(place(new guiButton(3, m_layout.get(), "disabled"), 360, 80));
            // The manager finds the button by its id, so it must have been added before this call.
            manager.setObjectEnabled(3, false);
            static_cast<guiButton*>(manager.getObject(3))->updateLayer();
            manager.add(new guiCheckBox(4, m_layout.get(), "check"));
            manager.add(new guiImage(5, m_layout.get(), "image"));
            auto* title = new guiText(6, m_layout.get(), "title");
            title->setText(L"Quillmarch widgets");
            manager.add(title);
            auto* glowing = new cGlowButton(7, m_layout.get(), "glowing");
            glowing->setPosition(Engine::cVector2(500, 80));
            glowing->setGlow(true);
            manager.add(glowing);
            // Runs after the last add, since a button added later would miss its text. The cast
            // gives null for widgets that are not buttons, and those are skipped.
            for (guiObject* widget : manager.getObjects())
                if (auto* b = dynamic_cast<guiButton*>(widget))
                    b->setText(L"OK", 0);
        }

        void drawScene(guiManager& manager)
        {
            drawFrame(kBackground, [&] { manager.draw(); });
        }

        // Widgets are built from raw pointers into this layout. As a fixture member it outlives
        // the manager, which is local to the test body.
        std::unique_ptr<cXML> m_layout;
    };

    TEST_F(WidgetSceneScreenshot, MatchesTheGoldenImage)
    {
        // Has to come before buildScene, whose layout names the raw files that writeArt makes.
        startGoldenScene(kWidth, kHeight, [this] { writeArt(); });

        guiManager manager;
        buildScene(manager);
        // Checking the states first makes a wrong one fail by name here, not as an unexplained
        // difference in pixels.
        ASSERT_EQ(manager.getObject(2)->isMouseOver(), true);
        ASSERT_TRUE(static_cast<guiCheckBox*>(manager.getObject(4))->isChecked());

        sWindowRect client;
        ASSERT_TRUE(m_window->getClientRect(client));
        windowtest::sPicture screen;
        goldentest::showScene([&] { drawScene(manager); }, client, kBackground, screen);
        // A fatal assertion inside a helper leaves only that helper, so the test must stop itself
        // before comparing a picture that may not have been taken.
        if (HasFatalFailure())
            return;
        goldentest::expectGolden(screen, client, kWidth, kHeight, kGolden);
    }
}
