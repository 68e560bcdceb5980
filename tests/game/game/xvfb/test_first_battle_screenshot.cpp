// The first battle of a fresh profile on a real X display with the default content the build
// made: the deployment hand has carried its ghost tower from the towers bar's first slot to the
// first tower place, matching the reviewed golden image.
//
// To make the golden image again (after a deliberate change to the art, the layouts or the
// battlefield), run scripts/write-golden.sh, then look at
// tests/game/game/golden/first_battle_deployment.png before committing.
#include "battlescreenshotkit.h"

#include "common/tutorialmakers.h"
#include "help/battlewatchhints.h"
#include "help/towerhints.h"

#include <string>

namespace
{
    using namespace battlescreenshot;

    const std::string kGolden = "game/game/golden/first_battle_deployment.png";

    class FirstBattleScreenshot : public BattleScreenshotTest
    {
    protected:
        void SetUp() override
        {
            BattleScreenshotTest::SetUp();
            registerBattleWatchHints([] { return true; });
            registerTowerHints([]() -> cTowersBarV1* {
                auto* screen = dynamic_cast<cMissionScreen*>(getRunningMission());
                return screen ? screen->getTowersBar() : nullptr;
            });
        }
        void TearDown() override
        {
            BattleScreenshotTest::TearDown();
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

    expectSceneGolden(
        [&] {
            m_screen->draw();
            tutorials->draw();
        },
        kGolden);
}
