// The mission screen on the default content, headless (SDL's offscreen driver), keys and clicks
// as SDL events, the manual clock and the seeded generator: a mission begins paused, the
// shortcuts act on the press only, the battle's slices, an open confirmation stops everything,
// the in-game menu (and a drag it ends, as the base's fall does), the next mission, unloading,
// and a scripted battle on the first mission.
#include "missionscreenkit.h"

#include "editor/editor.h"
#include "editor/patheditormode.h"
#include "game/constructions/constructionsmanager.h"
#include "game/constructions/crossroad.h"
#include "game/constructions/engineeringconstruction.h"
#include "game/towersbar/towersbar.h"
#include "game/towersbar/towerslot.h"
#include "motion/path.h"
#include "game/towers/towerinfo.h"
#include "controls/dialog.h"
#include "ui/guibuttonex.h"
#include "controls/pricebutton.h"
#include "common/herotowerproperties.h"
#include "game/panzoom.h"
#include "game/enemies/enemybase.h"
#include "game/enemies/enemymanager.h"
#include "game/waveunits.h"
#include "game/world.h"

#include <cmath>
#include <string>
#include <vector>


namespace
{
    using namespace missionscreentest;
    using namespace dialogtest;
}

// A new mission waits paused. Ten seconds of steps have to leave the field empty and the wave
// clock at exactly zero, so the tests below that need movement first tap a speed key or call
// setPaused(false).
TEST_F(MissionScreenTest, AMissionBeginsPausedAtItsFirstWaveAndNothingMoves)
{
    start();
    EXPECT_EQ(getRunningMission(), m_screen.get());
    EXPECT_EQ(m_screen->getEditor(), nullptr) << "no world editor without the developer setting";
    EXPECT_FALSE(m_screen->isUiBlocking());
    EXPECT_TRUE(paused());
    EXPECT_FALSE(speedUp());
    ASSERT_NE(m_screen->getWorld(), nullptr);
    // Waves are indexed from 0, so with two waves the last one has index 1. The battle tests below
    // derive their end condition from this count minus one.
    EXPECT_EQ(m_screen->getWorld()->getWavesCount(), 2);
    EXPECT_EQ(m_screen->getWorld()->getCurrentWaveIndex(), 0);
    EXPECT_NE(getEnemyManager(), nullptr);
    stepFor(10.0f);
    EXPECT_EQ(enemyCount(), 0u);
    EXPECT_FLOAT_EQ(m_screen->getWorld()->getWaveTime(), 0.0f);
}

TEST_F(MissionScreenTest, ShortcutsActOnThePressOnly)
{
    start();
    key(SDL_SCANCODE_SPACE, SDLK_SPACE, true);
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_FALSE(paused()) << "held, Space toggled once";
    // The release goes through a frame of its own, so the next Space tap counts as a new press and
    // not as the old one still being held.
    key(SDL_SCANCODE_SPACE, SDLK_SPACE, false);
    frame();
    tap(SDL_SCANCODE_2, SDLK_2);
    EXPECT_FALSE(paused());
    EXPECT_TRUE(speedUp());
    // Pausing drops the speed-up for good: the second Space brings the battle back at normal
    // speed, although it was running fast when it was paused.
    tap(SDL_SCANCODE_SPACE, SDLK_SPACE);
    EXPECT_TRUE(paused());
    EXPECT_FALSE(speedUp()) << "a pause switches speed-up off";
    tap(SDL_SCANCODE_SPACE, SDLK_SPACE);
    EXPECT_FALSE(paused());
    EXPECT_FALSE(speedUp()) << "it resumes at normal speed";
    struct sCase
    {
        SDL_Scancode scancode;
        SDL_Keycode code;
        bool speedUp;
    };
    // Each row starts from a pause, so one tap has to do two things: resume the battle and choose
    // its speed. Both 2 keys give speed-up, and both 1 keys give normal speed.
    for (const sCase& c : {sCase{SDL_SCANCODE_KP_2, SDLK_KP_2, true}, sCase{SDL_SCANCODE_1, SDLK_1, false},
                           sCase{SDL_SCANCODE_KP_2, SDLK_KP_2, true}, sCase{SDL_SCANCODE_KP_1, SDLK_KP_1, false}})
    {
        m_screen->setPaused(true);
        tap(c.scancode, c.code);
        EXPECT_FALSE(paused()) << c.scancode;
        EXPECT_EQ(speedUp(), c.speedUp) << c.scancode;
    }
}

TEST_F(MissionScreenTest, TheBattleRunsInSlicesOfAtMostOneSixtiethAndPutsTheEmitterScaleBack)
{
    struct sCase
    {
        float time;
        std::vector<float> slices;
    };
    // With kFrame as one sixtieth (about 0.0167), 0.04 gives two full slices and a rest of about
    // 0.0067, and 0.025 gives one full slice and about 0.0083. The slices add up to the time
    // passed in, the rest comes last, and a time of zero gives no slice at all, not an empty one.
    const sCase cases[] = {{0.04f, {kFrame, kFrame, 0.04f - 2 * kFrame}}, {0.025f, {kFrame, 0.025f - kFrame}}, {0.0f, {}}};
    for (const sCase& c : cases)
    {
        const std::vector<float> slices = cMissionScreen::sliceBattleTime(c.time);
        // The sizes are asserted before the values are compared, because the loop below indexes
        // both lists with the length of the first.
        ASSERT_EQ(slices.size(), c.slices.size()) << c.time;
        for (size_t i = 0; i < slices.size(); ++i)
            EXPECT_NEAR(slices[i], c.slices[i], 1e-6f) << c.time;
    }
    start();
    m_screen->setPaused(false);
    // The step uses the same 0.04 as the first table row. The wave clock must gain exactly that
    // much, where three whole frames would add 0.05. The emitter flag and scale are static, so a
    // value left changed by the battle would carry over to whatever emitters are updated next.
    m_screen->stepBattle(0.04f);
    EXPECT_TRUE(cEmitter::s_updateEnabled);
    EXPECT_FLOAT_EQ(cEmitter::s_timeScale, 1.0f);
    EXPECT_NEAR(m_screen->getWorld()->getWaveTime(), 0.04f, 1e-5f);
}

