// The tournament battle on the tournament world's first mission: the wave templates filled on a
// copy while the map keeps its "%" (also on a mission reached without the flag), a seeded battle that runs past the mission's waves into the
// derived ones with the tracking person following the score, the fallen base that sends the score
// and opens the over dialog, its close back to the selection, and its resume with and without
// the stars it costs; the commanders riding towers paid when the base falls; the effective
// defence, which leaves a tournament battle's kills at their own money.
#include "missionscreenkit.h"

#include "actions/actionsmanager.h"
#include "actions/bonusactionbase.h"

#include "common/herotowerproperties.h"
#include "common/hierarchies.h"
#include "common/missionsave.h"
#include "common/towershierarchy.h"
#include "common/tournamentworld.h"
#include "common/xmldocuments.h"
#include "game/missionmanager.h"
#include "tournament/tournamenteventmanager.h"
#include "tournament/tournamentover.h"
#include "tournament/trackingperson.h"
#include "textencoding.h"

namespace
{
    using namespace missionscreentest;

    // The tournament world is the table's third world; its missions have five template waves.
    constexpr int kTournamentWorldIndex = 2;
    constexpr size_t kTemplateWaves = 5;
    // The over dialog's resume and close buttons (the dialog is centred: its corner is 140,80).
    constexpr int kResumeX = 660, kResumeY = 308;
    constexpr int kCloseX = 480, kCloseY = 512;

    class TournamentBattleTest : public MissionScreenTest
    {
    protected:
        void TearDown() override
        {
            installActionsManager(nullptr);
            m_screen.reset();
            m_tournament.reset();
            MissionScreenTest::TearDown();
        }

        void startTournament(int mission = 0)
        {
            start(kTournamentWorldIndex, mission, [this](cGameState& state) {
                state.setTournamentBattle(true);
                m_tournament = std::make_unique<cTournamentEventManager>();
                // The standings: the player last, two rivals above.
                for (const auto& [id, score] : {std::pair{m_tournament->m_player.id, 0}, std::pair{-2, 250}, std::pair{-3, 1000}})
                {
                    sTournamentParticipant& user = m_tournament->m_users[id];
                    user.id = id;
                    user.score = score;
                }
            });
            ASSERT_EQ(m_screen->getWorld()->getWorldNumber(), kTournamentWorldNumber);
            m_screen->setPaused(false);
        }
        cMissionManager& manager() { return *m_screen->getWorld()->getMissionManager(); }
        int waveIndex() const { return m_screen->getWorld()->getCurrentWaveIndex(); }
        // Steps of a quarter second until the condition holds (or the battle has run 40 minutes).
        template <typename Condition>
        bool runUntil(Condition condition)
        {
            for (int i = 0; i < 4 * 60 * 40 && !condition(); ++i)
                step(0.25f);
            return condition();
        }
        bool overShown() const { return m_screen->isTournamentOverShown(); }

        std::unique_ptr<cTournamentEventManager> m_tournament;
    };
}

TEST_F(TournamentBattleTest, TheTemplatesAreFilledOnACopyAndTheMapKeepsItsPlaceholders)
{
    startTournament();
    ASSERT_EQ(manager().getWaves().size(), kTemplateWaves);
    for (const auto& wave : manager().getWaves())
    {
        ASSERT_FALSE(wave->getEntries().empty());
        for (const sWaveEntry& entry : wave->getEntries())
        {
            EXPECT_GE(entry.unitId, 0);
            EXPECT_GT(entry.initialCount, 0u);
            EXPECT_LE(entry.pathId, 2u);
        }
    }
    Engine::iXML* map = openDataXml("game/world_300.xml");
    ASSERT_NE(map, nullptr);
    Engine::iXML* mission = nullptr;
    Engine::iXML* waves = nullptr;
    Engine::iXML* wave = nullptr;
    Engine::iXML* enemies = nullptr;
    Engine::iXML* entry = nullptr;
    ASSERT_TRUE(map->getChildAt(0, mission, nullptr) && mission->getChild("waves", waves) && waves->getChildAt(0, wave, nullptr) &&
                wave->getChild("enemies", enemies) && enemies->getChildAt(0, entry, nullptr));
    EXPECT_EQ(entry->getAttribute("enemy_id"), L"%");
    EXPECT_EQ(entry->getAttribute("count"), L"%");
    releaseXml(map);

    // A checkpoint resumed from the main menu brings no flag: the tournament world's mission is a
    // tournament battle all the same (its templates would send nothing otherwise).
    m_screen.reset();
    m_state->setTournamentBattle(false);
    m_screen = std::make_unique<cMissionScreen>();
    m_screen->enter();
    while (!m_screen->loadPending())
    {
    }
    EXPECT_TRUE(m_state->isTournamentBattle());
    EXPECT_EQ(manager().getWaves().size(), kTemplateWaves);
    EXPECT_NE(m_screen->getTrackingPerson(), nullptr);
}

