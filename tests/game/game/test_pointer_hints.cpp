// The pointer demonstrations in a battle: the glide's arrival, the deployment pointer from the
// towers bar's first slot to a tower place (held back by a press, ended by the first tower or a
// later mission), the towers management pointer onto the first hero slot, and the base-upgrade
// hints' tips and pointers.
#include "missionscreenkit.h"

#include "common/baseupgradeshierarchy.h"
#include "common/tutorialmakers.h"
#include "gui/glow.h"
#include "controls/glowbuttons.h"
#include "ui/tooltip.h"
#include "ui/tooltipback.h"
#include "game/panzoom.h"
#include "game/towersbar/heroslots.h"
#include "game/towersbar/towerheroslot.h"
#include "game/towersbar/towersbar.h"
#include "game/towers/towersmanager.h"
#include "game/towersbar/towerslot.h"
#include "gfx/gfxrenderer.h"
#include "gui/guimanager.h"
#include "help/baseupgradehints.h"
#include "help/battlewatchhints.h"
#include "help/towerhints.h"
#include "rect.h"
#include "xml/xml.h"

#include <algorithm>
#include <cmath>

namespace
{
    using namespace missionscreentest;

    class PointerHintsTest : public MissionScreenTest
    {
    protected:
        void SetUp() override
        {
            MissionScreenTest::SetUp();
            registerBattleWatchHints([] { return true; });
            registerBaseUpgradeHints();
            registerTowerHints([]() -> cTowersBarV1* {
                auto* screen = dynamic_cast<cMissionScreen*>(getRunningMission());
                return screen ? screen->getTowersBar() : nullptr;
            });
        }
        void TearDown() override
        {
            setToolTip(nullptr);
            m_toolTip.reset();
            MissionScreenTest::TearDown();
            clearTutorialMakers();
        }
        // A battle of the mission with the given hints enabled (the kit disables every hint).
        void startWith(std::initializer_list<int> ids, int mission = 0)
        {
            start(0, mission, [&](cGameState&) {
                for (int id : ids)
                    getTutorialManager()->setEnabled(id, true);
                // The base-upgrade panels open once an item of theirs is bought.
                if (cBaseUpgradesHierarchy* world0 = getBaseUpgradesHierarchy(0))
                    world0->getRoot(3)->getChild(0)->setLevel(1);
            });
            loadTowersHierarchies(true);
            m_toolTip = std::make_unique<cToolTip>();
            setToolTip(m_toolTip.get());
        }
        cTowerBase* addTower(float x = 330.0f, float y = 340.0f)
        {
            const Engine::cVector2 at(x, y);
            cTowerBase* tower = getTowersManager()->createTower(0, getTowersHierarchy(0)->getRootNode(0), 0, &at, false);
            getTowersManager()->addTower(tower);
            return tower;
        }
        // One update of the hints with the pointer state of this frame.
        void hintFrame()
        {
            beginFrame();
            getTutorialManager()->update(kFrame);
        }
        // The quads the hint queues when drawn.
        uint32_t drawnQuads(cTutorial& hint)
        {
            m_renderer->flush();
            hint.draw();
            const uint32_t quads = m_renderer->getQueuedQuads();
            m_renderer->flush();
            return quads;
        }
        Engine::cVector2 toScreen(Engine::cVector2 point) { return m_screen->getPanZoom()->worldToScreen(point); }
        Engine::cVector2 slotPoint()
        {
            Engine::cVector2 point;
            m_screen->getTowersBar()->getTowerSlotPoint(0, point);
            return point;
        }
        // A base-upgrade panel opened through its toggle (0 the first, 1 the second).
        void openPanel(int side)
        {
            // The middles of the default layout's toggles.
            click(44, side == 0 ? 320 : 400);
            ASSERT_TRUE(m_screen->isBasePanelOpen(side));
        }
        // A press on free space folds the panels.
        void foldPanels()
        {
            click(480, 20);
            ASSERT_FALSE(m_screen->isBasePanelOpen(0) || m_screen->isBasePanelOpen(1));
        }
        std::unique_ptr<cToolTip> m_toolTip;
    };

