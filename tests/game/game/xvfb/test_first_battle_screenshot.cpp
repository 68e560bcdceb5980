// The first battle of a fresh profile on a real X display with the default content the build
// made: the deployment hand has carried its ghost tower from the towers bar's first slot to the
// first tower place, matching the reviewed golden image.
//
// To make the golden image again (after a deliberate change to the art, the layouts or the
// battlefield), run scripts/write-golden.sh, then look at
// tests/game/game/golden/first_battle_deployment.png before committing.
#include "../missionscreenkit.h"
#include "goldenscene.h"

#include "help/battlewatchhints.h"
#include "help/towerhints.h"
#include "help/tutorialmakers.h"

#include <string>

namespace
{
    using namespace missionscreentest;

    constexpr int kWidth = 960, kHeight = 640;
    const std::string kGolden = "game/game/golden/first_battle_deployment.png";

    class FirstBattleScreenshot : public MissionScreenTest
    {
    protected:
        void SetUp() override
        {
            MissionScreenTest::SetUp();
            // The desktop of the Xvfb screen, so the centred window lies wholly on it.
            m_desktop.m_width = 1280;
            m_desktop.m_height = 1024;
            m_desktop.m_workWidth = 1280;
            m_desktop.m_workHeight = 984;
            registerBattleWatchHints([] { return true; });
            registerTowerHints();
        }
        void TearDown() override
        {
            MissionScreenTest::TearDown();
            clearTutorialMakers();
        }
    };
}

TEST_F(FirstBattleScreenshot, TheDeploymentHandAndItsGhostTowerMatchTheGoldenImage)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test starts its own Xvfb and sets DISPLAY";
    start(0, 0, [](cGameState&) { getTutorialManager()->setEnabled(0, true); });
    loadTowersHierarchies(true);
    cTutorialManager* tutorials = getTutorialManager();
    auto* hint = dynamic_cast<cTutorialTowerDeployment*>(tutorials->getTutorial(0));
    ASSERT_NE(hint, nullptr);
    for (int i = 0; i < 2000 && hint->m_phase < 2; ++i)
    {
        frame();
        tutorials->update(kFrame);
    }
    ASSERT_EQ(hint->m_phase, 2) << "the hand arrived at the place";

    auto draw = [&] {
        m_renderer->clear(0, 0, 0, 1);
        m_screen->draw();
        tutorials->draw();
        m_renderer->flush();
    };
    // The corner the scene leaves, read back before it is presented: the swap has reached the
    // screen once the screenshot shows it.
    draw();
    const std::vector<uint32_t> corner = pixels(1, 1, 2, 2);
    ASSERT_EQ(corner.size(), 1u);
    Engine::sWindowRect client;
    ASSERT_TRUE(m_window->getClientRect(client));
    windowtest::sPicture screen;
    goldentest::showScene(
        [&] {
            draw();
            m_graphics->present();
        },
        client, corner[0] & 0xFFFFFF, screen);
    goldentest::expectGolden(screen, client, kWidth, kHeight, kGolden);
}
