// The battle-watch hints in a battle: the unpause hint waits for a tower, lights the pause switch
// with tip 1 and ends on unpausing, after which the speed-up hint lights its switch with tip 8;
// the repair and upgrade hints move from the tower to the panel, drop a removed tower safely
// and forget it when the battle screen is left; the battle time runs with the speed-up factor;
// the deer hint lights a seasonal unit, then pauses at the holiday button until its tip is read.
#include "missionscreenkit.h"

#include "common/tutorialmakers.h"
#include "controls/glowbuttons.h"
#include "controls/pricebutton.h"
#include "events/battle/holiday4button.h"
#include "game/enemies/enemybase.h"
#include "game/enemies/enemymanager.h"
#include "game/mission/deerhint.h"
#include "game/towers/towerinfo.h"
#include "gui/glow.h"
#include "gui/guimanager.h"
#include "help/battlewatchhints.h"
#include "ui/tooltip.h"

namespace
{
    using namespace missionscreentest;

    // Whether the battle screen is the shell's current mode, as the tests set it.
    bool s_battleScreen = true;

    class BattleWatchHintsTest : public MissionScreenTest
    {
    protected:
        void SetUp() override
        {
            MissionScreenTest::SetUp();
            s_battleScreen = true;
            registerBattleWatchHints([] { return s_battleScreen; });
        }
        void TearDown() override
        {
            setToolTip(nullptr);
            m_toolTip.reset();
            MissionScreenTest::TearDown();
            clearTutorialMakers();
        }
        // A battle with the given hints enabled (the kit disables every hint).
        void startWith(std::initializer_list<int> ids)
        {
            start(0, 0, [&](cGameState&) {
                for (int id : ids)
                    getTutorialManager()->setEnabled(id, true);
            });
            loadTowersHierarchies(true);
            m_toolTip = std::make_unique<cToolTip>();
            setToolTip(m_toolTip.get());
        }
        cTowerBase* addTower()
        {
            const Engine::cVector2 at(330.0f, 340.0f);
            cTowerBase* tower = getTowersManager()->createTower(0, getTowersHierarchy(0)->getRootNode(0), 0, &at, false);
            getTowersManager()->addTower(tower);
            return tower;
        }
        void hintFrame() { getTutorialManager()->update(kFrame); }
        bool hudGlows(int id)
        {
            auto* button = dynamic_cast<cGlowCheckBox*>(m_screen->getHud()->getObject(id));
            return button && button->getOwnGlow()->isEnabled();
        }
        std::unique_ptr<cToolTip> m_toolTip;

        // A unit of that internal id (8 the prize box, 9 the seasonal unit) beside the default
        // ones, drawn as a motorcycle; before startWith.
        void addSeasonalUnit(const std::string& name, int id)
        {
            std::string units = qmtest::readFile(dataFolder() + "game/units.xml");
            const size_t at = units.find("</units>");
            ASSERT_NE(at, std::string::npos);
            units.insert(at, "<" + name + " internal_id=\"" + std::to_string(id) + "\" kind=\"3\" health=\"80\" money=\"7\" speed=\"110\" "
                             "self_radius=\"12\" health_delta=\"0,-20\" shoot_period=\"1\"><base texture=\"unit_motorcycle\" "
                             "hotspot=\"19,11\"/></" + name + ">");
            writeData("game/units.xml", units);
        }

        bool repairGlows()
        {
            cPriceButton* button = getTowersManager()->getTowerInfo()->getRepairButton();
            return button && button->getOwnGlow() && button->getOwnGlow()->isEnabled();
        }
    };
}