    ::testing::AssertionResult nearPoint(const Engine::cVector2& a, const Engine::cVector2& b)
    {
        if (std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") is not (" << b.x << ", " << b.y << ")";
    }
}

TEST(PointerGlide, StepsBySpeedLandsExactlyAndNeverArrivesWhereItStands)
{
    struct sCase { float x, y, tx, ty, speed; bool arrives; float ex, ey; };
    for (const sCase& c : {sCase{0, 0, 30, 40, 10, false, 6, 8},   // one step of 10 along (3, 4)
                           sCase{0, 0, 30, 40, 50, true, 30, 40},  // exactly the distance
                           sCase{0, 0, 30, 40, 80, true, 30, 40},  // past it: put on the target
                           sCase{5, 5, 5, 5, 50, false, 5, 5}})    // on the target: no move, no arrival
    {
        Engine::cVector2 point(c.x, c.y);
        EXPECT_EQ(glidePoint(point, Engine::cVector2(c.tx, c.ty), c.speed), c.arrives) << c.tx << "," << c.speed;
        EXPECT_TRUE(nearPoint(point, Engine::cVector2(c.ex, c.ey)));
    }
    // A speed that would never arrive falls back to the default.
    for (const char* speed : {"", "0", "-4", "x"})
    {
        const std::string text = std::string("<n speed=\"") + speed + "\"/>";
        Engine::cXML node(text.data(), text.size());
        EXPECT_FLOAT_EQ(readGlideSpeed(&node, 50.0f), 50.0f) << speed;
    }
    const std::string text = "<n speed=\"7.5\"/>";
    Engine::cXML node(text.data(), text.size());
    EXPECT_FLOAT_EQ(readGlideSpeed(&node, 50.0f), 7.5f);
    EXPECT_FLOAT_EQ(readGlideSpeed(nullptr, 50.0f), 50.0f);
}

TEST_F(PointerHintsTest, TheDeploymentPointerGlidesFromTheFirstSlotToAPlaceUntilTheFirstTower)
{
    startWith({0});
    cTutorialManager* tutorials = getTutorialManager();
    auto* hint = dynamic_cast<cTutorialTowerDeployment*>(tutorials->getTutorial(0));
    ASSERT_NE(hint, nullptr) << "asked for at the battle's start";
    hintFrame();
    ASSERT_EQ(hint->m_state, 1);
    EXPECT_TRUE(nearPoint(hint->m_pointerPos, slotPoint()));
    ASSERT_NE(hint->m_ghostTower, nullptr);

    // Glide to the first place; the step is per update.
    int updates = 0;
    Engine::cVector2 last = hint->m_pointerPos;
    while (hint->m_phase < 2 && updates < 2000)
    {
        hintFrame();
        ++updates;
        if (hint->m_phase == 1)
        {
            const float step = std::hypot(hint->m_pointerPos.x - last.x, hint->m_pointerPos.y - last.y);
            EXPECT_LE(step, hint->m_speed + 1e-3f);
        }
        last = hint->m_pointerPos;
    }
    ASSERT_FALSE(hint->m_places.empty());
    ASSERT_GE(hint->m_places.size(), hint->m_placeNumber);
    EXPECT_TRUE(nearPoint(hint->m_pointerPos, toScreen(hint->m_places[hint->m_placeNumber - 1]))) << "lands exactly on its place";
    EXPECT_GT(drawnQuads(*hint), 0u);

    // A press hides it and holds the demonstration; "timeout" after the release it starts over
    // from the slot.
    press(700, 100);
    hintFrame();
    EXPECT_FALSE(hint->m_visible);
    EXPECT_EQ(hint->m_phase, 3);
    EXPECT_EQ(drawnQuads(*hint), 0u);
    release(700, 100);
    for (int i = 0; i < 1000 && hint->m_phase != 0; ++i)
        hintFrame();
    EXPECT_TRUE(hint->m_visible);
    Engine::cVector2 start = slotPoint();
    start.y += -12.0f;  // "source_delta" of the default document
    EXPECT_TRUE(nearPoint(hint->m_pointerPos, start));

    // A place number the map does not have sends it to the default target.
    hint->m_placeNumber = static_cast<unsigned>(hint->m_places.size() + 1);
    for (int i = 0; i < 2000 && hint->m_phase < 2; ++i)
        hintFrame();
    EXPECT_TRUE(nearPoint(hint->m_pointerPos, toScreen(hint->m_defaultTarget)));

    // Under the in-game menu it draws nothing.
    m_screen->getInGameMenu()->show(true);
    EXPECT_EQ(drawnQuads(*hint), 0u);
    m_screen->getInGameMenu()->show(false);

    // The first tower ends it, done.
    addTower();
    hintFrame();
    hintFrame();
    EXPECT_EQ(tutorials->getTutorial(0), nullptr);
    EXPECT_TRUE(tutorials->isDone(0));
}

TEST_F(PointerHintsTest, TheSuppliesHintGoesBeforeTheLiveDeploymentPointer)
{
    startWith({0, 3, 8});
    cTutorialManager* tutorials = getTutorialManager();
    ASSERT_NE(dynamic_cast<cTutorialTowerDeployment*>(tutorials->getTutorial(0)), nullptr);
    frame();
    ASSERT_NE(tutorials->createTutorial(8), nullptr);
    std::vector<int> order;
    for (const cTutorial* hint : tutorials->getTutorials())
        order.push_back(hint->getId());
    const auto eight = std::find(order.begin(), order.end(), 8);
    const auto zero = std::find(order.begin(), order.end(), 0);
    ASSERT_NE(eight, order.end());
    ASSERT_NE(zero, order.end());
    EXPECT_EQ(eight + 1, zero) << "updated and drawn just before the deployment pointer";
}

TEST_F(PointerHintsTest, TheDeploymentPointerWaitsForAnEmptyFieldAndEndsInALaterMission)
{
    startWith({0});
    cTutorialManager* tutorials = getTutorialManager();
    auto* hint = dynamic_cast<cTutorialTowerDeployment*>(tutorials->getTutorial(0));
    ASSERT_NE(hint, nullptr);
    addTower();
    hintFrame();
    EXPECT_EQ(hint->m_state, 0) << "starts only without towers";
    getTowersManager()->clear();
    hintFrame();
    ASSERT_EQ(hint->m_state, 1);

    m_state->setCurrentMission(1);
    EXPECT_GT(drawnQuads(*hint), 0u);
    hintFrame();
    EXPECT_EQ(tutorials->getTutorial(0), nullptr) << "ended on its next update, without drawing again";
    EXPECT_TRUE(tutorials->isDone(0));
}

// A field tower goes into a hero slot only in the hero collection after a victory: the
// demonstration shows there, not in a running battle, and once, until the player makes the move.
TEST_F(PointerHintsTest, TheManagementPointerShowsInTheCollectionTheLaterOfEquallyExperiencedTowersOnTheFirstHeroSlot)
{
    startWith({3});
    cTowersBarV1* bar = m_screen->getTowersBar();
    ASSERT_NE(bar->getHeroSlots(), nullptr);
    cTutorialManager* tutorials = getTutorialManager();
    bar->getHeroMover().snap(sPaneMover::kAtTarget);
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(tutorials->getTutorial(3), nullptr) << "not in a running battle, even with the hero pane open";
    winWith(20);
    frame();
    auto* hint = dynamic_cast<cTutorialTowersManagement*>(tutorials->getTutorial(3));
    ASSERT_NE(hint, nullptr) << "asked for in the collection";

    addTower(330.0f, 340.0f);
    cTowerBase* later = addTower(500.0f, 300.0f);
    bar->getHeroMover().snap(sPaneMover::kAtStart);
    hintFrame();
    EXPECT_EQ(hint->m_state, 0) << "waits for the hero pane";

    bar->getHeroMover().snap(sPaneMover::kAtTarget);
    hintFrame();
    ASSERT_EQ(hint->m_state, 1);
    EXPECT_TRUE(nearPoint(hint->m_sourcePos, later->getPosition())) << "the later of two towers of equal experience";
    EXPECT_TRUE(nearPoint(hint->m_pointerPos, toScreen(later->getPosition())));
    ASSERT_NE(hint->m_ghostTower, nullptr);

    hintFrame();
    EXPECT_TRUE(getToolTip()->isQueued(6) || getToolTip()->isShowing()) << "tip 6 once the hero pane is open";
    Engine::cVector2 slot;
    bar->getHeroSlots()->getSlotView(1)->getScreenPoint(slot);
    for (int i = 0; i < 2000 && hint->m_phase < 2; ++i)
        hintFrame();
    slot += Engine::cVector2(40.0f, 40.0f);  // "target_delta" of the default document: the slot's middle
    EXPECT_TRUE(nearPoint(hint->m_pointerPos, slot)) << "arrives on hero slot 1";
    frame();
    EXPECT_EQ(tutorials->getTutorial(3), hint) << "asked for once";

    // The player makes the move: the demonstration is done and does not come again.
    ASSERT_TRUE(bar->getHeroSlots()->collectTower(later, slot));
    hintFrame();
    EXPECT_EQ(tutorials->getTutorial(3), nullptr);
    EXPECT_TRUE(tutorials->isDone(3));
    frame();
    EXPECT_EQ(tutorials->getTutorial(3), nullptr);
}

TEST_F(PointerHintsTest, TheBaseAndBranchTipsWaitForClosedPanelsShowOnceAndEndOnTheNextUpdate)
{
    startWith({21, 23}, 1);
    cTutorialManager* tutorials = getTutorialManager();
    struct sCase { int id; int tip; };
    for (const sCase& c : {sCase{21, 19}, sCase{23, 23}})
    {
        SCOPED_TRACE(c.id);
        m_toolTip->clearQueue();
        ASSERT_NE(tutorials->createTutorial(c.id), nullptr);
        openPanel(0);
        hintFrame();
        EXPECT_EQ(tutorials->getTutorial(c.id)->m_state, 0) << "an open panel holds the tip back";
        EXPECT_FALSE(getToolTip()->isQueued(c.tip));
        foldPanels();
        hintFrame();
        ASSERT_NE(tutorials->getTutorial(c.id), nullptr);
        EXPECT_EQ(tutorials->getTutorial(c.id)->m_state, 1);
        EXPECT_TRUE(getToolTip()->isQueued(c.tip));
        hintFrame();
        EXPECT_EQ(tutorials->getTutorial(c.id), nullptr);
        EXPECT_TRUE(tutorials->isDone(c.id));
    }
}

// The battle waits on the towers bar's glowing slot when a tank comes: a tip at that slot says
// why, once.
TEST_F(PointerHintsTest, TheGlowingAntitankSlotHasItsTipOnce)
{
    startWith({1}, 2);
    cTutorialManager* tutorials = getTutorialManager();
    cTutorial* antitank = tutorials->createTutorial(1);
    ASSERT_NE(antitank, nullptr);
    frame();
    EXPECT_FALSE(getToolTip()->isQueued(24)) << "no tip before the slot glows";
    antitank->setStep(2);
    frame();
    ASSERT_TRUE(getToolTip()->isQueued(24));
    m_toolTip->advance(kFrame);
    ASSERT_TRUE(m_toolTip->isShowing());
    auto* bubble = dynamic_cast<cToolTipBack*>(m_toolTip->getGui().getObject(1));
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->getOwner(), 24);
    Engine::cVector2 slot;
    m_screen->getTowersBar()->getTowerSlotPoint(2, slot);
    const Engine::cRect box = bubble->getBox();
    EXPECT_TRUE(box.left >= 0.0f && box.right <= 960.0f && box.top >= 0.0f && box.bottom <= 640.0f);
    EXPECT_LE(box.bottom, slot.y + 1.0f) << "above the slot, pointing down at it";
    frame();
    EXPECT_FALSE(getToolTip()->isQueued(24)) << "asked once";
}