TEST_F(TournamentBattleTest, AKillPaysItsOwnMoneyWhileTheEffectiveDefenceRuns)
{
    copyGameData("actions");
    startTournament();
    cActionsManager* actions = loadActions();
    m_state->setInt("continuos_defeat_count", 3);
    actions->onMissionFinished(0);
    const auto [paid, carried] = killFirstEnemy();
    ASSERT_GT(carried, 0) << "an enemy came";
    EXPECT_EQ(paid, carried);
    m_state->setTournamentBattle(false);
    EXPECT_TRUE(actions->getAction(kActionEffectiveDefence)->isActive()) << "it runs outside the tournament";
}

TEST_F(TournamentBattleTest, ASeededBattleRunsIntoDerivedWavesAndEndsWithTheScoreSent)
{
    startTournament();
    ASSERT_NE(m_screen->getTrackingPerson(), nullptr);
    EXPECT_EQ(m_screen->getTrackingPerson()->getScore(), 0);
    EXPECT_EQ(m_screen->getTrackingPerson()->getRivalScore(), 250);
    // The notices wait in the queue (no frame of the shell shows them here).
    const size_t notices = m_notification->getQueueSize();
    m_tournament->m_wavesForAchievement = 2;
    // A base that holds until the battle is past the mission's own waves.
    m_state->setLives(10000);
    ASSERT_TRUE(runUntil([&] { return waveIndex() >= static_cast<int>(kTemplateWaves) + 1; }));
    const int reached = waveIndex();
    // A derived wave always waits after the one running, and it sends more units.
    EXPECT_EQ(manager().getWaves().size(), static_cast<size_t>(reached) + 2);
    const cWave& last = *manager().getWaves()[kTemplateWaves - 1];
    const cWave& derived = *manager().getWaves()[kTemplateWaves];
    ASSERT_EQ(derived.getEntries().size(), last.getEntries().size());
    EXPECT_GT(derived.getEntries()[0].initialCount, last.getEntries()[0].initialCount);
    EXPECT_EQ(m_screen->getTournamentScore(), 100 * reached);
    EXPECT_EQ(m_screen->getTrackingPerson()->getScore(), 100 * reached);
    // Past both rivals' scores or not, the one at 250 has been passed.
    EXPECT_LE(m_screen->getTrackingPerson()->getRivalIndex(), 0);
    EXPECT_EQ(m_state->getCurrentWave(), reached);
    EXPECT_EQ(m_notification->getQueueSize(), notices + 1) << "the waves-for-achievement notice, once";
    EXPECT_TRUE(hasMissionSave());

    // The base falls: no mission-over screen, the score goes to the tournament.
    m_state->setLives(1);
    ASSERT_TRUE(runUntil([&] { return overShown(); }));
    const int waves = waveIndex();
    EXPECT_GE(waves, reached);
    EXPECT_EQ(m_screen->getTournamentScore(), 100 * waves);
    EXPECT_EQ(m_state->getInt("tournament_score_for_send", 0), 100 * waves);
    EXPECT_EQ(m_tournament->m_player.score, 100 * waves);
    EXPECT_EQ(m_tournament->getTodayState(), 1);
    EXPECT_EQ(m_screen->getMissionOverDialog(false), nullptr);
    EXPECT_TRUE(m_screen->isUiBlocking());
    EXPECT_EQ(m_state->getLives(), 0);

    // Closing goes back to the selection; the battle's checkpoint is gone.
    int code = 0;
    for (int i = 0; i < 5 && code == 0; ++i)
        code = i == 0 ? click(kCloseX, kCloseY) : frame();
    EXPECT_EQ(code, cMissionScreen::kCodeSelection);
    EXPECT_FALSE(overShown());
    EXPECT_FALSE(hasMissionSave());
}

