// A default dialog on a real X display: the stars dialog of a purchase short of stars, on the
// art, fonts and strings the build made, matches the reviewed golden image.
//
// To make the golden image again (after a deliberate change), run scripts/write-golden.sh, then
// look at tests/game/controls/golden/stars_dialog.png before committing it.
#include "goldenscene.h"

#include "config/stringmanager.h"
#include "controls/starsdialog.h"
#include "testsupport.h"

#include <filesystem>
#include <memory>

namespace
{
    using namespace gfxtest;

    constexpr int kDialogWidth = 960, kDialogHeight = 640;
    constexpr uint32_t kDialogBackground = 0x203040;
    const std::string kDialogGolden = "game/controls/golden/stars_dialog.png";

    class DialogScreenshot : public goldentest::GoldenSceneTest
    {
    protected:
        // The layouts, art pages, texture tables and strings the build made.
        void copyContent()
        {
            namespace fs = std::filesystem;
            const fs::path data = fs::read_symlink("/proc/self/exe").parent_path() / "../../data";
            for (const char* name : {"game/confirmation_nostars.xml", "gui", "atlases.xml", "textures.xml", "sys/strings.xml"})
            {
                const fs::path to = fs::path(dataFolder()) / name;
                fs::create_directories(to.parent_path());
                fs::copy(data / name, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
            }
        }
    };

    TEST_F(DialogScreenshot, TheStarsDialogMatchesTheGoldenImage)
    {
        startGoldenScene(kDialogWidth, kDialogHeight, [this] { copyContent(); });
        auto strings = std::make_unique<Engine::cStringManager>();
        cStarsDialog dialog("game/confirmation_nostars.xml", 50, 20);
        ASSERT_TRUE(dialog.isLoaded());
        dialog.show(true);

        sWindowRect client;
        ASSERT_TRUE(m_window->getClientRect(client));
        windowtest::sPicture screenshot;
        goldentest::showScene(
            [&] {
                m_renderer->beginScene();
                m_renderer->clear(((kDialogBackground >> 16) & 0xFF) / 255.0f, ((kDialogBackground >> 8) & 0xFF) / 255.0f, (kDialogBackground & 0xFF) / 255.0f, 1.0f);
                dialog.draw();
                m_renderer->endScene();
                m_graphics->present();
            },
            client, kDialogBackground, screenshot);
        if (HasFatalFailure())
            return;
        goldentest::expectGolden(screenshot, client, kDialogWidth, kDialogHeight, kDialogGolden);
    }
}