TEST_F(MissionScreenTest, AnOpenConfirmationStopsEverythingEvenAFallingBase)
{
    start();
    // The battle has to be running here: in a paused mission the wave clock stands still anyway,
    // and the check on it below would prove nothing.
    m_screen->setPaused(false);
    m_screen->getConfirmation()->open("game/confirmation_restart.xml", nullptr, nullptr);
    // Setting the lives only changes the game state. The fall is noticed by the mission's update,
    // and that does not get so far while the confirmation is open.
    m_state->setLives(0);
    // The clock is read with the confirmation already open, so the thirty steps must leave it at
    // this very value.
    const float clock = m_screen->getWorld()->getWaveTime();
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(step(), 0);
    EXPECT_FALSE(paused()) << "the base's fall is not seen yet";
    EXPECT_FLOAT_EQ(m_screen->getWorld()->getWaveTime(), clock);
    // With the confirmation closed, a single frame is enough for the mission to notice the lives
    // that reached zero thirty steps earlier. The fall is put off, not lost.
    m_screen->getConfirmation()->close();
    frame();
    EXPECT_TRUE(paused()) << "the fall pauses the battle";
    // No resurrection is offered: defeat after the death countdown (its banner, then the
    // mission-over dialog).
    EXPECT_TRUE(stepUntil([&] { return m_screen->getState() == cGame::kDefeat || m_screen->getState() == cGame::kMissionOver; }, 60.0f))
        << m_screen->getState();
    // The key is made of the world and mission indices, both 0 here. The second argument is what
    // getInt returns when nothing was stored, so a missing record reads as 0 and fails the check.
    EXPECT_EQ(m_state->getInt("world_0_mission_0_state", 0), 5) << "the defeat is recorded";
}

// The same key works in both directions: it opens the menu from a running battle and closes it
// from an open menu. The UI block has to follow the menu's state each time, or the battlefield
// would keep refusing input after the return.
TEST_F(MissionScreenTest, TheBackKeyOpensTheMenuWhoseButtonsReturnTheirCodes)
{
    start();
    typeEscape();
    frame();
    frame();
    EXPECT_EQ(m_screen->getState(), cGame::kMenuOpen);
    // Asserted, not just expected, because the next Escape is meant for the menu; with no menu
    // shown it would open one, and the checks below would then mislead.
    ASSERT_TRUE(m_screen->getInGameMenu()->isShown());
    EXPECT_TRUE(m_screen->isUiBlocking());
    // The menu's right button (or the back key) returns to the battle.
    typeEscape();
    frame();
    frame();
    EXPECT_EQ(m_screen->getState(), cGame::kRunning);
    EXPECT_FALSE(m_screen->isUiBlocking());
}

// Three kinds of step are walked through: from mission 3 to 4 within world 0, from mission 4 to
// mission 0 of world 1, and from mission 4 of world 1, which has no successor and brings up the
// notice instead.
TEST_F(MissionScreenTest, TheNextMissionFollowsInTheWorldThenInTheNextWorldThenTheCampaignIsDone)
{
    start(0, 3);
    m_screen->goToNextMission();
    EXPECT_EQ(m_state->getCurrentMission(), 4);
    // frame() passes on the code returned by the screen's update. A code is given out by one
    // update and then cleared, so whoever drives the screen has to act on it at once; the next
    // frame already returns 0.
    EXPECT_EQ(frame(), cMissionScreen::kCodeShopBeforeNext);
    EXPECT_EQ(frame(), 0) << "the code is handed over once";
    m_screen->goToNextMission();
    EXPECT_EQ(m_state->getCurrentWorld(), 1);
    EXPECT_EQ(m_state->getCurrentMission(), 0);
    // The world with index 1 is the second one, hence a count of at least 2. Its first mission
    // must also have its state set to 1, as checked next.
    EXPECT_GE(m_state->getInt("unlocked_worlds", 0), 2);
    EXPECT_EQ(m_state->getInt("world_1_mission_0_state", 0), 1);
    // This frame takes up any code left from the step into the next world. Otherwise the loop
    // further down, which stops at the first code other than 0, could mistake it for the answer to
    // the notice.
    frame();
    ASSERT_TRUE(m_screen->loadWorld(1, 4));
    m_screen->goToNextMission();
    ASSERT_NE(m_screen->getAllMissionsDialog(), nullptr);
    EXPECT_TRUE(m_screen->isUiBlocking());
    typeEscape();
    // The number of frames the dialog needs to close is left open, up to five. The loop has to
    // stop at the first code, because one more frame would overwrite it with 0.
    int code = 0;
    for (int i = 0; i < 5 && code == 0; ++i)
        code = frame();
    EXPECT_EQ(code, cMissionScreen::kCodeSelection) << "closing the notice goes to the selection";
}

