// The mission screen's lifecycle on the default content: what holds a cleared wave open (a prize
// box on the battlefield, the New Year view), what the in-game menu's mission button and the
// first hints do in a tournament battle, where the mission-over dialog's next button leads at the
// end of what a world has open, the holiday-4 world's prize-box wave without a checkpoint, what a
// mission start resets and reports, what the menu (tips, ad pop-ups) and a lost focus take from
// the battle, and the camera's bounds for a new screen size while the towers bar holds a press.
#include "missionscreenkit.h"

#include "../common/recordingreports.h"
#include "actions/newyear2014view.h"
#include "common/adpopup.h"
#include "common/analytics.h"
#include "common/missionsave.h"
#include "common/profilekeys.h"
#include "common/tournamentworld.h"
#include "common/tutorial.h"
#include "common/tutorialmakers.h"
#include "game/mission/buybuttons.h"
#include "game/mission/missionover.h"
#include "game/missionmanager.h"
#include "game/panzoom.h"
#include "game/towersbar/towersbar.h"
#include "gfx/gfxrenderer.h"
#include "gui/guimanager.h"
#include "tournament/tournamenteventmanager.h"
#include "ui/tooltip.h"

#include <fstream>
#include <sstream>
#include <string>

namespace
{
    using namespace missionscreentest;

    // The tournament world is the table's third world.
    constexpr int kTournamentWorldIndex = 2;
    // The in-game menu's mission button and the exit confirmation's yes (both dialogs centred on
    // the 960 x 640 screen: corners 240,120 and 240,176).
    constexpr int kMenuMissionX = 240 + 260 + 90, kMenuMissionY = 120 + 136 + 25;
    // Each sum is the dialog's corner, the button's place inside the dialog and a reach into the
    // button, so yes is clicked at 370,413 and the mission button at 590,281. A changed dialog
    // layout or screen size moves both points.
    constexpr int kYesX = 240 + 40 + 90, kYesY = 176 + 212 + 25;

    // Adds to the mission screen's fixture what these cases share: a way to edit the case's data
    // before the screen reads it, a way to enter another mission on the living screen, and the
    // tournament manager and tool tip that some of the battles need.
    class MissionLifecycleTest : public MissionScreenTest
    {
    protected:
        // The order matters: the screen goes first, while the tournament manager and the tool tip
        // it may have used still exist, and the base fixture is taken down last.
        void TearDown() override
        {
            m_screen.reset();
            m_tournament.reset();
            // The registered pointer is cleared before the tool tip behind it is freed, so nothing
            // can reach a dead object through it.
            setToolTip(nullptr);
            m_toolTip.reset();
            setAnalyticsPlace(kPlaceNone);
            MissionScreenTest::TearDown();
        }

        // A data file of the case rewritten with one text replaced (before the screen starts).
        void replaceInData(const std::string& relative, const std::string& from, const std::string& to)
        {
            // The file is the one in the case's own data folder, so it has to be edited after
            // SetUp and before the start that loads it.
            const std::string path = dataFolder() + "/" + relative;
            std::ifstream in(path);
            std::stringstream text;
            text << in.rdbuf();
            std::string content = text.str();
            // Replaces the first occurrence alone. A text that is not found fails the case here,
            // with the text in the message, and the file stays as it was; without this check the
            // case would run on the unchanged setting.
            const size_t at = content.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            content.replace(at, from.size(), to);
            // The temporary stream empties the file, writes the new content and closes at the end
            // of the statement, so a screen started afterwards reads the complete file.
            std::ofstream(path) << content;
        }

        // The shell leaves the mission and enters it again on that world and mission (a tournament
        // battle or not): the load starts it afresh, its return code cleared.
        void reenter(int world, int mission, bool tournament = false)
        {
            // Made at the first tournament battle and kept for later ones; TearDown frees it after
            // the screen.
            if (tournament && !m_tournament)
                m_tournament = std::make_unique<cTournamentEventManager>();
            // The old mission is unloaded before the state names the new one, and enter comes
            // after the three settings because the load takes its world, mission and battle kind
            // from them.
            m_screen->unloadAll();
            m_state->setCurrentWorld(world);
            m_state->setCurrentMission(mission);
            m_state->setTournamentBattle(tournament);
            m_screen->enter();
            // The calls in the condition do the loading, hence the empty body. The limit of 10000
            // turns a load that never finishes into a failed check below instead of a hanging
            // test.
            for (int i = 0; i < 10000 && !m_screen->loadPending(); ++i)
            {
            }
            ASSERT_TRUE(m_screen->isLoaded());
            ASSERT_EQ(m_state->getCurrentWorld(), world);
            ASSERT_EQ(m_state->getCurrentMission(), mission);
        }

