// The default art on a real X display: an options screen built from XML that names only the
// generated pictures by texture name (a paper panel tiled from its nine pieces, a coin, check
// boxes on and off, a button in its out, pressed and disabled looks) and the default font, drawn
// at the game size, matches the reviewed golden image.
//
// To make the golden image again (after a deliberate change to the art or the widgets), run
// scripts/write-golden.sh, then look at tests/game/ui/golden/content_screen.png before
// committing it.
#include "goldenscene.h"

#include "common/xmlrelease.h"
#include "gui/guibutton.h"
#include "gui/guimanager.h"
#include "resource/resourcemanager.h"
#include "ui/guibuttonex.h"
#include "ui/guiunion.h"

namespace
{
    using namespace gfxtest;

    constexpr int kContentWidth = 960, kContentHeight = 640;
    // The palette's night, the colour of the game's dark surfaces.
    constexpr uint32_t kContentBackground = 0x23344F;
    const std::string kContentGolden = "game/ui/golden/content_screen.png";

    class ContentScreenScreenshot : public goldentest::GoldenSceneTest {};

    TEST_F(ContentScreenScreenshot, MatchesTheGoldenImage)
    {
        startGoldenScene(kContentWidth, kContentHeight, [this] {
            goldentest::copyDefaultContent([this](const std::string& path, const std::string& bytes) { writeData(path, bytes); });
            writeData("screens/content.xml", qmtest::readFile(qmtest::sourcePath("game/ui/fixtures/content_screen.xml")));
        });
        // The pictures are reached through the generated texture table, not by file name.
        ASSERT_TRUE(m_resources->hasTextureEntry("panel_paper"));

        guiUnion screen(1);
        Engine::iXML* document = m_resources->getXML("screens/content.xml");
        screen.load(document);
        releaseXml(document);
        ASSERT_EQ(screen.getChildren().getObjects().size(), 11u);

        // The middle button held down under the pointer, the right one disabled.
        auto* pressed = dynamic_cast<guiButton*>(screen.getChild("start_pressed"));
        auto* disabled = dynamic_cast<guiButton*>(screen.getChild("start_disabled"));
        ASSERT_NE(pressed, nullptr);
        ASSERT_NE(disabled, nullptr);
        pressed->setMouseOver(true);
        pressed->setPressed(true);
        screen.getChildren().setObjectEnabled(disabled->getId(), false);
        disabled->updateLayer();
        auto* music = dynamic_cast<guiCheckBox*>(screen.getChild("music"));
        auto* effects = dynamic_cast<guiCheckBox*>(screen.getChild("effects"));
        ASSERT_NE(music, nullptr);
        ASSERT_NE(effects, nullptr);
        EXPECT_TRUE(music->isChecked());
        EXPECT_FALSE(effects->isChecked());

        sWindowRect client;
        ASSERT_TRUE(m_window->getClientRect(client));
        windowtest::sPicture screenshot;
        goldentest::showScene([&] { drawFrame(kContentBackground, [&] { screen.draw(); }); }, client, kContentBackground, screenshot);
        if (HasFatalFailure())
            return;
        goldentest::expectGolden(screenshot, client, kContentWidth, kContentHeight, kContentGolden);
    }
}