TEST_F(MissionScreenTest, UnloadingEndsTheRunningMission)
{
    start();
    // After unloading, the global accessors must return null as well as the screen's own world,
    // since other code reaches the mission through them. An update of the unloaded screen is still
    // allowed and returns 0.
    m_screen->unloadAll();
    EXPECT_EQ(getRunningMission(), nullptr);
    EXPECT_EQ(getEnemyManager(), nullptr);
    EXPECT_EQ(m_screen->getWorld(), nullptr);
    EXPECT_EQ(m_screen->update(kFrame), 0);
    m_screen->enter();
    // The work is done in the loop's condition: each loadPending() call carries the load on and
    // returns true once it is finished. The limit of 10000 turns a load that never ends into a
    // failed check below instead of a hanging test.
    for (int i = 0; i < 10000 && !m_screen->loadPending(); ++i)
    {
    }
    EXPECT_EQ(getRunningMission(), m_screen.get()) << "entered again";
}

TEST_F(MissionScreenTest, TheDeveloperSettingOpensTheWorldEditorOverTheMission)
{
    // The flag is set before start(), because the editor has to be there as soon as the mission
    // is.
    m_worldEditor = true;
    start();
    cEditor* editor = m_screen->getEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isActive());
    EXPECT_TRUE(m_screen->isUiBlocking()) << "the battlefield and the towers bar take no pointer";
    tap(SDL_SCANCODE_TAB, SDLK_TAB);
    EXPECT_EQ(editor->getCurrentMode(), cEditor::kPathMode) << "the editor runs in the mission's frame";
    // The path mode is fetched through the base type, so the cast is checked before use. The
    // pointer belongs to the editor and stays usable only as long as the editor does.
    auto* paths = dynamic_cast<cPathEditorMode*>(editor->getMode(cEditor::kPathMode));
    ASSERT_NE(paths, nullptr);
    EXPECT_FALSE(paths->getPaths().empty()) << "the first mission's roads";

    // The next mission's level reaches the same editor.
    m_screen->goToNextMission();
    // Because the editor object is the same after the change of mission, the paths pointer taken
    // earlier can still be read on the next line.
    EXPECT_EQ(m_screen->getEditor(), editor);
    EXPECT_FALSE(paths->getPaths().empty());
    // This deletes the editor, so neither editor nor paths may be used from here on; only the
    // screen's getter is asked.
    m_screen->unloadAll();
    EXPECT_EQ(m_screen->getEditor(), nullptr) << "deleted with the mission";
}

TEST_F(MissionScreenTest, TheConstructionsTakeTheMissionsCrossroadsAndRunWithTheBattle)
{
    // The first world's last mission: its two roads cross under one crossroad.
    start(0, 4);
    cConstructionsManager* constructions = getConstructionsManager();
    ASSERT_NE(constructions, nullptr);
    ASSERT_EQ(constructions->getCrossroads().size(), 1u);
    const auto& stretches = constructions->getCrossroads().front()->getStretches();
    ASSERT_EQ(stretches.size(), 2u) << "one stretch of each road";
    // Two stretches alone could both lie on one road. Different branches show that the crossing
    // joins two roads.
    EXPECT_NE(stretches[0].branch, stretches[1].branch);
    EXPECT_FALSE(constructions->getGoalPoints().empty());

    // The battle updates the constructions: a broken wire leaves in the next frame.
    tap(SDL_SCANCODE_2, SDLK_2);
    // The point in the middle of the road's list is taken, well away from either end. getPoint()
    // reports failure through its result, and the spot would then be meaningless, hence the
    // assertion.
    cPath* road = m_screen->getWorld()->getPaths().front().get();
    Engine::cVector2 spot;
    ASSERT_TRUE(road->getPoint(road->getPointsCount() / 2, spot));
    cEngineeringConstruction* wire = constructions->createBarbWire(spot, road);
    ASSERT_NE(wire, nullptr);
    // destroy() does not take the wire out of the manager's list by itself; the next battle update
    // does. The speed key tapped above is therefore needed, since a paused battle would leave the
    // wire where it is.
    wire->destroy();
    frame();
    EXPECT_TRUE(constructions->getThrownConstructions().empty());

    // A restart keeps the mission's crossroads, once.
    m_screen->restartMission();
    // The manager is asked for again, so the test does not depend on the restart keeping the old
    // object. A count of 1 rules out both a lost crossroad and one added a second time on top of
    // the first.
    EXPECT_EQ(getConstructionsManager()->getCrossroads().size(), 1u);
    EXPECT_TRUE(getConstructionsManager()->getThrownConstructions().empty());
}

TEST_F(MissionScreenTest, ScriptedBattleOnTheFirstMission)
{
    // Lives and money frame by frame, for the same seed twice.
    auto run = [this](std::vector<std::pair<int, int>>& trace) {
        // Every call begins a mission from its start and appends one pair of lives and money per
        // step. No tower is built, so the outcome depends only on the waves and the seed.
        start();
        tap(SDL_SCANCODE_2, SDLK_2);
        size_t mostEnemies = 0;
        int lastWave = 0;
        const int lastIndex = m_screen->getWorld()->getWavesCount() - 1;
        // The wave index is tested along with the state, because clearing the first wave must not
        // end the run; only the last one, index 1 here, does.
        auto over = [&] { return m_screen->getState() == cGame::kWaveCleared && m_screen->getWorld()->getCurrentWaveIndex() == lastIndex; };
        // The limit is 36000 steps, ten minutes at sixty steps a second. A battle that gets stuck
        // ends there and fails the state check below.
        for (int i = 0; i < 60 * 600 && !over(); ++i)
        {
            step();
            // The highest count is kept, because the field is empty again by the time the last
            // wave is cleared.
            mostEnemies = std::max(mostEnemies, enemyCount());
            lastWave = m_screen->getWorld()->getCurrentWaveIndex();
            trace.emplace_back(m_state->getLives(), m_state->getGameMoney());
        }
        EXPECT_GT(mostEnemies, 0u) << "the waves spawn their units";
        EXPECT_EQ(lastWave, 1);
        EXPECT_EQ(m_screen->getState(), cGame::kWaveCleared) << "the last wave is cleared";
        // With nothing to stop them, all eight enemies get through and 12 of the 20 lives remain.
        // The tower test further down uses the same figure as its baseline.
        EXPECT_EQ(m_state->getLives(), 20 - 8) << "each of the eight enemies took a life";
    };
    std::vector<std::pair<int, int>> first, second;
    run(first);
    m_screen->restartMission();
    EXPECT_EQ(m_screen->getWorld()->getCurrentWaveIndex(), 0) << "a restart returns to the first wave";
    EXPECT_EQ(m_state->getLives(), 20);
    // The fixture is torn down and set up by hand so that the second run starts from the same seed
    // and a fresh state. A restart alone would carry on with a generator the first run has already
    // advanced. The framework's own TearDown at the end then matches this SetUp.
    TearDown();
    SetUp();
    run(second);
    // Comparing the whole lists covers their length too: both runs must clear the last wave on the
    // same step, not merely end with equal lives and money.
    EXPECT_EQ(first, second) << "the same seed plays the same battle";
}

