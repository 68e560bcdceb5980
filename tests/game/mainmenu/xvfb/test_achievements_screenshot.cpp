// The achievements dialog on a real X display, on the layouts, art, fonts and strings the build
// made: a row whose reward was taken, one to collect and an open one with its progress, matching
// the reviewed golden image.
//
// To make the golden image again (after a deliberate change), run scripts/write-golden.sh, then
// look at tests/game/mainmenu/golden/achievements.png before committing it.
#include "goldenscene.h"

#include "common/achievementids.h"
#include "common/appsettings.h"
#include "config/stringmanager.h"
#include "events/eventinfo.h"
#include "events/eventsstore.h"
#include "mainmenu/achievements.h"

#include <filesystem>
#include <memory>

namespace
{
    using namespace gfxtest;

    constexpr int kWidth = 960, kHeight = 640;
    constexpr uint32_t kBackground = 0x203040;
    const std::string kGolden = "game/mainmenu/golden/achievements.png";

    class AchievementsScreenshot : public goldentest::GoldenSceneTest
    {
    protected:
        void TearDown() override
        {
            setEventsStore(nullptr);
            resetAppSettings();
            goldentest::GoldenSceneTest::TearDown();
        }

        void copyContent()
        {
            namespace fs = std::filesystem;
            const fs::path data = fs::read_symlink("/proc/self/exe").parent_path() / "../../data";
            for (const char* name : {"mainmenu/achievements.xml", "common/notifications.xml", "common/app_settings.xml", "gui", "fonts",
                                     "atlases.xml", "textures.xml", "sys/strings.xml"})
            {
                const fs::path to = fs::path(dataFolder()) / name;
                fs::create_directories(to.parent_path());
                fs::copy(data / name, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
            }
        }

        // An achievement record of the kind with its progress, posted to the store.
        void post(int kind, int progress, bool taken)
        {
            auto* record = new cAchievementEventInfo(kind);
            record->m_progress = progress;
            m_store.postEvent(record, taken ? 2 : 0);
        }

        cEventsStore m_store;
    };

    TEST_F(AchievementsScreenshot, TakenCollectableAndOpenRowsMatchTheGoldenImage)
    {
        startGoldenScene(kWidth, kHeight, [this] { copyContent(); });
        auto strings = std::make_unique<Engine::cStringManager>();
        registerAchievements();
        readAppSettings();
        setEventsStore(&m_store);
        // Kind 1 (stars) taken, kind 2 (coins) to collect, kind 10 open at 40 with its ring.
        post(1, 100, true);
        post(2, 100, false);
        post(10, 40, false);
        m_store.update(0.0f);
        cAchievements dialog;
        dialog.show(true);
        ASSERT_EQ(dialog.getRowCount(), 3u);
        // One input step gives every button the look of its state.
        dialog.processInput(0.0f);

        sWindowRect client;
        ASSERT_TRUE(m_window->getClientRect(client));
        windowtest::sPicture screenshot;
        goldentest::showScene([&] { drawFrame(kBackground, [&] { dialog.draw(); }); }, client, kBackground, screenshot);
        if (HasFatalFailure())
            return;
        goldentest::expectGolden(screenshot, client, kWidth, kHeight, kGolden);
    }
}