// "Upgrade your base here" is shown once for a profile: the hint made again at the next battle
// or resume, and the tool-tips made again at the next start, do not bring the tip back.
TEST_F(PointerHintsTest, TheBaseUpgradesTipIsShownOncePerProfile)
{
    startWith({22}, 1);
    cTutorialManager* tutorials = getTutorialManager();
    auto runUntilTip = [&] {
        auto* hint = dynamic_cast<cTutorialBaseUpgrades_1*>(tutorials->createTutorial(22));
        ASSERT_NE(hint, nullptr);
        for (int i = 0; i < 2000 && !hint->m_tipRequested; ++i)
            hintFrame();
        ASSERT_TRUE(hint->m_tipRequested);
    };
    runUntilTip();
    ASSERT_TRUE(getToolTip()->isQueued(22));
    m_toolTip->advance(kFrame);
    ASSERT_TRUE(m_toolTip->isShowing());
    // Dismissed: the request made again and withdrawn takes the bubble down.
    m_toolTip->requestTipBeside(22, Engine::cVector2(10.0f, 10.0f), false);
    m_toolTip->removeRequest(22);
    m_toolTip->advance(kFrame);
    ASSERT_FALSE(m_toolTip->isShowing());

    tutorials->removeTutorial(22);
    runUntilTip();
    EXPECT_FALSE(getToolTip()->isQueued(22)) << "the next battle";
    tutorials->removeTutorial(22);
    m_toolTip = std::make_unique<cToolTip>();
    setToolTip(m_toolTip.get());
    runUntilTip();
    EXPECT_FALSE(getToolTip()->isQueued(22)) << "the next start";
}