        // Logic steps of the battle (no drawing) until its current wave has spawned its last unit.
        void stepToTheWavesLastSpawn()
        {
            cMissionManager* manager = m_screen->getWorld()->getMissionManager();
            ASSERT_NE(manager, nullptr);
            // The wave result stays 0 until the last unit has spawned. At 0.25 s a step the loop
            // covers at most 1200 x 0.25 = 300 s of battle.
            for (int i = 0; i < 1200 && manager->getWaveResult() == 0; ++i)
                m_screen->stepBattle(0.25f);
            ASSERT_NE(manager->getWaveResult(), 0);
            // The battle must still be running here, because the caller goes on to test what keeps
            // the finished wave from being cleared.
            ASSERT_EQ(m_screen->getState(), cGame::kRunning);
        }

        std::unique_ptr<cTournamentEventManager> m_tournament;
        std::unique_ptr<cToolTip> m_toolTip;
    };
}

// Both halves work alike: with everything else about the wave finished, one step under the holder
// must leave the battle running, and the step after the holder is gone must clear the wave.
TEST_F(MissionLifecycleTest, AWaveStaysOpenWhileAPrizeBoxIsOnTheFieldOrTheNewYearViewShows)
{
    start();
    m_screen->setPaused(false);
    stepToTheWavesLastSpawn();
    // The wave's units are gone, nothing explodes: only the box holds the wave.
    m_screen->dropPrizeBox(Engine::cVector2(300.0f, 300.0f));
    // The dropped box is found at index 1 of the battlefield widgets; a widget added before it
    // would shift this index.
    guiObject* box = m_screen->getBattlefieldWidgets()->getObject(1);
    ASSERT_NE(box, nullptr);
    // Living enemies and running explosions are taken away by hand, so that the box is the one
    // thing left that can explain a wave staying open.
    getEnemyManager()->clear();
    m_exploding->clearExplosions();
    m_screen->stepBattle(kFrame);
    EXPECT_EQ(m_screen->getState(), cGame::kRunning) << "the box waits to be taken";
    // Hiding the widget stands for taking the box; no click or reward is involved.
    box->setVisible(false);
    m_screen->stepBattle(kFrame);
    EXPECT_EQ(m_screen->getState(), cGame::kWaveCleared);

    // The New Year view over the same finished wave (unpaused under it, as a shortcut could).
    m_screen->setState(cGame::kRunning);
    // The cleared state is set back to running without restarting the mission, so the wave is
    // still spawned out and empty when the view opens over it.
    m_screen->showNewYearView();
    const auto& layers = g_dialogsManager->getLayers();
    ASSERT_FALSE(layers.empty() || layers.back().empty());
    auto* view = dynamic_cast<cNewYear2014View*>(layers.back().back());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isShowing());
    EXPECT_TRUE(m_screen->isUiBlocking());
    // Without lifting the pause the next check would prove nothing, as a paused battle does not
    // clear its wave whether the view holds it or not.
    m_screen->setPaused(false);
    m_screen->stepBattle(kFrame);
    EXPECT_EQ(m_screen->getState(), cGame::kRunning) << "the view holds the wave";
    // The view goes on showing for a while after apply, so dialog frames are run until it is gone,
    // 600 at most. The battle itself is not stepped meanwhile.
    view->apply();
    for (int i = 0; i < 600 && view->isShowing(); ++i)
        managerFrame(kFrame);
    ASSERT_FALSE(view->isShowing());
    EXPECT_FALSE(m_screen->isUiBlocking());
    m_screen->stepBattle(kFrame);
    EXPECT_EQ(m_screen->getState(), cGame::kWaveCleared);
}