TEST_F(MissionScreenTest, TheLayoutsTuningAndTheSupplyCountersOfANewPlayer)
{
    // The god hand without its own element takes the repair button's time; no death time-out.
    writeData("game/game.xml", "<game coins_to_stars=\"5\"><btnrepair time=\"7\"/><btnfreeze time=\"3\" freeze_slow_cooficent=\"0.5\"/>"
                               "<btnsecuritystrike radius=\"300\" speed=\"150\"/></game>");
    // Settings number 2 governs the god hands (kind 3) and number 3 the security strikes.
    const std::string settingsPath = dataFolder() + "common/app_settings.xml";
    std::string settings = qmtest::readFile(settingsPath);
    const std::string strikes = "supplies_3_available=\"1\"";
    // The text must be found before it is replaced: std::string::replace throws when its position
    // is npos, and a changed settings file should show up as a plain failure here.
    ASSERT_NE(settings.find(strikes), std::string::npos);
    settings.replace(settings.find(strikes), strikes.size(), "supplies_3_available=\"0\"");
    writeData("common/app_settings.xml", settings);
    // Both data files have to be written before this call, as the mission takes its layout and
    // settings from them when it starts.
    start();
    // The layout has no time for the god hand, so the 7 comes from btnrepair. The freeze and the
    // strike have elements of their own and keep their own values, and the death countdown, for
    // which nothing is given, gets 0.
    EXPECT_FLOAT_EQ(m_screen->getGodHandDuration(), 7.0f);
    EXPECT_FLOAT_EQ(m_screen->getFreezeDuration(), 3.0f);
    EXPECT_FLOAT_EQ(m_screen->getFreezeSlowFactor(), 0.5f);
    EXPECT_FLOAT_EQ(m_screen->getStrikeRadius(), 300.0f);
    EXPECT_FLOAT_EQ(m_screen->getDeathCountDown().m_duration, 0.0f);
    // The layout sets coins_to_stars to 5, so an amount of 3 converts to 3 x 5 = 15.
    EXPECT_EQ(convertCurrency(2, 1, 3), 15);
    // hasInt() tells a counter that was never created from one that is zero. A supply switched off
    // in the settings gets no counter at all, whereas a getInt() with default 0 would look the
    // same in both cases.
    EXPECT_TRUE(m_state->hasInt("godhands"));
    EXPECT_FALSE(m_state->hasInt("securitystrikes"));
    EXPECT_EQ(m_screen->getHud()->getObject(cMissionScreen::kHudPause), nullptr) << "a layout without the HUD";
    m_screen->setPaused(false);
    EXPECT_FALSE(paused()) << "the game state carries the pause without its check box";
    m_screen->setPaused(true);
    EXPECT_TRUE(paused());
}

TEST_F(MissionScreenTest, TheUnitsAskThroughTheRunningMissionAndSpendSupplies)
{
    start();
    // The default confirmations are 480 x 288, centred: their left button's middle is here.
    constexpr int kYesX = 240 + 40 + 90, kYesY = 176 + 212 + 28;
    int sold = 0;
    // Showing the confirmation runs nothing yet. The callback is called by the click on the left
    // button, and a count instead of a flag would also reveal a second call.
    getRunningMission()->showSellConfirmation([&] { ++sold; });
    EXPECT_TRUE(m_screen->isUiBlocking());
    clickWith(kYesX, kYesY, [&] { m_screen->update(kFrame); });
    EXPECT_EQ(sold, 1);
    EXPECT_FALSE(m_screen->isUiBlocking());

    int paid = 0;
    // Paying in stars is offered while the stars cover the amount.
    m_state->setStars(100);
    showNotEnoughCurrencyDialog(cConfirmation::kMoney, 30, [&] { ++paid; }, nullptr);
    ASSERT_TRUE(m_screen->getConfirmation()->isOpen());
    clickWith(kYesX, kYesY, [&] { m_screen->update(kFrame); });
    EXPECT_EQ(paid, 1);

    m_state->setInt("godhands", 3);
    // The stored key has this spelling. The table below finds its value under id 29, so a
    // corrected spelling here would leave that stock at 0.
    m_state->setInt("ressurections", 2);
    struct sCase
    {
        int id;
        int stock;
    };
    for (const sCase& c : {sCase{31, 3}, sCase{29, 2}, sCase{27, 0}, sCase{34, 0}})
        EXPECT_EQ(getSupplyStockById(c.id), c.stock) << c.id;
    getRunningMission()->useSupply(31, 2);
    // An id other than the god hand's must leave the god hands alone: 3 - 2 = 1 remains, where
    // spending from the same counter twice would not.
    getRunningMission()->useSupply(40, 2);
    EXPECT_EQ(getSupplyStockById(31), 1);
    getRunningMission()->spendResurrection();
    EXPECT_EQ(getSupplyStockById(29), 1);
}

