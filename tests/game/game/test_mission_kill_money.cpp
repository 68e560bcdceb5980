// The effective defence in a played battle on the first mission: started by the third defeat in
// a row, it multiplies the battle money every kill pays; once its hour is over (wall clock, the
// shell's frame of the actions), a kill pays its own money again.
#include "missionscreenkit.h"

#include "actions/actionsmanager.h"
#include "actions/bonusactionbase.h"
#include "clock.h"

namespace
{
    using namespace missionscreentest;

    class KillMoneyTest : public MissionScreenTest
    {
    protected:
        void SetUp() override
        {
            MissionScreenTest::SetUp();
            m_clock.setWallSeconds(1700000000);
            Engine::setClock(&m_clock);
            copyGameData("actions");
        }

        void TearDown() override
        {
            installActionsManager(nullptr);
            MissionScreenTest::TearDown();
        }

        // The first mission with its content's effective defence (x2 for 3600 s) started by a
        // third defeat in a row, its first wave called; the action, or null.
        cBonusActionBase* startWithDefence()
        {
            start();
            cActionsManager* actions = loadActions();
            m_state->setInt("continuos_defeat_count", 3);
            actions->onMissionFinished(0);
            tap(SDL_SCANCODE_2, SDLK_2);
            return actions->getAction(kActionEffectiveDefence);
        }
    };
}

TEST_F(KillMoneyTest, AKillPaysDoubleWhileTheEffectiveDefenceRuns)
{
    cBonusActionBase* defence = startWithDefence();
    ASSERT_TRUE(defence && defence->isActive());
    const auto [paid, carried] = killFirstEnemy();
    ASSERT_GT(carried, 0) << "an enemy came";
    EXPECT_EQ(paid, 2 * carried);
}

TEST_F(KillMoneyTest, AKillPaysItsOwnMoneyOnceTheHourIsOver)
{
    cBonusActionBase* defence = startWithDefence();
    ASSERT_TRUE(defence && defence->isActive());
    m_clock.advanceMicroseconds(3600ull * 1000000ull);
    step();
    getActionsManager()->updateAll(kFrame);
    ASSERT_FALSE(defence->isActive());
    const auto [paid, carried] = killFirstEnemy();
    ASSERT_GT(carried, 0) << "an enemy came";
    EXPECT_EQ(paid, carried);
}