// Runs the same clicks in both kinds of battle: escape, the menu's mission button, then yes. The
// campaign battle ends with the selection code, the tournament battle closes both dialogs and runs
// on.
TEST_F(MissionLifecycleTest, TheMenusMissionButtonLeavesACampaignBattleButATournamentBattleStays)
{
    start();
    for (const bool tournament : {false, true})
    {
        SCOPED_TRACE(tournament ? "tournament" : "campaign");
        reenter(tournament ? kTournamentWorldIndex : 0, 0, tournament);
        ASSERT_EQ(m_state->isTournamentBattle(), tournament);
        typeEscape();
        frame();
        frame();
        ASSERT_EQ(m_screen->getState(), cGame::kMenuOpen);
        // No code may come yet: the button just opens the confirmation, and leaving is decided by
        // the answer to it.
        EXPECT_EQ(click(kMenuMissionX, kMenuMissionY), cMissionScreen::kCodeNone);
        ASSERT_TRUE(m_screen->getConfirmation()->isOpen()) << "the exit confirmation asks first";
        // The code may come with the click itself or a few frames later. The loop stops at the
        // first code other than none, so a later frame cannot overwrite it; in the tournament pass
        // it runs through its three frames.
        int code = click(kYesX, kYesY);
        for (int i = 0; i < 3 && code == cMissionScreen::kCodeNone; ++i)
            code = frame();
        EXPECT_FALSE(m_screen->getConfirmation()->isOpen());
        if (tournament)
        {
            EXPECT_EQ(code, cMissionScreen::kCodeNone) << "a tournament battle is left only through its end";
            EXPECT_EQ(m_screen->getState(), cGame::kRunning);
            EXPECT_FALSE(m_screen->getInGameMenu()->isShown());
        }
        else
            EXPECT_EQ(code, cMissionScreen::kCodeSelection);
    }
}

namespace
{
    // A plain step for a hint whose own maker lives in the shell.
    template <int Id>
    cTutorial* makePlainHint(Engine::iXML* config)
    {
        // A maker is registered as a plain function that is handed nothing but the configuration,
        // so the id has to be compiled in, with one instance of the template for each hint.
        return new cTutorial(Id, config);
    }
}

// Enters a campaign battle and then a tournament battle with the same three hints enabled, and
// looks at which of them the mission start has made.
TEST_F(MissionLifecycleTest, TheFirstHintsAreMadeForACampaignBattleButNotForATournamentBattle)
{
    start();
    cTutorialManager* tutorials = getTutorialManager();
    const int hints[] = {0, 2, 11};
    setTutorialMaker(0, &makePlainHint<0>);
    setTutorialMaker(2, &makePlainHint<2>);
    setTutorialMaker(11, &makePlainHint<11>);
    for (const bool tournament : {false, true})
    {
        SCOPED_TRACE(tournament ? "tournament" : "campaign");
        // Hints left from the start or from the campaign pass are removed and enabled again before
        // the mission is entered. Otherwise the tournament pass would find the campaign's hints
        // and fail.
        for (int id : hints)
        {
            tutorials->removeTutorial(id);
            tutorials->setEnabled(id, true);
        }
        reenter(tournament ? kTournamentWorldIndex : 0, 0, tournament);
        // One comparison serves both passes: the hint must exist when the battle is no tournament,
        // and must be missing when it is one.
        for (int id : hints)
            EXPECT_EQ(tutorials->getTutorial(id) != nullptr, !tournament) << id;
    }
    // The makers are registered outside the fixture, so they are taken back here, together with
    // the hints they made and the enabled flags.
    for (int id : hints)
    {
        tutorials->removeTutorial(id);
        tutorials->setEnabled(id, false);
        setTutorialMaker(id, nullptr);
    }
}