TEST_F(MissionScreenTest, ATowerOnTheFirstMissionKillsEnemiesAndPaysForThem)
{
    start();
    loadTowersHierarchies(true);
    cTowersHierarchy* hierarchy = getTowersHierarchy(0);
    ASSERT_NE(hierarchy, nullptr);
    // Beside the first road's bend, in reach of the whole middle of the road.
    const Engine::cVector2 at(330.0f, 340.0f);
    // createTower() only makes the tower; it takes part in the battle once addTower() has handed
    // it to the manager. This way round the bar no price is involved.
    cTowerBase* tower = getTowersManager()->createTower(0, hierarchy->getRootNode(0), 0, &at, false);
    ASSERT_NE(tower, nullptr);
    getTowersManager()->addTower(tower);
    const int money = m_state->getGameMoney();
    tap(SDL_SCANCODE_2, SDLK_2);
    // The highest amount seen is compared, not the final one, so money that goes down again later
    // cannot hide what the kills brought in.
    int mostMoney = money;
    const int lastIndex = m_screen->getWorld()->getWavesCount() - 1;
    for (int i = 0; i < 60 * 600; ++i)
    {
        step();
        mostMoney = std::max(mostMoney, m_state->getGameMoney());
        if (m_screen->getState() == cGame::kWaveCleared && m_screen->getWorld()->getCurrentWaveIndex() == lastIndex)
            break;
    }
    EXPECT_EQ(m_screen->getState(), cGame::kWaveCleared);
    EXPECT_GT(m_state->getKilledEnemies(), 0) << "the tower shot some of the soldiers";
    EXPECT_GT(mostMoney, money) << "kills pay";
    // Without a tower the same mission ends with 12 lives, as the scripted battle shows. More than
    // that means the tower stopped at least one enemy from getting through.
    EXPECT_GT(m_state->getLives(), 20 - 8);
}

TEST_F(MissionScreenTest, ATowerDraggedOutOfTheBarIsBuiltWhereItIsDroppedAndShoots)
{
    start();
    loadTowersHierarchies(true);
    cTowersManager* towers = getTowersManager();
    cTowersBarV1* bar = m_screen->getTowersBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->getTowerSlot(0), nullptr);
    m_state->setGameMoney(1000);
    // The first price is the one for building; the next entry is what the first upgrade costs, as
    // the panel test uses it.
    const int price = getTowersHierarchy(0)->getRootNode(0)->m_price[0];
    frame();

    // A point on the first slot, and the screen point of a place beside the first road's bend.
    const Engine::cVector2 slot = pointOnTowerSlot(*bar, 0);
    // A negative x marks a slot for which no point on the screen was found; pressing there would
    // test nothing.
    ASSERT_GE(slot.x, 0.0f) << "the slot is on screen";
    Engine::cVector2 place(330.0f, 340.0f);
    m_screen->getWorld()->snapToTowerPlace(place);
    ASSERT_GE(m_screen->getWorld()->getCellValue(place), 1);
    // worldToScreen() changes its argument, so it gets a copy. The place itself stays in world
    // coordinates for the later check of the tower's position.
    Engine::cVector2 drop = place;
    m_screen->getPanZoom()->worldToScreen(drop);

    // The top edges of the free places of value 1 clear of the HUD, the bar and the drop point:
    // at rest only the ground shows there (the marks lie well inside), while a tower is dragged
    // the framed placement looks.
    cWorld* world = m_screen->getWorld();
    std::vector<Engine::cVector2> corners;
    std::vector<Engine::cVector2> centres;
    world->collectCellCentres(1, centres);
    // half is measured in world units, for getting from a cell's centre to its corner, while side
    // is a cell's edge in screen pixels and therefore includes the zoom.
    const float half = static_cast<float>(world->getCellSize()) * 0.5f;
    const float side = static_cast<float>(world->getCellSize()) * m_screen->getPanZoom()->getZoom();
    for (const Engine::cVector2& centre : centres)
    {
        Engine::cVector2 corner(centre.x - half, centre.y - half);
        m_screen->getPanZoom()->worldToScreen(corner);
        // The whole cell has to fit between x 240 and 940 and y 150 and 520, which is why side is
        // added for the right and bottom limits.
        const bool clear = corner.x > 240.0f && corner.y > 150.0f && corner.x + side < 940.0f && corner.y + side < 520.0f;
        // The distance is the sum of both axes and must exceed one cell. The drop cell itself (0)
        // and its direct neighbours (one cell) are left out, since the dragged tower could cover
        // them; a diagonal neighbour (two cells) stays in.
        if (clear && std::abs(centre.x - place.x) + std::abs(centre.y - place.y) > 2.0f * half)
            corners.push_back(corner);
    }
    ASSERT_GE(corners.size(), 4u);
    // From each corner a strip five pixels high is read, eight pixels short of the cell's left and
    // right ends. The corners are visited in the same order each time, so entry i of two readings
    // is the same screen pixel.
    auto edges = [&] {
        std::vector<uint32_t> out;
        for (const Engine::cVector2& corner : corners)
            for (uint32_t argb : pixels(static_cast<int>(corner.x) + 8, static_cast<int>(corner.y), static_cast<int>(corner.x + side) - 8,
                                        static_cast<int>(corner.y) + 5))
                out.push_back(argb);
        return out;
    };
    const std::vector<uint32_t> atRest = edges();

    press(static_cast<int>(slot.x), static_cast<int>(slot.y));
    frame();
    // Thirty pixels upwards leave the bar, and that is what turns the press into a drag. The tower
    // may take up to four frames to appear.
    move(static_cast<int>(slot.x), static_cast<int>(slot.y) - 30);
    for (int i = 0; i < 4 && !towers->isFloating(); ++i)
        frame();
    ASSERT_TRUE(towers->isFloating()) << "the drag out of the bar picked up a tower";
    move(static_cast<int>(drop.x), static_cast<int>(drop.y));
    frame();
    frame();
    EXPECT_EQ(m_screen->getWorld()->getPlacementLevel(), 1) << "the places a tower of the first kind fits glow";
    const std::vector<uint32_t> dragging = edges();
    ASSERT_EQ(dragging.size(), atRest.size());
    // The mean change per colour channel is worked out, leaving alpha aside. A pixel going from
    // 0x102030 to 0x304050 differs by 32 in each channel and adds 96, so a picture changed like
    // that throughout would give 32, above the limit of 20.
    double change = 0.0;
    for (size_t i = 0; i < atRest.size(); ++i)
        for (int shift : {16, 8, 0})
            change += std::abs(static_cast<int>((atRest[i] >> shift) & 0xFF) - static_cast<int>((dragging[i] >> shift) & 0xFF));
    change /= static_cast<double>(3 * atRest.size());
    EXPECT_GT(change, 20.0) << "the free places come up in their placement looks while the tower is dragged";
    release(static_cast<int>(drop.x), static_cast<int>(drop.y));
    frame();
    frame();
    EXPECT_FALSE(towers->isFloating());
    EXPECT_EQ(m_screen->getWorld()->getPlacementLevel(), 0);
    ASSERT_EQ(towers->getTowers().size(), 1u) << "the dropped tower stands";
    cTowerBase* tower = towers->getTowers().front();
    EXPECT_EQ(tower->getKind(), 0);
    // The drop point was cut to whole pixels on its way through the mouse events, yet the tower
    // has to stand exactly on the place's centre. The manager therefore snaps it and does not use
    // the pointer's position as it comes.
    EXPECT_FLOAT_EQ(tower->getPosition().x, place.x);
    EXPECT_FLOAT_EQ(tower->getPosition().y, place.y);
    EXPECT_EQ(m_state->getGameMoney(), 1000 - price);
    EXPECT_EQ(towers->getTowersBuilt(), 1);

    // The battle runs and the new tower shoots the soldiers.
    tap(SDL_SCANCODE_2, SDLK_2);
    EXPECT_TRUE(stepUntil([&] { return m_state->getKilledEnemies() > 0; }, 600.0f));
}