TEST_F(PointerHintsTest, TheBaseUpgradesPointerFollowsThePanelAndTipsOnceWhileItIsClosed)
{
    startWith({22}, 1);
    cTutorialManager* tutorials = getTutorialManager();
    auto* hint = dynamic_cast<cTutorialBaseUpgrades_1*>(tutorials->createTutorial(22));
    ASSERT_NE(hint, nullptr);
    hintFrame();
    ASSERT_EQ(hint->m_state, 1);
    EXPECT_EQ(hint->m_phase, cTutorialBaseUpgrades_1::kToButton);
    Engine::cVector2 button;
    m_screen->getElementScreenPos(cMissionScreen::kHudBaseUpgradesD, button);
    for (int i = 0; i < 2000 && hint->m_phase == cTutorialBaseUpgrades_1::kToButton; ++i)
        hintFrame();
    EXPECT_EQ(hint->m_phase, cTutorialBaseUpgrades_1::kAtButton);
    EXPECT_TRUE(nearPoint(hint->m_pointerPos, button));
    hintFrame();
    EXPECT_TRUE(hint->m_tipRequested);
    EXPECT_TRUE(getToolTip()->isQueued(22));
    m_toolTip->clearQueue();
    hintFrame();
    EXPECT_FALSE(getToolTip()->isQueued(22)) << "once per hint";
    EXPECT_GT(drawnQuads(*hint), 0u);

    // setPhase: 3 starts pointer 2 from pointer 1's place, 1 (from 3 or 4) sends pointer 1 back
    // from pointer 2's place, 1 from phase 1 or 2 puts both on their starts.
    hint->m_pointerPos = Engine::cVector2(100.0f, 100.0f);
    hint->setPhase(cTutorialBaseUpgrades_1::kToPanel);
    EXPECT_TRUE(nearPoint(hint->m_pointer2Pos, Engine::cVector2(100.0f, 100.0f)));
    hint->m_pointer2Pos = Engine::cVector2(200.0f, 150.0f);
    hint->setPhase(cTutorialBaseUpgrades_1::kToButton);
    EXPECT_TRUE(nearPoint(hint->m_pointerPos, Engine::cVector2(200.0f, 150.0f)));
    hint->setPhase(cTutorialBaseUpgrades_1::kToButton);
    EXPECT_TRUE(nearPoint(hint->m_pointerPos, hint->m_startPos));
    EXPECT_TRUE(nearPoint(hint->m_pointer2Pos, hint->m_start2Pos));

    // Through the battle: opening the first panel sends pointer 2 to the panel's first button;
    // the panel closed in phase 4 brings the hint back to phase 1 when drawn.
    openPanel(0);
    EXPECT_EQ(hint->m_phase, cTutorialBaseUpgrades_1::kToPanel);
    Engine::cVector2 item;
    m_screen->getElementScreenPos(cMissionScreen::kHudBaseUpgradeD1, item);
    for (int i = 0; i < 2000 && hint->m_phase == cTutorialBaseUpgrades_1::kToPanel; ++i)
        hintFrame();
    EXPECT_EQ(hint->m_phase, cTutorialBaseUpgrades_1::kAtPanel);
    EXPECT_TRUE(nearPoint(hint->m_pointer2Pos, item));
    EXPECT_GT(drawnQuads(*hint), 0u);
    hint->m_pointer2Pos = Engine::cVector2(300.0f, 200.0f);
    foldPanels();
    EXPECT_EQ(hint->m_phase, cTutorialBaseUpgrades_1::kToButton);
    EXPECT_TRUE(nearPoint(hint->m_pointerPos, Engine::cVector2(300.0f, 200.0f)));
    // A panel found closed while drawing pointer 2 does the same.
    hint->m_phase = cTutorialBaseUpgrades_1::kAtPanel;
    hint->m_pointer2Pos = Engine::cVector2(50.0f, 60.0f);
    EXPECT_EQ(drawnQuads(*hint), 0u);
    EXPECT_EQ(hint->m_phase, cTutorialBaseUpgrades_1::kToButton);
    EXPECT_TRUE(nearPoint(hint->m_pointerPos, Engine::cVector2(50.0f, 60.0f)));

    // With the base upgrades used it never draws and stays live.
    m_state->setInt("tutorial_base_upgrades_1", 1);
    EXPECT_EQ(drawnQuads(*hint), 0u);
    hintFrame();
    EXPECT_NE(tutorials->getTutorial(22), nullptr);
}