// Chooses the next mission at different places of the campaign and checks the code the shell
// receives and the world and mission the state names afterwards. Where there is nowhere to go, the
// state must stay on the mission just played.
TEST_F(MissionLifecycleTest, TheNextButtonGoesOnWithinWhatTheWorldHasOpenOrBackToTheMap)
{
    struct sCase
    {
        const char* name;
        int world;
        int mission;
        int openedMissions; // "world_%d_missions_count" of the world, 0 to keep the configuration's
        int code;
        int worldAfter;
        int missionAfter;
    };
    // Missions count from 0 and these worlds end at mission 4. So 0/1 goes on to 0/2 and 0/4 to
    // 1/0, while with 3 missions open, 0 to 2, mission 2 is already the end of world 0.
    const sCase cases[] = {
        {"within the world", 0, 1, 0, cMissionScreen::kCodeShopBeforeNext, 0, 2},
        {"into the next world", 0, 4, 0, cMissionScreen::kCodeShopBeforeNext, 1, 0},
        {"the campaign's end (the next world is coming soon)", 1, 4, 0, cMissionScreen::kCodeSelection, 1, 4},
        {"the end of what the world has open", 0, 2, 3, cMissionScreen::kCodeSelection, 0, 2},
    };
    start();
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        reenter(c.world, c.mission);
        // The key is built from the world's number, which is looked up and not taken to equal its
        // index in the table.
        const std::string opened = "world_" + std::to_string(getWorldNumber(c.world)) + "_missions_count";
        // The cases share one state, so the configured count is remembered here and written back
        // at the end of the pass; otherwise a limit set by one case would cut short a later case
        // of that world.
        const int configured = m_state->getInt(opened.c_str(), 0);
        if (c.openedMissions > 0)
            m_state->setInt(opened.c_str(), c.openedMissions);
        m_screen->onNextMissionChosen();
        // The choice itself returns nothing; the code comes out of the next frame, which therefore
        // has to run before the state is checked.
        EXPECT_EQ(frame(), c.code);
        EXPECT_EQ(m_screen->getAllMissionsDialog(), nullptr);
        EXPECT_EQ(m_state->getCurrentWorld(), c.worldAfter);
        EXPECT_EQ(m_state->getCurrentMission(), c.missionAfter);
        m_state->setInt(opened.c_str(), configured);
    }

    // A next world whose configuration holds no first mission.
    TearDown();
    // The fixture is rebuilt inside the case because the configuration must be edited before a
    // screen starts. This SetUp is matched by the TearDown that the test framework calls at the
    // end.
    SetUp();
    // The text spans a line break and the indentation after it, so it has to match the file's
    // layout exactly. With the range starting at 1, the next world has no mission 0 to go to.
    replaceInData("game/game_configs.xml", "<world world_number=\"1\" is_coming_soon=\"0\">\n      <range first_mission=\"0\"",
                  "<world world_number=\"1\" is_coming_soon=\"0\">\n      <range first_mission=\"1\"");
    start(0, 4);
    m_screen->onNextMissionChosen();
    EXPECT_EQ(frame(), cMissionScreen::kCodeSelection);
    EXPECT_EQ(m_state->getCurrentWorld(), 0);
    EXPECT_EQ(m_state->getCurrentMission(), 4);
}

// The checkpoint is left out when three things meet: the mission before the world's last one, its
// last wave, and a box not yet collected. Each of the other three cases changes one of them and
// must have its save.
TEST_F(MissionLifecycleTest, TheHoliday4WorldsPrizeBoxWaveHasNoCheckpointUntilItsBoxIsCollected)
{
    struct sCase
    {
        const char* name;
        int mission;
        bool lastWave;
        bool boxCollected;
        bool checkpoint;
    };
    const sCase cases[] = {
        {"the last wave, its box not collected", 3, true, false, false},
        {"the last wave, its box collected", 3, true, true, true},
        {"an earlier wave", 3, false, false, true},
        {"the world's last mission", 4, true, false, true},
    };
    // Moves the holiday-4 world from 99 to 1, the world that is started next.
    replaceInData("common/app_settings.xml", "APP_SETTINGS_HOLIDAY_4_WORLD=\"99\"", "APP_SETTINGS_HOLIDAY_4_WORLD=\"1\"");
    start(1, 0);
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_screen->loadWorld(1, c.mission));
        // Five missions make index 4 the last and index 3 the one before it, which the table of
        // cases relies on.
        ASSERT_EQ(m_screen->getWorld()->getMissionNodeCount(), 5);
        const int waves = m_screen->getWorld()->getWavesCount();
        // With a single wave, wave 0 would also be the last one and the earlier-wave case would
        // test nothing of its own.
        ASSERT_GE(waves, 2);
        const int wave = c.lastWave ? waves - 1 : 0;
        // The word keeps one bit for each wave: for wave 9 the collected box is 1 shifted left by
        // 9, or 512. Zero means that no box of the mission is collected.
        m_state->setPrizeBoxWord1(c.boxCollected ? 1u << wave : 0u);
        // A save left by the pass before would pass for this wave's checkpoint, so it is deleted
        // before the wave starts.
        deleteMissionSave();
        ASSERT_TRUE(m_screen->startWave(wave));
        EXPECT_EQ(hasMissionSave(), c.checkpoint);
    }
}