// Once the base has fallen the towers stand still until the countdown decides: the bar gives
// out no tower then, which would hang over the field where the drag left it.
TEST_F(MissionScreenTest, NoTowerLeavesTheBarDuringTheDeathCountdown)
{
    start();
    loadTowersHierarchies(true);
    cTowersManager* towers = getTowersManager();
    // Enough money is given that a refused pick-up cannot be put down to the price.
    m_state->setGameMoney(1000);
    frame();
    const Engine::cVector2 slot = pointOnTowerSlot(*m_screen->getTowersBar(), 0);
    ASSERT_GE(slot.x, 0.0f) << "the slot is on screen";
    Engine::cVector2 drop(330.0f, 340.0f);
    m_screen->getWorld()->snapToTowerPlace(drop);
    m_screen->getPanZoom()->worldToScreen(drop);

    // The fall is noticed only in a running battle, so the pause has to go before the lives are
    // taken and the frame is run.
    m_screen->setPaused(false);
    m_state->setLives(0);
    frame();
    ASSERT_GT(m_screen->getDeathCountDown().m_timeLeft, 0.0f) << "the base fell: the countdown runs";
    // The press, the pull of thirty pixels and the four frames are the same as in the test where
    // the drag succeeds. A refusal here thus comes from the countdown and not from the gesture.
    press(static_cast<int>(slot.x), static_cast<int>(slot.y));
    frame();
    move(static_cast<int>(slot.x), static_cast<int>(slot.y) - 30);
    for (int i = 0; i < 4; ++i)
        frame();
    EXPECT_FALSE(towers->isFloating()) << "no tower is picked up";
    move(static_cast<int>(drop.x), static_cast<int>(drop.y));
    frame();
    release(static_cast<int>(drop.x), static_cast<int>(drop.y));
    frame();
    frame();
    EXPECT_FALSE(towers->isFloating());
    EXPECT_TRUE(towers->getTowers().empty()) << "nothing is built";
    EXPECT_EQ(m_state->getGameMoney(), 1000);
    EXPECT_GT(m_screen->getDeathCountDown().m_timeLeft, 0.0f) << "all of it within the countdown";
}

// The base falls while a tower dragged out of the bar hovers over the field: the towers stand
// still from then on, and the drag ends unpaid with the battle's stop instead of leaving the tower
// hanging frozen over the field through the countdown.
TEST_F(MissionScreenTest, ATowerHeldWhenTheBaseFallsGoesBackUnpaid)
{
    start();
    loadTowersHierarchies(true);
    cTowersManager* towers = getTowersManager();
    m_state->setGameMoney(1000);
    frame();
    const Engine::cVector2 place = freePlaceOnScreen();
    // The helper leaves the tower floating with the button still pressed. Without that state the
    // fall would have no drag to end, hence the assertion.
    ASSERT_TRUE(holdTowerFromBarAt(place));
    m_screen->setPaused(false);
    m_state->setLives(0);
    frame();
    ASSERT_GT(m_screen->getDeathCountDown().m_timeLeft, 0.0f) << "the base fell";
    EXPECT_FALSE(towers->isFloating()) << "the drag ended with the fall";
    // The button is let go only after the drag has ended. This late release must not be taken for
    // a drop, or the tower would be built and paid for during the countdown.
    release(static_cast<int>(place.x), static_cast<int>(place.y));
    frame();
    EXPECT_TRUE(towers->getTowers().empty()) << "nothing is built";
    EXPECT_EQ(m_state->getGameMoney(), 1000) << "nothing is paid";
}