TEST_F(BattleWatchHintsTest, UnpauseThenSpeedUpLightTheirSwitchesInTurn)
{
    startWith({2, 11});
    cTutorialManager* tutorials = getTutorialManager();
    ASSERT_NE(tutorials->getTutorial(2), nullptr);
    ASSERT_NE(tutorials->getTutorial(11), nullptr);

    m_screen->setPaused(true);
    hintFrame();
    EXPECT_EQ(tutorials->getTutorial(2)->m_state, 0) << "no tower yet, even while paused";

    addTower();
    m_screen->setPaused(false);
    hintFrame();
    EXPECT_EQ(tutorials->getTutorial(2)->m_state, 0) << "not paused: the check repeats";
    EXPECT_EQ(tutorials->getTutorial(11)->m_state, 0) << "the speed-up hint waits for the unpause hint";

    m_screen->setPaused(true);
    hintFrame();
    EXPECT_EQ(tutorials->getTutorial(2)->m_state, 1);
    EXPECT_TRUE(hudGlows(cMissionScreen::kHudPause));
    EXPECT_TRUE(getToolTip()->isQueued(1) || getToolTip()->isShowing());

    m_screen->setPaused(false);
    hintFrame();
    EXPECT_EQ(tutorials->getTutorial(2), nullptr);
    EXPECT_TRUE(tutorials->isDone(2));
    EXPECT_FALSE(hudGlows(cMissionScreen::kHudPause));

    hintFrame();
    ASSERT_NE(tutorials->getTutorial(11), nullptr);
    EXPECT_EQ(tutorials->getTutorial(11)->m_state, 1);
    EXPECT_TRUE(hudGlows(cMissionScreen::kHudSpeedUp));
    EXPECT_TRUE(getToolTip()->isQueued(8) || getToolTip()->isShowing());

    m_state->setSpeedUp(true);
    hintFrame();
    EXPECT_EQ(tutorials->getTutorial(11), nullptr);
    EXPECT_TRUE(tutorials->isDone(11));
    EXPECT_FALSE(hudGlows(cMissionScreen::kHudSpeedUp));
}

TEST_F(BattleWatchHintsTest, TheRepairHintMovesToThePanelAndSurvivesItsTowerLeaving)
{
    startWith({7});
    cTutorialManager* tutorials = getTutorialManager();
    cTowerBase* tower = addTower();
    tower->setHealth(tower->getHealth() * 0.3f);
    cTowerInfo* panel = getTowersManager()->getTowerInfo();
    auto* hint = dynamic_cast<cTutorialTowerRepair*>(tutorials->createTutorial(7));
    ASSERT_NE(hint, nullptr);
    hint->setTarget(tower, panel);
    EXPECT_TRUE(getToolTip()->isQueued(5) || getToolTip()->isShowing());

    hintFrame();
    EXPECT_EQ(hint->m_state, 0) << "waits until the panel shows the tower";
    panel->select(tower);
    hintFrame();
    EXPECT_EQ(hint->m_state, 1);
    EXPECT_TRUE(repairGlows());
    panel->select(nullptr);
    hintFrame();
    EXPECT_FALSE(repairGlows()) << "glows exactly while the panel shows the target";

    // Leaving the battle screen forgets the tower.
    s_battleScreen = false;
    hintFrame();
    EXPECT_EQ(hint->m_state, 0);
    EXPECT_EQ(hint->getTarget(), nullptr);
    s_battleScreen = true;

    // The tower leaves: the hint drops it, and cancelling or deleting it touches nothing gone.
    hint->setTarget(tower, panel);
    tutorials->onTowerRemoved(tower);
    EXPECT_EQ(hint->getTarget(), nullptr);
    EXPECT_EQ(hint->getTowerInfo(), nullptr);
    hint->cancel();
    EXPECT_TRUE(hint->isFinished());
    hintFrame();
    EXPECT_EQ(tutorials->getTutorial(7), nullptr);

    // A second run: the target healed ends it.
    tutorials->setDone(7, false);
    hint = dynamic_cast<cTutorialTowerRepair*>(tutorials->createTutorial(7));
    ASSERT_NE(hint, nullptr);
    hint->setTarget(tower, panel);
    panel->select(tower);
    hintFrame();
    tower->repairFully();
    hintFrame();
    EXPECT_EQ(tutorials->getTutorial(7), nullptr);
    EXPECT_TRUE(tutorials->isDone(7));
    EXPECT_FALSE(repairGlows());
}