TEST_F(MissionLifecycleTest, ARestartedMissionBeginsWithoutTheLastBattlesExplosionsOrCountersAndWithItsAbilitiesIdle)
{
    // The state is filled before the mission starts, with one use of each of the two abilities
    // that are clicked below.
    start(0, 1, [](cGameState& state) {
        state.setInt("new_packs_already_shown", 1);
        state.setInt("godhands", 1);
        state.setInt("freeze", 1);
    });
    m_screen->setPaused(false);
    // These two clicks use the god hand and the freeze. The disabled buttons checked below are the
    // sign that both took effect, without which the restart would have nothing to undo.
    click(712, 40);
    click(784, 40);
    guiObject* godHand = m_screen->getHud()->getObject(cMissionScreen::kHudGodHand);
    guiObject* freeze = m_screen->getHud()->getObject(cMissionScreen::kHudFreeze);
    ASSERT_TRUE(godHand && freeze);
    ASSERT_FALSE(godHand->isEnabled()) << "the god hand runs";
    ASSERT_FALSE(freeze->isEnabled()) << "the freeze runs";
    const Engine::cVector2 at(300.0f, 300.0f);
    m_exploding->explode("exploding_soldier", &at, false);
    ASSERT_FALSE(m_exploding->getExplosions().empty());
    // Two different values other than 0, so that a counter the restart forgets shows up.
    m_state->setMissionCounter(0, 40);
    m_state->setMissionCounter(1, 7);

    m_screen->restartMission();
    EXPECT_TRUE(m_exploding->getExplosions().empty());
    EXPECT_EQ(m_state->getMissionCounter(0), 0) << "the battle's counters start again";
    EXPECT_EQ(m_state->getMissionCounter(1), 0);
    EXPECT_TRUE(paused()) << "the mission begins paused";
    EXPECT_TRUE(godHand->isEnabled());
    EXPECT_TRUE(freeze->isEnabled());
    EXPECT_FLOAT_EQ(m_screen->getGodHandTimeLeft(), 0.0f);
    EXPECT_FLOAT_EQ(m_screen->getFreezeTimeLeft(), 0.0f);
}

TEST_F(MissionLifecycleTest, AMissionStartReportsItsPlayAndItsLivesAreWhatTheLivesButtonBuysBack)
{
    start();
    // The recorder is created after the first start, so it holds just what the restart reports.
    progresstest::cScopedReports reports;
    m_screen->restartMission();
    std::vector<std::string> calls;
    for (const progresstest::sReportedEvent& event : reports.events())
        calls.push_back(event.call + " " + event.name);
    const std::vector<std::string> expected = {"timed play_mission", "end play_mission", "event play_world_0_level_0"};
    // The whole list is compared, so an additional event or a different order fails as well.
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(getWhereIs(), "wave_0_0_0");

    cBuyHealthsButton* lives = m_screen->getBuyHealthsButton();
    ASSERT_NE(lives, nullptr);
    EXPECT_EQ(lives->getLivesCap(), m_screen->getWorld()->getLives());
    // Three lives below the world's own number must be read as three missing: the button counts
    // from the cap checked above.
    m_state->setLives(m_screen->getWorld()->getLives() - 3);
    EXPECT_EQ(lives->getMissingLives(), 3);
}