// The back key during a drag out of the bar: the drag ends unpaid before the menu opens, and
// nothing is built where the tower hovered when the menu closes and the press is let go.
TEST_F(MissionScreenTest, TheBackKeyDuringADragEndsItUnpaidBeforeTheMenuOpens)
{
    start();
    loadTowersHierarchies(true);
    cTowersManager* towers = getTowersManager();
    m_state->setGameMoney(1000);
    frame();
    const Engine::cVector2 slot = pointOnTowerSlot(*m_screen->getTowersBar(), 0);
    ASSERT_GE(slot.x, 0.0f) << "the slot is on screen";
    Engine::cVector2 drop(330.0f, 340.0f);
    m_screen->getWorld()->snapToTowerPlace(drop);
    m_screen->getPanZoom()->worldToScreen(drop);

    press(static_cast<int>(slot.x), static_cast<int>(slot.y));
    frame();
    move(static_cast<int>(slot.x), static_cast<int>(slot.y) - 30);
    for (int i = 0; i < 4 && !towers->isFloating(); ++i)
        frame();
    ASSERT_TRUE(towers->isFloating());
    move(static_cast<int>(drop.x), static_cast<int>(drop.y));
    frame();
    // The button is held down from here until after the menu has closed, so the press outlives
    // both the drag and the menu.
    typeEscape();
    frame();
    frame();
    ASSERT_EQ(m_screen->getState(), cGame::kMenuOpen);
    EXPECT_FALSE(towers->isFloating()) << "the drag ended as the menu opened";
    typeEscape();
    frame();
    frame();
    ASSERT_EQ(m_screen->getState(), cGame::kRunning);
    // The battle is running again and the pointer is still over a free place, so a drag that had
    // merely been suspended would build its tower now.
    release(static_cast<int>(drop.x), static_cast<int>(drop.y));
    frame();
    frame();
    EXPECT_FALSE(towers->isFloating());
    EXPECT_TRUE(towers->getTowers().empty()) << "nothing is built";
    EXPECT_EQ(m_state->getGameMoney(), 1000) << "nothing is paid";
}

TEST_F(MissionScreenTest, ThePanelOfATowerUpgradesRepairsAndSellsIt)
{
    start();
    loadTowersHierarchies(true);
    // The shop has unlocked the first kind's three levels.
    m_state->setInt("world_0_tower_0_level_0_max_sublevel", 3);
    // The hierarchy was already loaded when the unlocked level was stored, so it has to read the
    // value again; otherwise it would go on using the limit found at loading.
    getTowersHierarchy(0)->loadMaxSubLevels(0);
    cTowersManager* towers = getTowersManager();
    cNode* root = getTowersHierarchy(0)->getRootNode(0);
    Engine::cVector2 at(330.0f, 340.0f);
    m_screen->getWorld()->snapToTowerPlace(at);
    cTowerBase* tower = towers->createTower(0, root, 0, &at, false);
    towers->addTower(tower);
    tower->fillExperience();
    m_state->setGameMoney(1000);
    frame();
    cTowerInfo* panel = towers->getTowerInfo();
    ASSERT_TRUE(panel->isLoaded());

    // A click on a point of the object (found by scanning the screen), over two frames.
    auto clickOn = [this](guiObject* object, const char* what) {
        ASSERT_NE(object, nullptr) << what;
        for (int y = 0; y < 640; y += 3)
            for (int x = 0; x < 960; x += 3)
                if (object->isInside(Engine::cVector2(static_cast<float>(x + 6), static_cast<float>(y + 6))))
                {
                    press(x + 6, y + 6);
                    frame();
                    frame();
                    release(x + 6, y + 6);
                    frame();
                    frame();
                    return;
                }
        ADD_FAILURE() << what << " is not on screen";
    };
    Engine::cVector2 screen = at;
    m_screen->getPanZoom()->worldToScreen(screen);
    press(static_cast<int>(screen.x), static_cast<int>(screen.y));
    frame();
    frame();
    release(static_cast<int>(screen.x), static_cast<int>(screen.y));
    frame();
    ASSERT_EQ(panel->getTower(), tower) << "a click on the tower opens its panel";
    ASSERT_TRUE(panel->getUpgradeButton(3, 0)->isVisible());
    // The button shows the second price, as the first was for building. The same amount must then
    // be missing from the 1000 after the click.
    EXPECT_EQ(static_cast<cPriceButton*>(panel->getUpgradeButton(3, 0))->getPrice(), root->m_price[1]);

    clickOn(panel->getUpgradeButton(3, 0), "the upgrade button");
    EXPECT_EQ(tower->getLevel(), 1);
    EXPECT_EQ(m_state->getGameMoney(), 1000 - root->m_price[1]);

    // Repair: the panel is shown again on the damaged tower.
    tower->setHealth(tower->getMaxHealth() * 0.5f);
    // The tower was damaged behind the panel's back, so it is selected again for the panel to take
    // up its new condition.
    panel->select(tower);
    frame();
    // The price and the money are read before the click. Afterwards the tower is at full health,
    // and its repair price need no longer be the one that was charged.
    const int repair = tower->getRepairPrice();
    const int money = m_state->getGameMoney();
    ASSERT_GT(repair, 0);
    clickOn(panel->getRepairButton(), "the repair button");
    EXPECT_FLOAT_EQ(tower->getHealth(), tower->getMaxHealth());
    EXPECT_EQ(m_state->getGameMoney(), money - repair);

    // Sell: the confirmation asks first.
    panel->select(tower);
    frame();
    // The selling price must be taken now, since the tower is gone from the manager once the sale
    // is confirmed and should not be asked any more.
    const int sell = tower->getSellPrice();
    clickOn(panel->getSellButton(), "the sell button");
    ASSERT_NE(m_screen->getConfirmation()->getDialog(), nullptr) << "the sale asks first";
    clickOn(m_screen->getConfirmation()->getDialog()->getLeftButton(), "yes");
    EXPECT_TRUE(towers->getTowers().empty());
    // The money was noted before the repair, so both later changes enter the sum: the repair taken
    // off and the sale added.
    EXPECT_EQ(m_state->getGameMoney(), money - repair + sell);
}

