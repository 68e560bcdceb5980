// The mission save with the god hand and the freeze both running: the checkpoint written by the
// battle and resumed by a new entry gives each ability back its own time left and duration; an
// ability running at the checkpoint keeps its button taken after the resume, and one started
// after it is idle again when the resurrection resumes the checkpoint.
#include "missionscreenkit.h"

#include "common/missionsave.h"
#include "game/mission/missionsave_records.h"
#include "game/panzoom.h"
#include "gui/guimanager.h"
#include "gui/guiobject.h"

namespace
{
    using namespace missionscreentest;

    // The ability buttons' middles in the default layout.
    constexpr int kRepairX = 568, kGodHandX = 712, kFreezeX = 784, kButtonY = 40;

    struct sAbility
    {
        const char* counter;
        int id;
        int x;
    };
    constexpr sAbility kResumable[] = {
        {"autorepairs", cMissionScreen::kHudRepair, kRepairX},
        {"godhands", cMissionScreen::kHudGodHand, kGodHandX},
        {"freeze", cMissionScreen::kHudFreeze, kFreezeX},
    };

    class MissionSaveAbilitiesTest : public MissionScreenTest
    {
    protected:
        // The second mission (the abilities are offered there) with two of each in stock.
        void startWithStock()
        {
            start(0, 1, [](cGameState& state) {
                state.setInt("new_packs_already_shown", 1);
                for (const sAbility& ability : kResumable)
                    state.setInt(ability.counter, 2);
            });
            m_screen->setPaused(false);
        }
        // The program left and started again on the same mission.
        void reenter()
        {
            m_screen->unloadAll();
            m_screen->enter();
            for (int i = 0; i < 10000 && !m_screen->loadPending(); ++i)
            {
            }
            ASSERT_TRUE(m_screen->isLoaded());
        }
        guiObject* button(int id) const { return m_screen->getHud()->getObject(id); }
    };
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

TEST_F(MissionSaveAbilitiesTest, AnAbilityRunningAtTheCheckpointRefusesASecondUseAfterTheResume)
{
    startWithStock();
    for (const sAbility& ability : kResumable)
        click(ability.x, kButtonY);
    frame();
    for (const sAbility& ability : kResumable)
        ASSERT_EQ(m_state->getInt(ability.counter, -1), 1) << ability.counter;
    ASSERT_TRUE(saveMissionSave());

    reenter();
    m_screen->setPaused(false);
    EXPECT_FALSE(getPanZoom()->getLastFlag()) << "the god hand holds the camera";
    for (const sAbility& ability : kResumable)
    {
        SCOPED_TRACE(ability.counter);
        ASSERT_NE(button(ability.id), nullptr);
        EXPECT_FALSE(button(ability.id)->isEnabled());
        click(ability.x, kButtonY);
        EXPECT_EQ(m_state->getInt(ability.counter, -1), 1) << "nothing more spent";
    }
}

TEST_F(MissionSaveAbilitiesTest, AnAbilityStartedAfterTheCheckpointIsIdleAgainWhenTheResurrectionResumesIt)
{
    startWithStock();
    ASSERT_TRUE(saveMissionSave()) << "the wave's checkpoint, nothing running";
    for (const sAbility& ability : kResumable)
        click(ability.x, kButtonY);
    frame();
    m_screen->resurrect(5);
    m_screen->setPaused(false);
    EXPECT_TRUE(getPanZoom()->getLastFlag());
    for (const sAbility& ability : kResumable)
    {
        SCOPED_TRACE(ability.counter);
        EXPECT_TRUE(button(ability.id)->isEnabled());
        click(ability.x, kButtonY);
        EXPECT_EQ(m_state->getInt(ability.counter, -1), 0) << "the second one is spent";
    }
}