TEST_F(BattleWatchHintsTest, TheUpgradeHintEndsOnAnUpgradeOrCancelAndWaitsWithoutItsTower)
{
    startWith({6});
    cTutorialManager* tutorials = getTutorialManager();
    cTowerBase* tower = addTower();
    cTowerInfo* panel = getTowersManager()->getTowerInfo();
    auto* hint = dynamic_cast<cTutorialTowerUpgrade*>(tutorials->createTutorial(6));
    ASSERT_NE(hint, nullptr);
    hint->setTarget(tower, panel);
    tutorials->onTowerRemoved(tower);
    hintFrame();
    EXPECT_EQ(hint->m_state, 0) << "without a target it waits";
    EXPECT_EQ(hint->getTarget(), nullptr);

    hint->setTarget(tower, panel);
    panel->select(tower);
    hintFrame();
    EXPECT_EQ(hint->m_state, 1);
    hintFrame();
    EXPECT_EQ(hint->m_state, 1) << "level 0 keeps it";
    tower->setLevel(1);
    hintFrame();
    EXPECT_EQ(tutorials->getTutorial(6), nullptr);
    EXPECT_TRUE(tutorials->isDone(6));

    tutorials->setDone(6, false);
    ASSERT_NE(tutorials->createTutorial(6), nullptr);
    cancelTowerHint(6);
    hintFrame();
    EXPECT_NE(tutorials->getTutorial(6), nullptr) << "without a panel cancelling leaves it waiting";
    tutorials->getTutorial(6)->m_state = 0;
    static_cast<cTutorialTowerUpgrade*>(tutorials->getTutorial(6))->setTarget(tower, panel);
    cancelTowerHint(6);
    hintFrame();
    EXPECT_EQ(tutorials->getTutorial(6), nullptr) << "cancelled with a panel it ends";
}

TEST_F(BattleWatchHintsTest, TimedHintsRunInBattleTimeAndReadTheirDelays)
{
    startWith({1, 18, 19});
    cTutorialManager* tutorials = getTutorialManager();
    cTutorial* antitank = tutorials->createTutorial(1);
    ASSERT_NE(antitank, nullptr);
    m_screen->setPaused(false);
    m_state->setSpeedUpFactor(3);
    antitank->update(1.0f);
    EXPECT_FLOAT_EQ(antitank->getStepTime(), 3.0f) << "the factor counts with speed-up off too";
    m_screen->setPaused(true);
    antitank->update(1.0f);
    EXPECT_FLOAT_EQ(antitank->getStepTime(), 3.0f) << "paused: no battle time";

    auto* rescue = dynamic_cast<cTutorialRescueDeer*>(tutorials->createTutorial(18));
    auto* useDeer = dynamic_cast<cTutorialUseDeer*>(tutorials->createTutorial(19));
    ASSERT_NE(rescue, nullptr);
    ASSERT_NE(useDeer, nullptr);
    EXPECT_EQ(rescue->getStepCount(), 3);
    EXPECT_EQ(useDeer->getStepCount(), 4);
    EXPECT_FLOAT_EQ(rescue->m_tipDelay, 36.0f);
    EXPECT_FLOAT_EQ(useDeer->m_santaGlowDuration, 4.0f);
    useDeer->setStep(2);
    useDeer->update(0.5f);
    EXPECT_FLOAT_EQ(useDeer->getStepTime(), 0.5f) << "from step 2 on the frame time runs, also paused";
}

