// The mission save with the god hand and the freeze both running: the checkpoint written by the
// battle and resumed by a new entry gives each ability back its own time left and duration.
#include "missionscreenkit.h"

#include "common/missionsave.h"

namespace
{
    using namespace missionscreentest;

    // The ability buttons' middles in the default layout.
    constexpr int kGodHandX = 712, kFreezeX = 784, kButtonY = 40;
}

TEST_F(MissionScreenTest, TheGodHandAndTheFreezeRunningAtTheCheckpointResumeEachWithItsOwnTimeLeft)
{
    // The second mission (the abilities are offered there) with one of each in stock.
    start(0, 1, [](cGameState& state) {
        state.setInt("new_packs_already_shown", 1);
        state.setInt("godhands", 1);
        state.setInt("freeze", 1);
    });
    m_screen->setPaused(false);
    click(kGodHandX, kButtonY);
    for (int i = 0; i < 3; ++i)
        frame(0.5f);
    click(kFreezeX, kButtonY);
    frame(0.5f);
    const float godHandLeft = m_screen->getGodHandTimeLeft();
    const float freezeLeft = m_screen->getFreezeTimeLeft();
    ASSERT_GT(godHandLeft, 0.0f) << "the god hand runs";
    ASSERT_GT(freezeLeft, godHandLeft + 1.0f) << "the freeze started later and has more left";
    ASSERT_TRUE(saveMissionSave());

    // The program left and started again on the same mission.
    m_screen->unloadAll();
    m_screen->enter();
    for (int i = 0; i < 10000 && !m_screen->loadPending(); ++i)
    {
    }
    ASSERT_TRUE(m_screen->isLoaded());
    EXPECT_FLOAT_EQ(m_screen->getGodHandTimeLeft(), godHandLeft);
    EXPECT_FLOAT_EQ(m_screen->getFreezeTimeLeft(), freezeLeft);
    EXPECT_FLOAT_EQ(m_screen->getGodHandDuration(), 10.0f);
    EXPECT_FLOAT_EQ(m_screen->getFreezeDuration(), 10.0f);
    ASSERT_NE(getEnemyManager(), nullptr);
    EXPECT_TRUE(getEnemyManager()->m_godHandArmed);
    EXPECT_TRUE(getEnemyManager()->m_frozen);

    // Run on, the god hand ends first and the freeze after it, each by its own time.
    m_screen->setPaused(false);
    for (int i = 0; i < 4 * 20 && m_screen->getGodHandTimeLeft() > 0.0f; ++i)
        frame(0.25f);
    EXPECT_GT(m_screen->getFreezeTimeLeft(), 0.0f) << "the freeze still runs when the god hand ends";
    EXPECT_FALSE(getEnemyManager()->m_godHandArmed);
    EXPECT_TRUE(getEnemyManager()->m_frozen);
}