TEST_F(MissionScreenTest, TheTowersBarLiesOverTheHud)
{
    // A menu button that reaches from the battlefield down into the towers bar.
    writeData("game/game.xml", "<game>" + boxButton("btnback", 600, 480, 100, 100, "FFFF00FF") + "</game>");
    start();
    for (int i = 0; i < 30; ++i)
        frame();
    ASSERT_TRUE(m_screen->getHud()->getObject(cMissionScreen::kHudBack));
    // The button covers x 600 to 700 and y 480 to 580, so both points lie on it. At the first the
    // bar leaves it visible; at the second a slot hides it. Together they show the drawing order,
    // which either point alone would not.
    EXPECT_TRUE(near(at(650, 500), 0xFFFF00FF)) << std::hex << at(650, 500) << ": the HUD is drawn above the bar";
    EXPECT_FALSE(near(at(690, 570), 0xFFFF00FF, 40)) << "the bar's second slot covers it";
}

// The health pane lies over the battlefield in every frame, whether the hero pane shows or not.
TEST_F(MissionScreenTest, TheHealthPaneIsDrawnWithoutHeroes)
{
    writeData("game/game.xml", "<game>" + box("health_pane", 400, 200, 80, 40, "FF00FFFF") + "</game>");
    start();
    ASSERT_FALSE(m_screen->getTowersBar()->isHeroPaneShown()) << "a new player has no hero";
    frame();
    // The point is the middle of the pane, which starts at (400, 200) and measures 80 x 40.
    EXPECT_TRUE(near(at(440, 220), 0xFF00FFFF)) << std::hex << at(440, 220);
}

// A tower dragged out of the bar passes over the health pane (the pane lies over the battlefield).
TEST_F(MissionScreenTest, ADraggedTowerPassesOverTheHealthPane)
{
    writeData("game/game.xml", "<game>" + box("health_pane", 400, 200, 80, 40, "FF00FFFF") + "</game>");
    start();
    loadTowersHierarchies(true);
    cTowersManager* towers = getTowersManager();
    // The floating tower is made directly, without a drag, so that it can be put exactly over the
    // pane's middle.
    towers->createFloatingTower(0, cTowersManager::kFloatingBought, 0);
    ASSERT_TRUE(towers->isFloating());
    Engine::cVector2 point(440.0f, 220.0f);
    m_screen->getPanZoom()->screenToWorld(point);
    // With true the tower goes on floating at the point; false would set it down. It has to float
    // here, because a standing tower is part of the battlefield, which the pane covers.
    towers->placeFloatingTower(true, point, kFrame);
    // The picture as it stands: no update moves the tower away.
    beginFrame();
    m_screen->draw();
    m_renderer->flush();
    EXPECT_FALSE(near(at(440, 220), 0xFF00FFFF)) << std::hex << at(440, 220);
}

TEST_F(MissionScreenTest, AWoundedEnemyShowsItsHealthBarOverTheBattlefield)
{
    start();
    // The field is emptied first, so no other unit can stand under the sampled points.
    getEnemyManager()->clear();
    const cPath* path = m_screen->getWorld()->getPaths().front().get();
    cEnemyBase* soldier = getEnemyManager()->spawnUnit(getWaveUnits()->findUnitId("soldier"), 0xFFFFFFFF, path->getId(),
                                                       static_cast<float>(path->getPointsCount() / 2));
    ASSERT_NE(soldier, nullptr);
    // The bar's screen position is worked out once and used for both pictures. That holds because
    // the mission is still paused from its start: the frames draw the soldier but do not move him
    // along the road.
    Engine::cVector2 bar = soldier->getPosition() + soldier->getHealthBarOffset();
    m_screen->getPanZoom()->worldToScreen(bar);
    // Points along the bar's first rows, at full health and wounded.
    auto picture = [&] {
        frame();
        std::vector<uint32_t> points;
        for (float dx : {-12.0f, -6.0f, 0.0f, 6.0f, 12.0f})
            points.push_back(at(bar.x + dx, bar.y + 2.0f));
        return points;
    };
    const std::vector<uint32_t> whole = picture();
    // Half the maximum health leaves the soldier alive, which matters because a dead one could
    // change the picture by vanishing, and not through his bar.
    soldier->takeDamage(soldier->getMaxHealth() * 0.5f, Engine::cVector2(), 0, nullptr);
    ASSERT_TRUE(soldier->isAlive());
    const std::vector<uint32_t> wounded = picture();
    // The points are compared in pairs, and slight differences in colour do not count. At least
    // three of the five must differ clearly, so a single stray pixel is not taken for a health
    // bar.
    size_t changed = 0;
    for (size_t i = 0; i < whole.size(); ++i)
        changed += near(whole[i], wounded[i]) ? 0 : 1;
    EXPECT_GE(changed, 3u) << "the bar over the wounded soldier";
}
