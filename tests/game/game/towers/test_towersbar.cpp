// The towers bar, its tower slots and the floated tower on the units' harness: pane movers, the
// slot's money test and base-upgrade badge, the floated tower's zoomed offset and hand-overs, the
// bar without its file, the bar's save record (round trip, and damaged records refused), and a
// pane scrolled by a drag while the other slides on.
#include "towerstestkit.h"

#include "bytefile.h"
#include "common/backrequest.h"
#include "common/gamestate.h"
#include "common/herotowerproperties.h"
#include "common/hierarchies.h"
#include "common/towershierarchy.h"
#include "game/panzoom.h"
#include "game/towers/floatedtower.h"
#include "game/towers/towerbase.h"
#include "game/towersbar/towersbar.h"
#include "game/towersbar/towerslot.h"
#include "gfx/gfxfont.h"
#include "xml/xml.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace
{
    using towerstest::TowersTest;

    const std::string kBarTowers = "<towers><tower_a><root/></tower_a></towers>";
    const std::string kBarHierarchy =
        "<h><worlds><world world_number=\"0\"><towers>"
        "<node tower_name=\"root\" price=\"40,50,60\" health=\"100,100,100\" sub_levels=\"1\"/>"
        "</towers></world></worlds></h>";
    const std::string kBar =
        "<bar hide_delta=\"120\"><tip hide_length=\"5\"/><worlds><world world_number=\"0\">"
        "<hero><slots_settings slots_total=\"3\" slots_in_use=\"3\"/></hero>"
        "<slots><s/><s/></slots></world></worlds></bar>";

    class TowersBarTest : public TowersTest
    {
    protected:
        void SetUp() override
        {
            TowersTest::SetUp();
            writeData("game/towers_hierarchy.xml", kBarHierarchy);
            if (!m_barFile.empty())
                writeData("game/towers_bar_v1.xml", m_barFile);
            unitstest::sFixture fixture;
            fixture.appSettings += " APP_SETTINGS_SLOT_MOVING_SPEED=\"600\"";
            startTowers(fixture, "", kBarTowers, m_towersRoot);
            loadTowersHierarchies(true);
        }
        void TearDown() override
        {
            clearHierarchies();
            TowersTest::TearDown();
        }
        cTowerBase* tower(float x)
        {
            const Engine::cVector2 at(x, 100.0f);
            return m_towers->createTower(0, getTowersHierarchy(0)->getRootNode(0), 0, &at, false);
        }
        std::unique_ptr<Engine::cXML> xml(const std::string& text)
        {
            auto node = std::make_unique<Engine::cXML>();
            std::string error;
            EXPECT_TRUE(node->parseText(text.data(), text.size(), error)) << error;
            return node;
        }
        // The bar's file written before the battle starts; none while empty.
        std::string m_barFile;
        // Further children of the root of game/towers.xml.
        std::string m_towersRoot;
    };

    // The base-upgrade badge in the towers file's common node: a magenta square 10 units wide,
    // 56 units right of the slot's face.
    class BadgeTest : public TowersBarTest
    {
    protected:
        BadgeTest() { m_towersRoot = "<common>" + guitest::box("baseupgrades_icon_rbar", 56, 4, 10, 10, "FFFF00FF") + "</common>"; }
    };

    class LoadedBarTest : public TowersBarTest
    {
    protected:
        LoadedBarTest() { m_barFile = kBar; }
    };

    // Two tower slots as plain boxes at (100, 500) and (200, 500), 80 x 80; the recogniser
    // decides after 2 units, a drag starts past 5.
    const std::string kDragBar =
        "<bar hide_delta=\"120\"><vertical_horizontal_drag_and_drop_base sector_start=\"45\" sector_end=\"135\" "
        "distance_to_change_list_state=\"2\"/><tip hide_length=\"5\"/>"
        "<btndone><button>" + guitest::box("out", 400, 100, 120, 40, "FF00FF00") + "</button></btndone>"
        "<worlds><world world_number=\"0\"><slots>"
        "<s><button>" + guitest::box("out", 100, 500, 80, 80, "FFFF0000") + "</button></s>"
        "<s><button>" + guitest::box("out", 200, 500, 80, 80, "FF0000FF") + "</button></s>"
        "</slots></world></worlds></bar>";

    // The default content's bar file (the source tree's data folder).
    std::string defaultBar()
    {
        const char* tests = std::getenv("QM_TEST_SOURCE_DIR");
        std::ifstream in(std::string(tests ? tests : ".") + "/../data/game/towers_bar_v1.xml", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    class DefaultBarTest : public TowersBarTest
    {
    protected:
        DefaultBarTest() { m_barFile = defaultBar(); }
    };

    class DragBarTest : public TowersBarTest
    {
    protected:
        DragBarTest() { m_barFile = kDragBar; }

        // One battle frame, then the bar's input; the kind it returns.
        int input(cTowersBarV1& bar, bool* hero = nullptr)
        {
            step();
            return bar.processInput(kStep, hero);
        }
    };
}

TEST(PaneMover, MovesByItsSpeedAndLandsExactlyOnItsEnds)
{
    struct sCase
    {
        int state;
        bool inverse;
        float startX, targetX, speedX, dt;
        int pending;
        float currentX;
    };
    // From start 0 to target 100 at 60 units per second; inverse panes run the other way.
    const sCase cases[] = {
        {sPaneMover::kToTarget, false, 0, 100, 60, 1.0f, sPaneMover::kNone, 60},
        {sPaneMover::kToTarget, false, 0, 100, 60, 2.0f, sPaneMover::kAtTarget, 100},
        {sPaneMover::kToStart, false, 0, 100, 60, 2.0f, sPaneMover::kAtStart, 0},
        {sPaneMover::kToTarget, true, 100, 0, -60, 1.0f, sPaneMover::kNone, 40},
        {sPaneMover::kToTarget, true, 100, 0, -60, 2.0f, sPaneMover::kAtTarget, 0},
        {sPaneMover::kAtStart, false, 0, 100, 60, 1.0f, sPaneMover::kNone, 0},
    };
    for (const sCase& c : cases)
    {
        sPaneMover mover;
        mover.m_start = Engine::cVector2(c.startX, 7.0f);
        mover.m_target = Engine::cVector2(c.targetX, 9.0f);
        mover.m_speed = Engine::cVector2(c.speedX, 0.0f);
        mover.m_inverse = c.inverse;
        mover.snap(c.state == sPaneMover::kToStart ? sPaneMover::kAtTarget : sPaneMover::kAtStart);
        mover.m_state = c.state;
        mover.update(c.dt);
        EXPECT_EQ(mover.m_pending, c.pending) << c.state << " " << c.dt;
        EXPECT_FLOAT_EQ(mover.m_current.x, c.currentX) << c.state << " " << c.dt;
    }
}

TEST_F(TowersBarTest, FloatedTowerKeepsItsScreenOffsetAtAnyZoomAndGoesHome)
{
    auto node = xml("<m floating_tower_delta_ipad=\"0 -40\"/>");
    cFloatedTower floated(node.get(), m_game->getPanZoom());
    cTowerBase* held = tower(300.0f);
    floated.setTower(held, 1);
    m_game->getPanZoom()->setZoomCentered(2.0f);
    const float zoom = m_game->getPanZoom()->getZoom();
    ASSERT_GT(zoom, 0.0f);
    floated.moveTo(0.0f, Engine::cVector2(500.0f, 400.0f));
    EXPECT_FLOAT_EQ(held->getPosition().y, 400.0f - 40.0f / zoom);

    // Home without release: still held, back where it stood.
    EXPECT_EQ(floated.takeTower(false, true), held);
    EXPECT_EQ(floated.getTower(), held);
    EXPECT_FLOAT_EQ(held->getPosition().x, 300.0f);

    // The same tower handed twice stays alive with the new source and home.
    held->setPosition(Engine::cVector2(10.0f, 20.0f));
    floated.setTower(held, 2);
    EXPECT_EQ(floated.getSource(), 2);
    EXPECT_FLOAT_EQ(floated.getHome().x, 10.0f);

    EXPECT_EQ(floated.takeTower(true, false), held);
    EXPECT_EQ(floated.getSource(), 0);
    EXPECT_EQ(floated.getTower(), nullptr);
    delete held;
}

TEST_F(TowersBarTest, TowerSlotTakesAPressOnlyWhenTheMoneyCoversThePrice)
{
    auto node = xml("<slot><price string_before=\"\" string_after=\"\"/></slot>");
    cTowerSlot slot(1, node.get());
    EXPECT_EQ(slot.getBadge(), nullptr);  // no "common" node in the fixture's towers file
    slot.setPrice(50);
    slot.setMouseOver(true);
    state().setGameMoney(49);
    EXPECT_FALSE(slot.setPressed(true));
    EXPECT_FALSE(slot.isPressed());
    state().setGameMoney(50);
    EXPECT_TRUE(slot.setPressed(true));
    EXPECT_FALSE(slot.setPressed(false));

    for (const int price : {0, -5})
    {
        slot.setPrice(price);
        EXPECT_EQ(slot.getPrice(), 0);
        EXPECT_EQ(slot.getPriceFont()->getText(), L"0");
    }
}

TEST_F(TowersBarTest, BarWithoutItsFileIsEmptyAndStartsNoDrag)
{
    cTowersBarV1 bar;
    EXPECT_FALSE(bar.isLoaded());
    bool hero = true;
    EXPECT_EQ(bar.processInput(kStep, &hero), -1);
    bar.draw();
    EXPECT_EQ(bar.getTowerSlot(0), nullptr);
}

TEST_F(LoadedBarTest, BarReadsItsSlotsWithTheRootPrices)
{
    cTowersBarV1 bar;
    ASSERT_TRUE(bar.isLoaded());
    EXPECT_EQ(bar.getSlotsTotal(), 3);
    ASSERT_NE(bar.getTowerSlot(1), nullptr);
    EXPECT_EQ(bar.getTowerSlot(2), nullptr);
    EXPECT_EQ(bar.getTowerSlot(0)->getPrice(), 40);
    EXPECT_EQ(bar.getTowerSlot(1)->getTowerKind(), 1);
    EXPECT_FLOAT_EQ(bar.getHideDelta(), 120.0f);
}

TEST_F(LoadedBarTest, RecordRoundTripsAndDamagedRecordsAreRefused)
{
    cTowersBarV1 bar;
    state().setSlotHeroTower(2, cHeroTowerProperties(1, 0.0f, 0, 2, nullptr));
    qmtest::cByteFile file;
    bar.save(&file);
    const std::string saved = file.bytes();

    state().setSlotHeroTower(2, cHeroTowerProperties());
    qmtest::cByteFile in(saved);
    ASSERT_TRUE(bar.loadRecord(&in));
    EXPECT_EQ(state().getSlotHeroTower(2).m_kind, 1);
    EXPECT_EQ(bar.countFilledHeroSlots(), 1);

    const std::string damaged[] = {
        std::string("\xff\xff\xff\x7f", 4),      // a huge count
        std::string("\xff\xff\xff\xff", 4),      // a negative count
        std::string("\x04\x00\x00\x00", 4),      // more slots than the bar keeps
        saved.substr(0, saved.size() - 3),       // cut short
        std::string("\x01\x00\x00\x00\xff\xff\xff\xff", 8),  // an over-long properties record
    };
    for (const std::string& bytes : damaged)
    {
        state().setSlotHeroTower(1, cHeroTowerProperties(3, 0.0f, 0, 1, nullptr));
        qmtest::cByteFile bad(bytes);
        EXPECT_FALSE(bar.loadRecord(&bad));
        EXPECT_EQ(state().getSlotHeroTower(1).m_kind, 3);
    }
}

TEST_F(DragBarTest, DragPastTheHideLengthHandsOverTheKindAndTheBarSinksAndReturns)
{
    cTowersBarV1 bar;
    state().setGameMoney(1000);
    press(240, 540);
    EXPECT_EQ(input(bar), -1);
    EXPECT_FALSE(bar.isReady());
    move(240, 520);
    bool hero = true;
    int kind = input(bar, &hero);
    for (int i = 0; kind == -1 && i < 3; ++i)
        kind = input(bar, &hero);
    EXPECT_EQ(kind, 1);
    EXPECT_FALSE(hero);
    EXPECT_EQ(bar.getHideState(), cTowersBarV1::kHiding);

    // Held down: the bar sinks to its depth; released: it comes back.
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(input(bar), -1);
    EXPECT_EQ(bar.getHideState(), cTowersBarV1::kHidden);
    EXPECT_FLOAT_EQ(bar.getHideOffset(), 120.0f);
    release(240, 520);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(input(bar), -1);
    EXPECT_EQ(bar.getHideState(), cTowersBarV1::kShown);
    EXPECT_FLOAT_EQ(bar.getHideOffset(), 0.0f);
    EXPECT_TRUE(bar.isReady());
}

TEST_F(DragBarTest, ShortPressesAndUnaffordableOrCollectionModeSlotsStartNoDrag)
{
    cTowersBarV1 bar;
    state().setGameMoney(1000);
    // Moved only 4 units (within the hide length) and released.
    press(140, 540);
    EXPECT_EQ(input(bar), -1);
    move(140, 536);
    EXPECT_EQ(input(bar), -1);
    release(140, 536);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(input(bar), -1);
    EXPECT_EQ(bar.getHideState(), cTowersBarV1::kShown);

    struct sCase
    {
        int money;
        bool collection;
    };
    for (const sCase c : {sCase{state().getGameMoney() - 1000, false}, sCase{1000, true}})
    {
        bar.getTowerSlot(0)->setPrice(50);
        state().setGameMoney(c.money);
        bar.setHeroCollection(c.collection);
        press(140, 540);
        int kind = input(bar);
        move(140, 500);
        for (int i = 0; kind == -1 && i < 5; ++i)
            kind = input(bar);
        EXPECT_EQ(kind, -1) << c.money << " " << c.collection;
        release(140, 500);
        for (int i = 0; i < 30; ++i)
            input(bar);
    }
}

TEST_F(DragBarTest, TheBackKeyEndsTheCollectionLikeDone)
{
    cTowersBarV1 bar;
    bar.setHeroCollection(true);
    ASSERT_NE(bar.getDoneButton(), nullptr);
    EXPECT_TRUE(bar.getDoneButton()->isVisible());
    EXPECT_TRUE(state().isHeroCollection());
    backPressed = true;
    EXPECT_EQ(input(bar), -1);
    EXPECT_FALSE(bar.isHeroCollection());
    EXPECT_FALSE(state().isHeroCollection());
    EXPECT_FALSE(bar.getDoneButton()->isVisible());

    bar.setHeroCollection(true);
    press(410, 110);
    input(bar);
    release(410, 110);
    input(bar);
    EXPECT_FALSE(bar.isHeroCollection());
}

namespace
{
    // The hero pane's back over the screen's bottom-left corner (0..200 x 540..640); the tower
    // pane rests at the bottom-right corner and slides 300 units out to its start at 600 a second.
    const std::string kPanesBar =
        "<bar><vertical_horizontal_drag_and_drop_base sector_start=\"45\" sector_end=\"135\" "
        "distance_to_change_list_state=\"2\"/>" + guitest::box("left_btns_back", 0, -100, 200, 100, "FFFFFFFF") +
        "<left_slots_moving anchor=\"3\" start=\"0 0\" target=\"0 0\" speed=\"600 0\"/>"
        "<right_slots_moving anchor=\"2\" start=\"-300 0\" target=\"0 0\" speed=\"-600 0\" inverse=\"true\"/>"
        "<worlds><world world_number=\"0\"><slots/></world></worlds></bar>";

    class PanesBarTest : public DragBarTest
    {
    protected:
        PanesBarTest() { m_barFile = kPanesBar; }
    };
}

TEST_F(PanesBarTest, WhileTheHeroPaneIsDraggedTheTowerPaneSlidesOutAtItsSpeed)
{
    cTowersBarV1 bar;
    const sPaneMover& towers = bar.getTowerMover();
    ASSERT_EQ(towers.m_state, sPaneMover::kAtTarget);
    // Sideways over the hero pane's back, 10 units a frame: the drag asks the tower pane out.
    int x = 100;
    press(x, 590);
    input(bar);
    for (int i = 0; i < 4; ++i)
    {
        move(x += 10, 590);
        input(bar);
    }
    ASSERT_EQ(towers.m_state, sPaneMover::kToStart);
    for (int i = 0; i < 3; ++i)
    {
        const float before = towers.m_current.x;
        move(x += 10, 590);
        input(bar);
        EXPECT_NEAR(towers.m_current.x - before, 600.0f * kStep, 1e-3f) << i;
    }
    release(x, 590);
    input(bar);
}

TEST_F(DefaultBarTest, DefaultContentHasFourSlotsThreeHeroSlotsAndTheDoneButton)
{
    ASSERT_FALSE(m_barFile.empty());
    cTowersBarV1 bar;
    ASSERT_TRUE(bar.isLoaded());
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_NE(bar.getTowerSlot(i), nullptr) << i;
        EXPECT_EQ(bar.getTowerSlot(i)->getTowerKind(), i);
        EXPECT_NE(bar.getTowerSlot(i)->getDisabledPriceFont(), nullptr);
    }
    EXPECT_EQ(bar.getSlotsTotal(), 3);
    ASSERT_NE(bar.getDoneButton(), nullptr);
    EXPECT_FALSE(bar.getDoneButton()->isVisible());
    EXPECT_FLOAT_EQ(bar.getHideDelta(), 120.0f);
    // The tower pane rests at its target, left of its start.
    EXPECT_EQ(bar.getTowerMover().m_state, sPaneMover::kAtTarget);
    EXPECT_LT(bar.getTowerMover().m_target.x, bar.getTowerMover().m_start.x);
}

namespace
{
    const std::string kHeroBar =
        "<bar><left_button><button>" + guitest::box("out", 10, 10, 40, 40, "FFFFFFFF") + "</button></left_button>"
        "<left_slots_moving anchor=\"3\" start=\"20 50\" target=\"20 50\" speed=\"600 0\"/>"
        "<worlds><world world_number=\"0\"><hero icons_delta=\"96 0\" visible_offset=\"10 0\">"
        "<slots_settings slots_total=\"3\" slots_in_use=\"3\"/></hero></world></worlds></bar>";

    class HeroPaneTest : public TowersBarTest
    {
    protected:
        HeroPaneTest() { m_barFile = kHeroBar; }
    };
}

TEST_F(HeroPaneTest, FilledHeroSlotsDecideThePaneAndTheLeftButton)
{
    struct sCase
    {
        int filled;
        float startStep;  // the start past the base start (20)
        bool buttonMoves;
    };
    for (const sCase c : {sCase{0, 0.0f, true}, sCase{1, 86.0f, false}, sCase{2, 0.0f, true}})
    {
        for (int slot = 1; slot <= 3; ++slot)
            state().setSlotHeroTower(slot, slot <= c.filled ? cHeroTowerProperties(0, 0.0f, 0, 1, nullptr) : cHeroTowerProperties());
        cTowersBarV1 bar;
        ASSERT_EQ(bar.countFilledHeroSlots(), c.filled);
        // Without a hero the pane (and the battle's backing under it) does not show.
        EXPECT_EQ(bar.isHeroPaneShown(), c.filled > 0) << c.filled;
        const sPaneMover& hero = bar.getHeroMover();
        // One filled slot: the pane rests one step (less the visible offset) further on; the
        // target lies n steps past the start, less the visible offset.
        EXPECT_FLOAT_EQ(hero.m_start.x, 20.0f + c.startStep) << c.filled;
        EXPECT_FLOAT_EQ(hero.m_target.x, hero.m_start.x + 96.0f * static_cast<float>(c.filled) - 10.0f) << c.filled;
        // With exactly one filled slot the left button does nothing.
        ASSERT_NE(bar.getLeftButton(), nullptr);
        bar.getLeftButton()->fireRelease();
        EXPECT_EQ(bar.getHeroMover().m_pending != sPaneMover::kNone, c.buttonMoves) << c.filled;
    }
}

TEST_F(BadgeTest, ASlotShowsTheBadgeWhileABaseUpgradeOfItsKindRunsInTheBattle)
{
    auto node = xml("<slot><button>" + guitest::box("out", 100, 500, 80, 80, "FF00FF00") + "</button></slot>");
    cTowerSlot slot(1, node.get());
    ASSERT_NE(slot.getBadge(), nullptr);
    slot.setTowerKind(2);
    struct sCase
    {
        int branch;
        int item;
        bool shown;
        const char* what;
    };
    const sCase cases[] = {
        {3, 2, true, "the upgrade of the slot's kind"},
        {3, 1, false, "another kind's upgrade"},
        {1, 2, false, "an upgrade of the other branch (units, not towers)"},
    };
    for (const sCase& c : cases)
    {
        game().setBaseUpgradeRunning(c.branch, c.item, true);
        m_renderer->clear(0, 0, 0, 1);
        slot.draw();
        EXPECT_EQ(gfxtest::near(at(161.0f, 509.0f), 0xFFFF00FF), c.shown) << c.what << std::hex << " " << at(161.0f, 509.0f);
        EXPECT_TRUE(gfxtest::near(at(120.0f, 540.0f), 0xFF00FF00)) << c.what << ": the face";
        game().setBaseUpgradeRunning(c.branch, c.item, false);
    }
}