// The base-upgrades pointer shows how a standing defence grows stronger: after the base's tip
// was shown and its hint is done, the battle asks for it only once a tower stands.
TEST_F(PointerHintsTest, TheBaseUpgradesPointerWaitsForTheFirstTowerAfterTheBaseTip)
{
    startWith({21, 22}, 1);
    cTutorialManager* tutorials = getTutorialManager();
    tutorials->setDone(21, true);
    m_state->setInt("is_tip_19_shown", 1);
    m_toolTip->loadShownFlags();
    ASSERT_TRUE(getToolTip()->isTipShown(19));
    ASSERT_EQ(m_screen->getState(), cGame::kRunning);
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(tutorials->getTutorial(22), nullptr) << "no tower stands yet";
    addTower();
    frame();
    EXPECT_NE(dynamic_cast<cTutorialBaseUpgrades_1*>(tutorials->getTutorial(22)), nullptr) << "asked for with the first tower";
}

namespace
{
    // A fresh profile's first battle with the shell's frame around it: the screen, the hint
    // bubbles and the hints updated and drawn in the shell's order.
    class FirstBattleHintsTest : public PointerHintsTest
    {
    protected:
        void startFresh()
        {
            start(0, 0, [](cGameState&) { getTutorialManager()->resetEnabledMask(); });
            loadTowersHierarchies(true);
            m_toolTip = std::make_unique<cToolTip>();
            setToolTip(m_toolTip.get());
        }
        void shellFrame(bool drawHints = true)
        {
            beginFrame();
            m_clock.advanceMicroseconds(static_cast<uint64_t>(kFrame * 1e6f));
            m_exploding->updateAll(kFrame);
            m_screen->update(kFrame);
            m_toolTip->advance(kFrame);
            getTutorialManager()->update(kFrame);
            drawFrame(drawHints);
        }
        void drawFrame(bool drawHints)
        {
            m_renderer->clear(0, 0, 0, 1);
            m_screen->draw();
            if (drawHints)
                getTutorialManager()->draw();
            m_renderer->flush();
        }
        // Pixels of the hand's cell (64 units square from its hotspot) that differ between the
        // frame drawn with and without the hints.
        int pointerPixels(const Engine::cVector2& at)
        {
            const int left = std::max(0, static_cast<int>(at.x) - 20), top = std::max(0, static_cast<int>(at.y) - 6);
            const int right = std::min(960, left + 64), bottom = std::min(640, top + 64);
            drawFrame(true);
            const std::vector<uint32_t> with = pixels(left, top, right, bottom);
            drawFrame(false);
            const std::vector<uint32_t> without = pixels(left, top, right, bottom);
            int differing = 0;
            for (size_t i = 0; i < with.size() && i < without.size(); ++i)
                differing += with[i] != without[i] ? 1 : 0;
            return differing;
        }
        bool switchGlows(int id)
        {
            auto* button = dynamic_cast<cGlowCheckBox*>(m_screen->getHud()->getObject(id));
            return button && button->getOwnGlow()->isEnabled();
        }
    };
}