TEST_F(BattleWatchHintsTest, TheDeerHintLightsTheSeasonalUnitThenPausesAtTheHolidayButtonUntilItsTipIsRead)
{
    ASSERT_NO_FATAL_FAILURE(addSeasonalUnit("santa", 9));
    startWith({19});
    m_screen->setPaused(false);
    auto* hint = dynamic_cast<cTutorialUseDeer*>(getTutorialManager()->createTutorial(19));
    ASSERT_NE(hint, nullptr);
    hint->m_santaGlowDelay = 1.0f;
    hint->m_santaGlowDuration = 2.0f;
    hint->m_santaTipDelay = 3.0f;
    hint->m_supplyGlowDelay = 1.0f;
    hint->m_supplyGlowDuration = 5.0f;
    hint->m_supplyTipDelay = 2.0f;
    cEnemyBase* santa = getEnemyManager()->spawnUnit(9, 0xFFFFFFFF, 0, 100.0f);
    ASSERT_NE(santa, nullptr);
    ASSERT_NE(santa->getGlow(), nullptr);
    auto* button = dynamic_cast<cHoliday4Button*>(m_screen->getHud()->getObject(cMissionScreen::kHudHoliday4));
    ASSERT_NE(button, nullptr);
    auto tipShownAndRead = [&](int id) {
        m_toolTip->advance(kFrame);
        EXPECT_TRUE(m_toolTip->isTipShown(id));
        m_toolTip->hide();
    };

    // The seasonal unit glows once the first delay is over.
    hint->setStep(1);
    updateDeerTutorial(kFrame);
    EXPECT_EQ(hint->getStep(), 1);
    hint->update(1.5f);
    updateDeerTutorial(kFrame);
    EXPECT_EQ(hint->getStep(), 2);
    EXPECT_TRUE(santa->getGlow()->isEnabled());
    // After the glow's time, tip 15 points at it; read, the hint moves on and the glow goes.
    hint->update(2.5f);
    updateDeerTutorial(kFrame);
    EXPECT_TRUE(m_toolTip->isQueued(15));
    EXPECT_TRUE(santa->getGlow()->isEnabled()) << "before the tip's delay";
    tipShownAndRead(15);
    updateDeerTutorial(kFrame);
    EXPECT_EQ(hint->getStep(), 3);
    EXPECT_FALSE(santa->getGlow()->isEnabled());

    // Then, with the holiday button offered (the holiday world's last wave), the battle pauses
    // with the button glowing, and tip 16 comes after its delay.
    button->setVisible(true);
    hint->update(1.5f);
    updateDeerTutorial(kFrame);
    EXPECT_TRUE(paused());
    EXPECT_TRUE(button->isGlowing());
    EXPECT_FALSE(m_toolTip->isQueued(16));
    hint->update(1.0f);
    updateDeerTutorial(kFrame);
    EXPECT_TRUE(m_toolTip->isQueued(16));
    // Read, and the player resumes: the hint ends its steps and the glow goes out.
    tipShownAndRead(16);
    m_screen->setPaused(false);
    updateDeerTutorial(kFrame);
    EXPECT_EQ(hint->getStep(), 4);
    EXPECT_FALSE(button->isGlowing());
}

// Where no holiday button is offered (any world but the holiday world's last wave), the hint ends
// after the sleigh's tip: no pause, no glow and no tip at a button that is not there.
TEST_F(BattleWatchHintsTest, WithoutTheHolidayButtonTheDeerHintEndsAfterTheSeasonalUnitsTip)
{
    ASSERT_NO_FATAL_FAILURE(addSeasonalUnit("santa", 9));
    startWith({19});
    m_screen->setPaused(false);
    auto* hint = dynamic_cast<cTutorialUseDeer*>(getTutorialManager()->createTutorial(19));
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(getEnemyManager()->spawnUnit(9, 0xFFFFFFFF, 0, 100.0f), nullptr);
    auto* button = dynamic_cast<cHoliday4Button*>(m_screen->getHud()->getObject(cMissionScreen::kHudHoliday4));
    ASSERT_NE(button, nullptr);
    ASSERT_FALSE(button->isVisible());
    hint->m_supplyGlowDelay = 1.0f;
    hint->setStep(3);
    hint->update(1.5f);
    updateDeerTutorial(kFrame);
    EXPECT_EQ(hint->getStep(), 4);
    EXPECT_FALSE(paused());
    EXPECT_FALSE(button->isGlowing());
    hint->update(5.0f);
    updateDeerTutorial(kFrame);
    EXPECT_FALSE(m_toolTip->isQueued(16));
}

