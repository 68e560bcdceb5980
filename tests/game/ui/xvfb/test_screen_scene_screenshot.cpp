// A screen built from XML on a real X display, taken in the middle of an appear run: a union
// with a tiled frame, a row of boxes cut by scissors, a sprite drawn through a soft-edged
// stencil mask and a caption, drawn under the appear effect's camera offset, match the reviewed
// golden image.
//
// To make the golden image again (after a deliberate change), run on an X display with
// QUILLMARCH_WRITE_GOLDEN=1 set, for example
//   QUILLMARCH_WRITE_GOLDEN=1 SDL_VIDEODRIVER=x11 DISPLAY=:1 tests/game/game_ui_xvfb_tests
// then look at tests/game/ui/golden/screen_scene.png before committing it.
#include "goldenscene.h"

#include "common/xmlrelease.h"
#include "convert.h"
#include "gfx/gfxsprite.h"
#include "gui/guimanager.h"
#include "gui/stencilmask.h"
#include "resource/resourcemanager.h"
#include "testsupport.h"
#include "ui/appeareffect.h"
#include "ui/guiscissors.h"
#include "ui/guiunion.h"

#include <cmath>
#include <memory>

namespace
{
    using namespace gfxtest;

    constexpr int kWidth = 960, kHeight = 640;
    constexpr uint32_t kBackground = 0x203040;
    const std::string kGolden = "game/ui/golden/screen_scene.png";

    // A sprite shown only inside a mask sprite, the way masked effects are drawn.
    class cMaskedSprite : public guiObject
    {
    public:
        cMaskedSprite(int id, Engine::iXML* node)
            : guiObject(id), m_mask(node, "mask"), m_content(node, "content")
        {
            float pair[2] = {0, 0};
            wstringToFloat2(pair, node->getAttribute("position"));
            m_position = Engine::cVector2(pair[0], pair[1]);
            wstringToFloat(m_depth, node->getAttribute("deep"));
        }
        void draw() override
        {
            const float x = m_position.x + m_offset.x, y = m_position.y + m_offset.y;
            sStencilMask mask(1);
            mask.clear();
            mask.beginWrite(false);
            m_mask.renderAt(x, y);
            mask.endWrite();
            mask.beginUse();
            m_content.renderAt(x, y);
            mask.end();
        }
        const Engine::cVector2& getPosition() override { return m_position; }
        void setPosition(const Engine::cVector2& position) override { m_position = position; }
        void reload() override {}

    private:
        gfxSprite m_mask;
        gfxSprite m_content;
        Engine::cVector2 m_position;
    };

    // The scene's container: the union's builder plus "scissors" and "masked".
    class cSceneUnion : public guiUnion
    {
    public:
        using guiUnion::guiUnion;
        guiObject* createChild(Engine::iXML* node, const std::string& type) override
        {
            if (type == "scissors")
                return new cGuiScissors(getNextChildId(), node);
            if (type == "masked")
                return new cMaskedSprite(getNextChildId(), node);
            return guiUnion::createChild(node, type);
        }
    };

    class ScreenSceneScreenshot : public goldentest::GoldenSceneTest
    {
    protected:
        void writeArt()
        {
            writeData("screens/scene.xml", qmtest::readFile(qmtest::sourcePath("game/ui/fixtures/scene.xml")));
            // A frame: a light rim, a darker band, a deep blue inside; 16 x 16 pieces.
            writeData("frame.raw", rawImage(48, 48, [](int x, int y) {
                const int edge = std::min(std::min(x, y), std::min(47 - x, 47 - y));
                return edge < 4 ? 0xFFD0A040u : edge < 8 ? 0xFF805020u : 0xFF183050u;
            }));
            // A disc whose alpha falls from opaque to clear over its outer eight pixels.
            writeData("disc.raw", rawImage(64, 64, [](int x, int y) {
                const float r = std::hypot(static_cast<float>(x) - 31.5f, static_cast<float>(y) - 31.5f);
                const float alpha = std::fmin(1.0f, std::fmax(0.0f, (30.0f - r) / 8.0f));
                return static_cast<uint32_t>(alpha * 255.0f) << 24 | 0xFFFFFFu;
            }));
            writeData("checker.raw", rawImage(64, 64, [](int x, int y) { return ((x / 8 + y / 8) % 2) ? 0xFFE0C040 : 0xFF803020; }));
        }

        void drawScene(guiUnion& screen, cAppearEffect& effect)
        {
            drawFrame(kBackground, [&] {
                effect.apply(true);
                screen.draw();
                effect.apply(false);
            });
        }
    };

    TEST_F(ScreenSceneScreenshot, MatchesTheGoldenImage)
    {
        startGoldenScene(kWidth, kHeight, [this] { writeArt(); });

        cSceneUnion screen(1);
        Engine::iXML* document = m_resources->getXML("screens/scene.xml");
        screen.load(document);
        releaseXml(document);
        ASSERT_EQ(screen.getChildren().getObjects().size(), 9u);

        // Halfway through an appear run sliding in from the left edge: the scene is drawn 240
        // units left of its place. The clip box of the scissors is a screen rectangle and does
        // not follow the camera, so the row is cut where the box lies on the screen.
        cAppearEffect effect;
        Engine::cXML appear;
        appear.getAttributes()["appear_time"] = L"0.4";
        appear.getAttributes()["appear_anchor"] = L"8";
        effect.load(&appear, nullptr);
        effect.start(true);
        effect.update(0.2f);
        ASSERT_FALSE(effect.isFinished());

        sWindowRect client;
        ASSERT_TRUE(m_window->getClientRect(client));
        windowtest::sPicture screenshot;
        goldentest::showScene([&] { drawScene(screen, effect); }, client, kBackground, screenshot);
        if (HasFatalFailure())
            return;
        goldentest::expectGolden(screenshot, client, kWidth, kHeight, kGolden);
    }
}
