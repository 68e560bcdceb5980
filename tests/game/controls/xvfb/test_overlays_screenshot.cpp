// The overlays drawn from the default content on a real X display: the loading bar at 60 %, a
// notice's banner at its shown place and a hint bubble over it, matching the reviewed golden
// image.
//
// To make the golden image again (after a deliberate change), run on an X display with
// QUILLMARCH_WRITE_GOLDEN=1 set, for example
//   QUILLMARCH_WRITE_GOLDEN=1 SDL_VIDEODRIVER=x11 DISPLAY=:1 tests/game/game_controls_xvfb_tests
// then look at tests/game/controls/golden/overlays.png before committing it.
#include "goldenscene.h"

#include "controls/notification.h"
#include "gfx/gfxsprite.h"
#include "gui/guitext.h"
#include "mathutil.h"
#include "testsupport.h"
#include "ui/progressbar.h"
#include "ui/tooltip.h"

#include <filesystem>
#include <memory>

namespace
{
    using namespace gfxtest;

    constexpr int kWidth = 960, kHeight = 640;
    constexpr uint32_t kBackground = 0x203040;
    const std::string kGolden = "game/controls/golden/overlays.png";

    class OverlaysScreenshot : public goldentest::GoldenSceneTest
    {
    protected:
        // The generated art the layouts name, from the build's data folder, and the layouts
        // from the repository's.
        void writeArt()
        {
            for (const char* name : {"textures.xml", "atlases.xml", "gui/controls.png", "gui/controls.xml", "gui/panels.png", "gui/panels.xml",
                                     "gui/icons.png", "gui/icons.xml", "backgrounds/menu.png", "backgrounds/menu.xml"})
                writeData(name, qmtest::readFile(qmtest::builtDataPath(name)));
            for (const char* name : {"progressbar/progressbar.xml", "common/notifications.xml", "common/tooltip.xml"})
                writeData(name, qmtest::readFile(qmtest::sourcePath(std::string("../data/") + name)));
        }
    };

    TEST_F(OverlaysScreenshot, MatchesTheGoldenImage)
    {
        startGoldenScene(kWidth, kHeight, [this] { writeArt(); });

        Engine::randomInt(0, 1, 7); // the hint the bar picks
        cProgressBar bar;
        bar.setVisible(true);
        ASSERT_TRUE(bar.isLoaded());
        bar.showRandomTip();
        bar.setProgress(0.6f);

        cNotification notification;
        // The code that asks for a notice fills its message.
        notification.notify({53, nullptr, false, [](guiObject* message, int amount) {
                                 if (auto* text = dynamic_cast<guiText*>(message))
                                     text->setText(L"+" + std::to_wstring(amount));
                             },
                             25});
        for (int i = 0; i < 20 && notification.getState() != 2; ++i)
            notification.update(0.1f);
        ASSERT_EQ(notification.getState(), 2);

        cToolTip tip;
        ASSERT_GE(tip.getHintCount(), 8u);
        tip.requestTipAtOwnPosition(7, false, false);
        tip.advance(0.1f);
        ASSERT_TRUE(tip.isShowing());

        // The corner keeps the scene's background, by which the screenshot is known.
        auto marker = plainSprite(4, 4, 0xFF000000u | kBackground);
        sWindowRect client;
        ASSERT_TRUE(m_window->getClientRect(client));
        windowtest::sPicture screenshot;
        goldentest::showScene(
            [&] {
                m_renderer->beginScene();
                bar.render();
                notification.draw();
                tip.draw();
                marker->renderAt(0, 0);
                m_renderer->endScene();
                m_graphics->present();
            },
            client, kBackground, screenshot);
        if (HasFatalFailure())
            return;
        goldentest::expectGolden(screenshot, client, kWidth, kHeight, kGolden);
    }
}