TEST_F(BattleWatchHintsTest, TheRescueDeerHintPausesTheBattleAndPointsAtThePrizeBoxUnitAfterItsDelay)
{
    ASSERT_NO_FATAL_FAILURE(addSeasonalUnit("prize_box", 8));
    startWith({18});
    m_screen->setPaused(false);
    auto* hint = dynamic_cast<cTutorialRescueDeer*>(getTutorialManager()->createTutorial(18));
    ASSERT_NE(hint, nullptr);
    hint->m_tipDelay = 0.5f;
    hint->setStep(1);
    cEnemyBase* box = getEnemyManager()->spawnUnit(8, 0xFFFFFFFF, 0, 100.0f);
    ASSERT_NE(box, nullptr);
    hintFrame();
    frame();
    EXPECT_EQ(hint->getStep(), 1) << "the delay is not over";
    EXPECT_FALSE(paused());
    // Its battle time runs with the hint manager's frames.
    for (int i = 0; i < 120 && hint->getStep() == 1; ++i)
    {
        hintFrame();
        frame();
    }
    EXPECT_EQ(hint->getStep(), 2);
    EXPECT_TRUE(paused());
    EXPECT_TRUE(m_toolTip->isQueued(14));
}

TEST_F(BattleWatchHintsTest, AHurtTowerTheMoneyCoversStartsTheRepairHintOnItAndItsPanel)
{
    startWith({7});
    cTowerBase* tower = addTower();
    m_screen->setPaused(false);
    m_state->setGameMoney(100000);
    frame();
    EXPECT_EQ(getTutorialManager()->getTutorial(7), nullptr) << "a whole tower needs no repair";

    tower->setHealth(tower->getHealth() * 0.3f);
    frame();
    auto* hint = dynamic_cast<cTutorialTowerRepair*>(getTutorialManager()->getTutorial(7));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getTarget(), tower);
    EXPECT_EQ(hint->getTowerInfo(), getTowersManager()->getTowerInfo());
    EXPECT_TRUE(paused());
}

// The upgrade and repair hints live on in the profile's hint manager after the mission whose
// towers manager freed their tower and panel. Each lost its tower before the mission ended (the
// upgrade hint's tower tapped, then away; the repair hint's while the shop was open over the
// battle), so the tower's removal did not drop the panel. The next mission's upgrade cancels the
// upgrade hint, its repair cancels the repair hint, and the profile's end deletes them: none may
// reach the freed panel, and the new mission's panel is not lit by them.
TEST_F(BattleWatchHintsTest, HintsOutlivingTheirMissionNeverReachItsFreedPanel)
{
    startWith({6, 7});
    cTutorialManager* tutorials = getTutorialManager();
    cTowerBase* tower = addTower();
    cTowerInfo* panel = getTowersManager()->getTowerInfo();
    auto* upgrade = dynamic_cast<cTutorialTowerUpgrade*>(tutorials->createTutorial(6));
    auto* repair = dynamic_cast<cTutorialTowerRepair*>(tutorials->createTutorial(7));
    ASSERT_NE(upgrade, nullptr);
    ASSERT_NE(repair, nullptr);
    upgrade->setTarget(tower, panel);
    repair->setTarget(tower, panel);
    panel->select(tower);
    hintFrame();
    ASSERT_EQ(upgrade->m_state, 1);
    ASSERT_EQ(repair->m_state, 1);
    panel->select(nullptr);
    hintFrame();
    EXPECT_EQ(upgrade->getTarget(), nullptr) << "tapped away: the panel shows no tower";
    s_battleScreen = false;
    hintFrame();
    EXPECT_EQ(repair->getTarget(), nullptr) << "the shop over the battle: the tower is forgotten";
    s_battleScreen = true;

    // The mission ends; the next one starts with the same profile and its hints.
    m_screen.reset();
    EXPECT_EQ(upgrade->getTowerInfo(), nullptr);
    EXPECT_EQ(repair->getTowerInfo(), nullptr);
    m_screen = std::make_unique<cMissionScreen>();
    m_screen->enter();
    for (int i = 0; i < 10000 && !m_screen->loadPending(); ++i)
    {
    }
    ASSERT_TRUE(m_screen->isLoaded());
    cTowerBase* next = addTower();
    cTowerInfo* nextPanel = getTowersManager()->getTowerInfo();
    nextPanel->select(next);
    // What the towers manager tells the hints when the player upgrades or repairs a tower.
    cancelTowerHint(6);
    cancelTowerHint(7);
    EXPECT_FALSE(repairGlows()) << "the repair hint lit nothing on the new panel";
    hintFrame();
    // The profile's end deletes what hints are left.
    m_screen.reset();
    gamestatetest::endGameState(m_state);
}