TEST_F(FirstBattleHintsTest, TheFirstBattleTeachesBuildingThenUnpausingThenSpeedingUp)
{
    startFresh();
    cTutorialManager* tutorials = getTutorialManager();
    m_state->setGameMoney(1000);
    auto* deployment = dynamic_cast<cTutorialTowerDeployment*>(tutorials->getTutorial(0));
    ASSERT_NE(deployment, nullptr);

    // The recorded frames: the hand leaves towers-bar slot 1 and lands on the tower place of
    // "slot", drawn where it is recorded.
    std::vector<Engine::cVector2> recorded;
    for (int i = 0; i < 2000 && deployment->m_phase < 2; ++i)
    {
        shellFrame();
        if (deployment->m_state == 1 && deployment->m_phase <= 1)
            recorded.push_back(deployment->m_pointerPos);
    }
    ASSERT_GT(recorded.size(), 10u);
    EXPECT_TRUE(nearPoint(recorded.front(), slotPoint()));
    const Engine::cVector2 place = deployment->m_places.at(deployment->m_placeNumber - 1);
    const Engine::cVector2 target = toScreen(place);
    EXPECT_TRUE(nearPoint(deployment->m_pointerPos, target));
    for (size_t i = 1; i < recorded.size(); ++i)
        EXPECT_LE(std::hypot(target.x - recorded[i].x, target.y - recorded[i].y),
                  std::hypot(target.x - recorded[i - 1].x, target.y - recorded[i - 1].y) + 1e-3f) << "frame " << i;
    EXPECT_GT(pointerPixels(deployment->m_pointerPos), 100) << "the hand and its ghost tower are drawn at the place";

    // The player drags a tower from bar slot 1 to that place: the hint ends, done.
    cTowersBarV1* bar = m_screen->getTowersBar();
    Engine::cVector2 slot(-1.0f, -1.0f);
    for (int y = 639; y > 400 && slot.x < 0.0f; y -= 4)
        for (int x = 0; x < 960 && slot.x < 0.0f; x += 4)
            if (bar->getTowerSlot(0)->isInside(Engine::cVector2(static_cast<float>(x), static_cast<float>(y))))
                slot = Engine::cVector2(static_cast<float>(x + 8), static_cast<float>(y - 8));
    ASSERT_GE(slot.x, 0.0f);
    press(static_cast<int>(slot.x), static_cast<int>(slot.y));
    shellFrame();
    move(static_cast<int>(slot.x), static_cast<int>(slot.y) - 30);
    for (int i = 0; i < 4 && !getTowersManager()->isFloating(); ++i)
        shellFrame();
    ASSERT_TRUE(getTowersManager()->isFloating());
    move(static_cast<int>(target.x), static_cast<int>(target.y));
    shellFrame();
    shellFrame();
    release(static_cast<int>(target.x), static_cast<int>(target.y));
    shellFrame();
    shellFrame();
    ASSERT_EQ(getTowersManager()->getTowers().size(), 1u);
    shellFrame();
    EXPECT_EQ(tutorials->getTutorial(0), nullptr);
    EXPECT_TRUE(tutorials->isDone(0));

    // Still paused: the pause switch glows with tip 1; unpausing lights the speed-up switch
    // with tip 8, and speeding up ends that too.
    ASSERT_TRUE(paused());
    shellFrame();
    EXPECT_TRUE(switchGlows(cMissionScreen::kHudPause));
    EXPECT_TRUE(getToolTip()->isQueued(1) || getToolTip()->isShowing());
    // The bubble points at the pause switch without covering it or the speed-up switch.
    for (int i = 0; i < 4 && !m_toolTip->isShowing(); ++i)
        shellFrame();
    ASSERT_TRUE(m_toolTip->isShowing());
    {
        auto* bubble = dynamic_cast<cToolTipBack*>(m_toolTip->getGui().getObject(1));
        ASSERT_NE(bubble, nullptr);
        ASSERT_EQ(bubble->getOwner(), 1);
        const Engine::cRect box = bubble->getBox();
        std::vector<Engine::cRect> switches;
        m_screen->addSwitchBoxes(switches);
        ASSERT_EQ(switches.size(), 2u);
        for (const Engine::cRect& s : switches)
            EXPECT_FALSE(box.left < s.right && s.left < box.right && box.top < s.bottom && s.top < box.bottom)
                << "bubble " << box.left << "," << box.top << " " << box.right << "," << box.bottom;
        EXPECT_TRUE(box.left >= 0.0f && box.right <= 960.0f && box.top >= 0.0f && box.bottom <= 640.0f);
    }
    tap(SDL_SCANCODE_1, SDLK_1);
    shellFrame();
    shellFrame();
    EXPECT_TRUE(tutorials->isDone(2));
    EXPECT_FALSE(switchGlows(cMissionScreen::kHudPause));
    EXPECT_TRUE(switchGlows(cMissionScreen::kHudSpeedUp));
    EXPECT_TRUE(getToolTip()->isQueued(8) || getToolTip()->isShowing());
    tap(SDL_SCANCODE_2, SDLK_2);
    shellFrame();
    shellFrame();
    EXPECT_TRUE(tutorials->isDone(11));
    EXPECT_FALSE(switchGlows(cMissionScreen::kHudSpeedUp));
}
