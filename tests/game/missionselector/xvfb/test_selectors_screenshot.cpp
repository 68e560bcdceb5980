// The selection screen's selectors on a real X display with the default content the build made:
// the world strip (two worlds, their titles, pictures and star counters) and the first world's
// mission grid (the first mission open, the others locked) match the reviewed golden images.
// Without a game state (only the campaign and the world table) every world shows open; the
// effects are not drawn (no exploding manager). The first mission's goals view, over the first
// world's missions of a new player, matches its golden image too.
//
// To make the golden images again (after a deliberate change to the art or the layout), run
// scripts/write-golden.sh, then look at tests/game/missionselector/golden/*.png before
// committing them.
#include "goldenscene.h"

#include "../../common/gamestatekit.h"

#include "common/appsettings.h"
#include "common/gameconfig.h"
#include "common/worldtable.h"
#include "config/stringmanager.h"
#include "missionselector/missiongoalsview.h"
#include "missionselector/missionselector.h"
#include "missionselector/worldselector.h"
#include "resource/resourcemanager.h"

namespace
{
    using namespace gfxtest;

    constexpr int kWidth = 960, kHeight = 640;
    // The palette's night.
    constexpr uint32_t kBackground = 0x23344F;

    class SelectorsScreenshot : public goldentest::GoldenSceneTest
    {
    protected:
        void start()
        {
            startGoldenScene(kWidth, kHeight, [this] {
                goldentest::copyDefaultContent([this](const std::string& path, const std::string& bytes) { writeData(path, bytes); });
            });
            m_config = std::make_unique<cGameConfig>();
            loadWorldTable(nullptr);
            m_layout = m_resources->getXML("missionselector/selectionmanager.xml");
        }

        void TearDown() override
        {
            clearWorldTable();
            m_config.reset();
            goldentest::GoldenSceneTest::TearDown();
        }

        template <typename Draw>
        void expectScene(Draw draw, const std::string& golden)
        {
            sWindowRect client;
            ASSERT_TRUE(m_window->getClientRect(client));
            windowtest::sPicture screenshot;
            goldentest::showScene([&] { drawFrame(kBackground, draw); }, client, kBackground, screenshot);
            if (HasFatalFailure())
                return;
            goldentest::expectGolden(screenshot, client, kWidth, kHeight, golden);
        }

        Engine::iXML* m_layout = nullptr;
        std::unique_ptr<cGameConfig> m_config;
    };

    TEST_F(SelectorsScreenshot, TheWorldStripMatchesTheGoldenImage)
    {
        start();
        cWorldSelector selector(m_layout);
        selector.show();
        ASSERT_EQ(selector.getIcons().size(), 2u);
        expectScene([&] { selector.draw(); }, "game/missionselector/golden/world_selector.png");
    }

    TEST_F(SelectorsScreenshot, TheFirstMissionsGoalsViewMatchesTheGoldenImage)
    {
        startGoldenScene(kWidth, kHeight, [this] {
            goldentest::copyDefaultContent([this](const std::string& path, const std::string& bytes) { writeData(path, bytes); });
            writeData("sys/strings.xml", qmtest::readFile(qmtest::builtDataPath("sys/strings.xml")));
        });
        m_layout = m_resources->getXML("missionselector/selectionmanager.xml");
        readAppSettings();
        Engine::cStringManager strings;
        auto state = std::make_unique<cGameState>();
        setGameState(state.get());
        state->load();
        {
            cMissionSelector selector(m_layout);
            selector.show(0);
            selector.showGoalsView();
            ASSERT_NE(selector.getGoalsView(), nullptr);
            expectScene([&] { selector.draw(); }, "game/missionselector/golden/mission_goals_view.png");
        }
        gamestatetest::endGameState(state);
        resetAppSettings();
    }

    TEST_F(SelectorsScreenshot, TheFirstWorldsMissionsMatchTheGoldenImage)
    {
        start();
        cMissionSelector selector(m_layout);
        selector.show(0);
        expectScene([&] { selector.draw(); }, "game/missionselector/golden/mission_selector.png");
    }
}