TEST_F(TournamentBattleTest, TheResumeTakesItsStarsOrLeavesTheDialogWithTheNotice)
{
    startTournament(1);
    m_state->setLives(1);
    ASSERT_TRUE(runUntil([&] { return overShown(); }));
    const int fallenWave = waveIndex();
    cTournamentOver* over = m_screen->getTournamentOver();
    ASSERT_NE(over, nullptr);
    ASSERT_EQ(over->getPrice(), 20);
    m_state->setInt("securitystrikes", 2);

    // Without the stars: nothing is taken, the not-enough notice opens over the dialog.
    m_state->setStars(15);
    click(kResumeX, kResumeY);
    frame();
    EXPECT_TRUE(overShown());
    ASSERT_NE(m_screen->getConfirmation(), nullptr);
    EXPECT_TRUE(m_screen->getConfirmation()->isOpen());
    EXPECT_EQ(m_state->getStars(), 15);
    EXPECT_EQ(m_state->getLives(), 0);
    EXPECT_EQ(m_state->getInt("securitystrikes", 0), 2);
    m_screen->getConfirmation()->close();

    // With them: the price is paid, the lives and strikes given, the fallen wave goes on.
    m_state->setStars(50);
    click(kResumeX, kResumeY);
    frame();
    EXPECT_FALSE(overShown());
    EXPECT_EQ(m_state->getStars(), 30);
    EXPECT_EQ(m_state->getLives(), 3);
    EXPECT_EQ(m_state->getInt("securitystrikes", 0), 3);
    EXPECT_EQ(m_screen->getState(), cGame::kRunning);
    EXPECT_FALSE(paused());
    EXPECT_EQ(waveIndex(), fallenWave);
    const int spawnedBefore = static_cast<int>(enemyCount());
    runUntil([&] { return enemyCount() > static_cast<size_t>(spawnedBefore) || overShown(); });
    EXPECT_GT(enemyCount() + (overShown() ? 1u : 0u), 0u) << "the battle runs again";
}

TEST_F(TournamentBattleTest, TheFallenBasePaysTheCommandersByTheTournamentsFactorAndTheDeckKeepsIt)
{
    cFriendInfo owner;
    owner.m_fuid = "fb_alice";
    const cCommander commander(&owner);
    start(kTournamentWorldIndex, 0, [&](cGameState& state) {
        state.setTournamentBattle(true);
        m_tournament = std::make_unique<cTournamentEventManager>();
        state.setSlotHeroTower(1, cHeroTowerProperties(0, 0.0f, 0, 1, &commander));
    });
    m_screen->setPaused(false);
    // The hero goes onto the field as the battle places it: its slot empties.
    loadTowersHierarchies(true);
    const Engine::cVector2 at(330.0f, 340.0f);
    cTowerBase* tower = getTowersManager()->createTower(0, getTowersHierarchy(0)->getRootNode(0), 0, &at, false);
    tower->setHeroProperties(m_state->getSlotHeroTower(1));
    tower->getHeroProperties().m_commander.m_kills = 4;
    m_state->setSlotHeroTower(1, cHeroTowerProperties());
    getTowersManager()->addTower(tower);

    m_state->setLives(1);
    ASSERT_TRUE(runUntil([&] { return overShown(); }));
    ASSERT_EQ(getTowersManager()->getTowers().size(), 1u);
    // Each wave cleared counts one more; 10 experience each, times the tournament's 1.5.
    const float paid = static_cast<float>(4 + waveIndex()) * 10.0f * 1.5f;
    EXPECT_FLOAT_EQ(tower->getHeroProperties().m_commander.m_experience, paid);

    // Closed: the hero is back in its slot with the experience, and the profile keeps it.
    int code = 0;
    for (int i = 0; i < 5 && code == 0; ++i)
        code = i == 0 ? click(kCloseX, kCloseY) : frame();
    ASSERT_EQ(code, cMissionScreen::kCodeSelection);
    EXPECT_EQ(m_state->getSlotHeroTower(1).m_commander.m_owner.m_fuid, "fb_alice");
    EXPECT_FLOAT_EQ(m_state->getSlotHeroTower(1).m_commander.m_experience, paid);
    cHeroTowerProperties stored;
    stored.fromString(m_state->getString("hero_tower_0_slot", nullptr));
    EXPECT_FLOAT_EQ(stored.m_commander.m_experience, paid);
}