TEST_F(MissionLifecycleTest, TheMenuDropsTheTipsAFocusLossTakesBackADraggedTowerAndTheOverDialogBlocks)
{
    start();
    m_toolTip = std::make_unique<cToolTip>();
    setToolTip(m_toolTip.get());
    m_toolTip->requestTip(1, Engine::cVector2(400.0f, 300.0f), false, true);
    ASSERT_FALSE(m_toolTip->isIdle());
    // A profile that allows ads (a new one does not).
    m_state->setInt(getProfileKeyName(kKeyAdsDisabled), 0);
    // Starts from a cleared state, so the 1 read under the menu must come from opening it.
    clearAdPopupState();
    typeEscape();
    frame();
    frame();
    ASSERT_EQ(m_screen->getState(), cGame::kMenuOpen);
    EXPECT_TRUE(m_toolTip->isIdle()) << "no hint over the menu";
    EXPECT_EQ(getAdPopupState(), 1) << "the menu frees the ad pop-up state (ads allowed, no notice)";
    typeEscape();
    frame();
    frame();
    ASSERT_EQ(m_screen->getState(), cGame::kRunning);
    EXPECT_EQ(getAdPopupState(), 0) << "the battle again: no pop-up";
    updateAdPopupState();

    loadTowersHierarchies(true);
    m_screen->setPaused(false);
    getTowersManager()->createFloatingTower(0, cTowersManager::kFloatingBought, 0);
    ASSERT_TRUE(getTowersManager()->isFloating());
    // Stands for the lost focus. The tower is still in the air at this moment, and it must vanish
    // without being built while the battle pauses.
    m_screen->onPause(true);
    EXPECT_FALSE(getTowersManager()->isFloating());
    EXPECT_TRUE(getTowersManager()->getTowers().empty()) << "nothing was built";
    EXPECT_TRUE(paused());

    EXPECT_FALSE(m_screen->isUiBlocking());
    cMissionOver* over = m_screen->getMissionOverDialog(true);
    over->show(true);
    EXPECT_TRUE(m_screen->isUiBlocking());
    over->show(false);
    EXPECT_FALSE(m_screen->isUiBlocking());
}

// Shrinks the camera's allowed range while a press is held on the towers bar. The idle step comes
// first to show that the later move belongs to the held press.
TEST_F(MissionLifecycleTest, WhileTheTowersBarHoldsAPressTheCameraKeepsItsBoundsForANewScreenSize)
{
    start();
    m_screen->setPaused(false);
    cPanZoom* camera = m_screen->getPanZoom();
    cTowersBarV1* bar = m_screen->getTowersBar();
    ASSERT_TRUE(camera && bar);
    const cWorld* world = m_screen->getWorld();
    const Engine::cVector2 before = camera->getOffset();
    Engine::cVector2 slot;
    bar->getTowerSlotPoint(0, slot);

    // The drawing surface grows past the map: the visible rectangle's far edges meet the map's.
    constexpr float kWidth = 1100.0f, kHeight = 800.0f;
    // The surface shows its size divided by the zoom in map units, so 1100 pixels at a zoom of 2
    // would show 550. The furthest offset is the map's size less that.
    const float zoom = camera->getZoom();
    const float right = static_cast<float>(world->getMapWidth()) - kWidth / zoom;
    const float bottom = static_cast<float>(world->getMapHeight()) - kHeight / zoom;
    // The old offset must lie beyond both new limits; otherwise the camera could stay where it is
    // and the last checks would prove nothing.
    ASSERT_LT(right, before.x);
    ASSERT_LT(bottom, before.y);
    m_renderer->init(20000, static_cast<int>(kWidth), static_cast<int>(kHeight));
    step();
    EXPECT_FLOAT_EQ(camera->getOffset().x, before.x) << "an idle bar leaves the camera to the drawing pass";
    press(static_cast<int>(slot.x), static_cast<int>(slot.y) + 20);
    step();
    ASSERT_FALSE(bar->isReady()) << "the bar holds the press";
    step();
    EXPECT_NEAR(camera->getOffset().x, right, 1e-3f);
    EXPECT_NEAR(camera->getOffset().y, bottom, 1e-3f);
    release(static_cast<int>(slot.x), static_cast<int>(slot.y) + 20);
    step();
    // Back to 960 x 640, the size that the click points are reckoned for.
    m_renderer->init(20000, 960, 640);
}
