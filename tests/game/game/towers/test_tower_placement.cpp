// Building a tower on the field and the panel around a selected one, on a field of 50-unit cells
// (origin -13, -16) whose every cell takes any tower except one that takes none: where a dragged
// tower may stand and what it costs, the star payment and its refusal, a tower taken off its
// place while it waits for that payment, a wreck built over, the hero slot a placed hero takes;
// the panel's rows, its wreck view, its margins and the range circle's colour; the pointer
// selecting towers and wrecks.
#include "towerstestkit.h"

#include "common/commandersstore.h"
#include "common/gamestate.h"
#include "common/herotowerproperties.h"
#include "common/hierarchies.h"
#include "common/profilekeys.h"
#include "common/towershierarchy.h"
#include "controls/pricebutton.h"
#include "controls/towerinfobuttons.h"
#include "game/panzoom.h"
#include "game/towers/floatedtower.h"
#include "game/towers/towerbase.h"
#include "game/towers/towerinfo.h"
#include "game/towers/heroslotsaccess.h"
#include "game/world.h"
#include "gfx/gfxrenderer.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    using towerstest::TowersTest;
    using gfxtest::kBlack;
    using gfxtest::near;

    const std::string kPlacementTowers = "<towers><tower_a><root/><left/><right/></tower_a></towers>";
    // A root of 40 battle money (3 levels) with two branches of 2 levels.
    const std::string kPlacementHierarchy =
        "<h><worlds><world world_number=\"0\"><towers hero_tower_price_coefficient=\"2\">"
        "<node tower_name=\"root\" health=\"100,100,100\" price=\"40,20,30\" experience=\"5,5,5\" attack_radius=\"100,100,100\" sub_levels=\"3\">"
        "<node tower_name=\"left\" health=\"100,100\" price=\"100,110\" experience=\"5,5\" sub_levels=\"2\"/>"
        "<node tower_name=\"right\" health=\"100,100\" price=\"200,210\" experience=\"5,5\" sub_levels=\"2\"/>"
        "</node></towers></world></worlds></h>";

    // Cell centres: two good places side by side and the one cell that takes no tower.
    const Engine::cVector2 kPlace(112.0f, 109.0f);
    const Engine::cVector2 kNextPlace(162.0f, 109.0f);
    const Engine::cVector2 kNoPlace(262.0f, 109.0f);
    // The colours of the cell skin's frames 0 to 5.
    const uint32_t kCellFrames[6] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};

    // The fifteen button templates of the panel, each a bare button at the panel's point.
    std::string panelFile(const std::string& rangeAndMargins)
    {
        std::string gui;
        for (const char* name : {"btnupgrade_l", "btnupgrade_l_st", "btnupgrade_c", "btnupgrade_c_st", "btnupgrade_up",
                                 "btnupgrade_r", "btnupgrade_r_st", "btnrepair", "btnsell", "btnresp", "btn_level_up_max",
                                 "btn_add_friend"})
            gui += std::string("<") + name + "><button><out position=\"0,0\"/></button></" + name + ">";
        return "<towerinfo " + rangeAndMargins + "><gui>" + gui + "</gui></towerinfo>";
    }

    class TowerPlacementTest : public TowersTest
    {
    protected:
        void SetUp() override
        {
            TowersTest::SetUp();
            writeData("game/towers_hierarchy.xml", kPlacementHierarchy);
            std::string mask(21 * 16, '\2');
            mask[5 + 2 * 21] = '\0';
            writeData("game/m0.mask", mask);
            writeData("game/towerinfo.xml", panelFile("border_delta=\"100 110 120 130\"><range diameter=\"50\" color_good=\"FF00FF00\" color_wrong=\"FFFF0000\"/"));
            unitstest::sFixture fixture;
            fixture.backgroundAttributes = "mask=\"game/m0.mask\"";
            // The cell skin's six frames, one colour each (kCellFrames).
            fixture.worldsChildren = "<cell cell_size=\"50\">";
            for (const char* colour : {"FFFF0000", "FF00FF00", "FF0000FF", "FFFFFF00", "FF00FFFF", "FFFF00FF"})
                fixture.worldsChildren += std::string("<f rect=\"0,0,52,52\" color=\"") + colour + "\"/>";
            fixture.worldsChildren += "</cell>";
            fixture.sounds = "<s name=\"tower_returned\"/>";
            startTowers(fixture, "", kPlacementTowers);
            loadTowersHierarchies(true);
            m_root = getTowersHierarchy(0)->getRootNode(0);
            m_root->setMaxSubLevel(3);
            m_root->getChild(0)->setMaxSubLevel(2);
            m_root->getChild(1)->setMaxSubLevel(2);
            state().setGameMoney(100);
        }

        void TearDown() override
        {
            clearHierarchies();
            TowersTest::TearDown();
        }

        cTowerBase* add(const Engine::cVector2& at, cNode* node = nullptr)
        {
            cTowerBase* tower = m_towers->createTower(0, node ? node : m_root, 0, &at, false);
            m_towers->addTower(tower);
            return tower;
        }

        // A tower of the first kind dragged out with the tag and dropped at the point.
        void drop(const Engine::cVector2& at, int tag = cTowersManager::kFloatingBought)
        {
            m_towers->createFloatingTower(0, tag, 0);
            ASSERT_TRUE(m_towers->isFloating());
            m_towers->placeFloatingTower(true, at, kStep);
            m_towers->placeFloatingTower(false, at, kStep);
        }

        cTowerInfo& panel() { return *m_towers->getTowerInfo(); }

        cNode* m_root = nullptr;
    };
}

TEST_F(TowerPlacementTest, ADroppedTowerStandsOnlyOnAFreePlaceThatFitsItAndIsPaid)
{
    struct sCase
    {
        const char* name;
        Engine::cVector2 at;
        bool taken;
        size_t towers;
        int money;
    };
    const sCase cases[] = {
        {"a free place, snapped to its centre", Engine::cVector2(120.0f, 100.0f), false, 1, 60},
        {"a cell that takes no tower", kNoPlace, false, 0, 100},
        {"a place taken", kPlace, true, 1, 100},
    };
    for (const sCase& c : cases)
    {
        m_towers->clear();
        state().setGameMoney(100);
        cTowerBase* standing = c.taken ? add(kPlace) : nullptr;
        drop(c.at);
        EXPECT_FALSE(m_towers->isFloating()) << c.name;
        EXPECT_EQ(world().getPlacementLevel(), 0) << c.name;
        ASSERT_EQ(m_towers->getTowers().size(), c.towers) << c.name;
        EXPECT_EQ(state().getGameMoney(), c.money) << c.name;
        if (c.towers == 1 && !standing)
        {
            EXPECT_FLOAT_EQ(m_towers->getTowers().front()->getPosition().x, kPlace.x) << c.name;
            EXPECT_FLOAT_EQ(m_towers->getTowers().front()->getPosition().y, kPlace.y) << c.name;
            EXPECT_EQ(m_towers->getTowersBuilt(), 1) << c.name;
        }
    }
}

TEST_F(TowerPlacementTest, ATowerDroppedWhereItCannotStandFliesBackToWhereItsDragBeganWithItsSound)
{
    // Lifted at the bar, carried to the cell that takes no tower and dropped there.
    const Engine::cVector2 bar(400.0f, 600.0f);
    m_towers->createFloatingTower(0, cTowersManager::kFloatingBought, 0);
    m_towers->placeFloatingTower(true, bar, kStep);
    m_towers->placeFloatingTower(true, kNoPlace, kStep);
    m_towers->placeFloatingTower(false, kNoPlace, kStep);
    EXPECT_FALSE(m_towers->isFloating());
    EXPECT_TRUE(m_towers->getTowers().empty());
    EXPECT_EQ(state().getGameMoney(), 100) << "nothing paid";
    EXPECT_EQ(logOf("sound tower_returned").size(), 1u);
    cTowerBase* back = m_towers->getFloatedTower()->getReturningTower();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(panel().getTower(), nullptr);

    // Half way after half the flight, gone once it has arrived.
    const float from = back->getPosition().y;
    frame(static_cast<int>(cFloatedTower::kReturnSeconds / 2.0f / kStep));
    ASSERT_EQ(m_towers->getFloatedTower()->getReturningTower(), back);
    EXPECT_NEAR(back->getPosition().y, (from + bar.y) / 2.0f, 15.0f);
    frame(static_cast<int>(cFloatedTower::kReturnSeconds / kStep));
    EXPECT_EQ(m_towers->getFloatedTower()->getReturningTower(), nullptr);
    EXPECT_TRUE(m_towers->getTowers().empty());

    // A second refused drop while one still flies: the first goes at once; clearing the
    // battle takes the second.
    for (int i = 0; i < 2; ++i)
    {
        m_towers->createFloatingTower(0, cTowersManager::kFloatingBought, 0);
        m_towers->placeFloatingTower(true, bar, kStep);
        m_towers->placeFloatingTower(false, kNoPlace, kStep);
    }
    EXPECT_NE(m_towers->getFloatedTower()->getReturningTower(), nullptr);
    m_towers->clear();
    EXPECT_EQ(m_towers->getFloatedTower()->getReturningTower(), nullptr);
}

TEST_F(TowerPlacementTest, ShortOfMoneyTheTowerStandsAtOnceAndGoesIfTheStarsAreRefused)
{
    struct sCase
    {
        const char* name;
        int stars;
        bool buy;
        size_t towers;
        int starsLeft;
    };
    // 40 battle money are 4 stars.
    const sCase cases[] = {
        {"refused", 50, false, 0, 50},
        {"not enough stars", 3, true, 0, 3},
        {"paid in stars", 50, true, 1, 46},
    };
    for (const sCase& c : cases)
    {
        m_towers->clear();
        state().setGameMoney(10);
        state().setStars(c.stars);
        drop(kPlace);
        ASSERT_EQ(m_towers->getTowers().size(), 1u) << c.name << ": it stands while the player decides";
        EXPECT_EQ(m_towers->getPendingPurchase(), m_towers->getTowers().front()) << c.name;
        EXPECT_EQ(m_towers->getTowersBuilt(), 0) << c.name << ": not built before it is paid";
        if (c.buy)
            m_towers->buildTowerForStars();
        else
            m_towers->cancelBuildForStars();
        frame();
        EXPECT_EQ(m_towers->getTowers().size(), c.towers) << c.name;
        EXPECT_EQ(state().getStars(), c.starsLeft) << c.name;
        EXPECT_EQ(state().getGameMoney(), 10) << c.name;
        EXPECT_EQ(m_towers->getPendingPurchase(), nullptr) << c.name;
        EXPECT_EQ(m_towers->getTowersBuilt(), static_cast<int>(c.towers)) << c.name;
    }
}

// The lost mission takes the towers off the base's place, one of which may be open in the panel
// and waiting for its star payment.
TEST_F(TowerPlacementTest, ATowerTakenOffItsPlaceLetsGoOfThePanelAndOfItsWaitingStarPayment)
{
    state().setGameMoney(10);
    state().setStars(50);
    drop(kPlace);
    ASSERT_EQ(m_towers->getTowers().size(), 1u);
    cTowerBase* tower = m_towers->getTowers().front();
    ASSERT_EQ(m_towers->getPendingPurchase(), tower);
    panel().select(tower);
    m_towers->removeTowersAt({kPlace});
    EXPECT_TRUE(m_towers->getTowers().empty());
    EXPECT_EQ(panel().getTower(), nullptr);
    EXPECT_EQ(m_towers->getPendingPurchase(), nullptr);
    // The star offer answered afterwards buys nothing.
    m_towers->buildTowerForStars();
    frame();
    m_towers->drawPlatforms();
    m_towers->drawInfoPanel();
    EXPECT_EQ(state().getStars(), 50);
    EXPECT_TRUE(m_towers->getTowers().empty());
}

TEST_F(TowerPlacementTest, BuildingOnAWreckClearsItAndGivesItsCommanderBack)
{
    cTowerBase* lost = add(kPlace);
    lost->getHeroProperties().m_commander.m_kind = 2;
    lost->setHealth(-1.0f);
    frame();
    ASSERT_EQ(m_towers->getDestroyedTowers().size(), 1u);
    cCommandersStore& store = state().getCommandersStore();
    const unsigned before = store.getCommanderCount();
    const char* additional = getProfileKeyName(kKeyCommandersAdditional);
    const int additionalBefore = state().getInt(additional, 0);
    drop(kPlace);
    EXPECT_TRUE(m_towers->getDestroyedTowers().empty());
    EXPECT_EQ(m_towers->getTowers().size(), 1u);
    ASSERT_EQ(store.getCommanderCount(), before + 1);
    EXPECT_EQ(store.getCommanders().back().m_kind, 2);
    EXPECT_EQ(state().getInt(additional, 0), additionalBefore + 1);
}

TEST_F(TowerPlacementTest, APlacedHeroTakesTheSelectedSlotsRecordAndEmptiesIt)
{
    struct sCase
    {
        int tag;
        int money;
    };
    // The hero price is twice the root's first price; a free placement costs nothing.
    const sCase cases[] = {{cTowersManager::kFloatingHero, 100 - 80}, {cTowersManager::kFloatingFree, 100}};
    for (const sCase& c : cases)
    {
        m_towers->clear();
        state().setGameMoney(100);
        cHeroTowerProperties hero(0, 3.0f, 1, 1, nullptr);
        hero.m_path = "1";
        hero.m_commander.m_kind = 4;
        state().setSlotHeroTower(1, hero);
        state().setSelectedSlot(-1);
        drop(kPlace, c.tag);
        ASSERT_EQ(m_towers->getTowers().size(), 1u) << c.tag;
        cTowerBase* tower = m_towers->getTowers().front();
        EXPECT_EQ(tower->getHeroProperties().m_commander.m_kind, 4) << c.tag;
        EXPECT_EQ(tower->getNode(), m_root->getChild(1)) << c.tag << ": on its recorded path";
        EXPECT_EQ(state().getSlotHeroTower(1).m_kind, -1) << c.tag;
        EXPECT_EQ(state().getSelectedSlot(), 0) << c.tag;
        EXPECT_EQ(state().getGameMoney(), c.money) << c.tag;
        EXPECT_EQ(m_towers->getTowersBuilt(), c.tag == cTowersManager::kFloatingHero ? 1 : 0) << c.tag;
    }
}

TEST_F(TowerPlacementTest, TheRangeCircleTurnsRedOverAPlaceTooSmallOrTaken)
{
    add(kNextPlace);
    struct sCase
    {
        Engine::cVector2 at;
        bool good;
    };
    const sCase cases[] = {{kPlace, true}, {kNoPlace, false}, {kNextPlace, false}};
    for (const sCase& c : cases)
    {
        m_towers->createFloatingTower(0, cTowersManager::kFloatingBought, 0);
        m_towers->placeFloatingTower(true, c.at, kStep);
        m_towers->drawFloatingTower();
        EXPECT_EQ(panel().getRangeColour(), c.good ? panel().getColourGood() : panel().getColourWrong()) << c.at.x;
        EXPECT_EQ(panel().getTower(), m_towers->getFloatedTower()->getTower());
        m_towers->releaseFloatingTower();
    }
    EXPECT_EQ(panel().getColourGood(), 0xFF00FF00u);
    EXPECT_EQ(panel().getColourWrong(), 0xFFFF0000u);
    EXPECT_EQ(m_towers->getTowers().size(), 1u) << "a released tower is not built";
}

TEST_F(TowerPlacementTest, WhileATowerIsPlacedTakenPlacesStayUnderTheTowersAndFreeOnesLightOverThem)
{
    add(kNextPlace);
    struct sCase
    {
        bool groundPass;
        int level;
        // The frame drawn at the free place and at the taken one (-1: nothing).
        int free;
        int taken;
    };
    // At rest the ground shows every place of value 2 in its resting frame; while a tower is
    // placed the taken place stays on the ground and only the free one comes up over the towers.
    const sCase cases[] = {{true, 0, 4, 4}, {false, 0, -1, -1}, {true, 2, -1, 2}, {false, 2, 2, -1}};
    for (const sCase& c : cases)
    {
        world().setPlacementLevel(c.level);
        m_renderer->clear(0, 0, 0, 1);
        world().drawCells(c.groundPass);
        const std::pair<Engine::cVector2, int> places[] = {{kPlace, c.free}, {kNextPlace, c.taken}};
        for (const auto& [place, frame] : places)
        {
            const uint32_t expected = frame < 0 ? kBlack : kCellFrames[frame];
            EXPECT_TRUE(near(at(place.x, place.y), expected))
                << (c.groundPass ? "ground" : "overlay") << " pass, level " << c.level << ", place at " << place.x << ": "
                << std::hex << at(place.x, place.y);
        }
    }
    world().setPlacementLevel(0);
}

TEST_F(TowerPlacementTest, ThePanelShowsTheUpgradeRowsTheTreeAllows)
{
    struct sCase
    {
        const char* name;
        int level;
        int left, right;
        const char* path;
        int layout;
    };
    const sCase cases[] = {
        {"inside the node", 0, 2, 2, "", cTowerInfo::kLayoutUpgrade},
        {"at the top, both branches open", 2, 2, 2, "", cTowerInfo::kLayoutLeftBranch | cTowerInfo::kLayoutRightBranch},
        {"only the right one", 2, 0, 2, "", cTowerInfo::kLayoutRightOnly},
        {"only the left one", 2, 2, 0, "", cTowerInfo::kLayoutLeftOnly},
        {"the recorded branch", 2, 2, 2, "1", cTowerInfo::kLayoutUpgrade},
        {"the recorded branch locked", 2, 2, 0, "1", 0},
        {"none open", 2, 0, 0, "", 0},
    };
    for (const sCase& c : cases)
    {
        m_towers->clear();
        m_root->getChild(0)->setMaxSubLevel(c.left);
        m_root->getChild(1)->setMaxSubLevel(c.right);
        cTowerBase* tower = add(kPlace);
        tower->setLevel(c.level);
        tower->getHeroProperties().m_path = c.path;
        panel().select(tower);
        EXPECT_EQ(panel().getLayout(), c.layout) << c.name;
        EXPECT_TRUE(panel().getSellButton()->isVisible()) << c.name;
        EXPECT_FALSE(panel().getReviveButton()->isVisible()) << c.name;
    }
}

TEST_F(TowerPlacementTest, OnlyAReadyTowerShowsUpgradesExceptInHeroUpgradeMode)
{
    struct sCase
    {
        const char* name;
        int level;
        float experience;
        bool heroMode;
        int row, column;
    };
    // Rows 1 and 5 at the top with both branches open; row 3 inside the node.
    const sCase cases[] = {
        {"ready inside the node: coins", 0, 5.0f, false, 3, 0},
        {"ready at the top: both branches in coins", 2, 5.0f, false, 1, 0},
        {"not ready: nothing", 0, 0.0f, false, 0, 0},
        {"not ready in hero mode: stars", 0, 0.0f, true, 3, 1},
    };
    for (const sCase& c : cases)
    {
        m_towers->clear();
        cTowerBase* tower = add(kPlace);
        tower->setLevel(c.level);
        tower->setExperience(c.experience);
        tower->setHeroUpgradeMode(c.heroMode);
        panel().select(tower);
        panel().draw();
        int visible = 0;
        for (int row = 1; row <= cTowerInfo::kRows; ++row)
            for (int column = 0; column < 2; ++column)
                if (panel().getUpgradeButton(row, column)->isVisible())
                {
                    ++visible;
                    EXPECT_EQ(row == c.row || (c.row == 1 && row == 5), true) << c.name << " row " << row;
                    EXPECT_EQ(column, c.column) << c.name << " row " << row;
                }
        EXPECT_EQ(visible, c.row == 0 ? 0 : (c.row == 1 ? 2 : 1)) << c.name;
    }
    // A ready tower's price: the next level's 20 in coins.
    m_towers->clear();
    cTowerBase* tower = add(kPlace);
    tower->setExperience(5.0f);
    panel().select(tower);
    panel().draw();
    EXPECT_EQ(static_cast<cPriceButton*>(panel().getUpgradeButton(3, 0))->getPrice(), 20);
}

TEST_F(TowerPlacementTest, ASelectedTowerDestroyedTurnsIntoTheWreckViewAndThePanelStaysOnScreen)
{
    cTowerBase* tower = add(kPlace);
    panel().select(tower);
    tower->setHealth(-1.0f);
    bool consumed = true;
    EXPECT_EQ(panel().processInput(kStep, &consumed), 0);
    EXPECT_TRUE(panel().getReviveButton()->isVisible());
    EXPECT_FALSE(panel().getSellButton()->isVisible());
    EXPECT_FALSE(panel().getRepairButton()->isVisible());
    EXPECT_FALSE(panel().getLevelUpMaxButton()->isVisible());

    // Margins: left 100, right 110, top 120, bottom 130 inside the screen.
    const float width = static_cast<float>(gfxRenderer::getScreenWidth());
    const float height = static_cast<float>(gfxRenderer::getScreenHeight());
    struct sCase
    {
        Engine::cVector2 at, placed;
    };
    const sCase cases[] = {
        {Engine::cVector2(20.0f, 20.0f), Engine::cVector2(100.0f, 120.0f)},
        {Engine::cVector2(width - 10.0f, height - 10.0f), Engine::cVector2(width - 110.0f, height - 130.0f)},
        {Engine::cVector2(300.0f, 250.0f), Engine::cVector2(300.0f, 250.0f)},
    };
    for (const sCase& c : cases)
    {
        tower->setPosition(c.at);
        panel().draw();
        Engine::cVector2 expected = c.placed;
        EXPECT_FLOAT_EQ(panel().getPlacement().x, expected.x) << c.at.x;
        EXPECT_FLOAT_EQ(panel().getPlacement().y, expected.y) << c.at.x;
    }
}

TEST_F(TowerPlacementTest, APressSelectsTheNearestTowerAndAWreckShowsOnlyItsRevive)
{
    cTowerBase* near = add(kPlace);
    cTowerBase* far = add(kNextPlace);
    Engine::cVector2 screen(kPlace.x + 20.0f, kPlace.y);
    game().getPanZoom()->worldToScreen(screen);
    press(static_cast<int>(screen.x), static_cast<int>(screen.y));
    frame(2);
    EXPECT_EQ(m_towers->getSelectedTower(), near) << "20 units from one, 30 from the other";
    release(static_cast<int>(screen.x), static_cast<int>(screen.y));
    frame(2);

    far->setHealth(-1.0f);
    frame();
    ASSERT_TRUE(m_towers->isDestroyed(far));
    Engine::cVector2 wreck = kNextPlace;
    game().getPanZoom()->worldToScreen(wreck);
    press(static_cast<int>(wreck.x), static_cast<int>(wreck.y));
    frame(2);
    EXPECT_EQ(m_towers->getSelectedTower(), far);
    EXPECT_EQ(m_towers->getPendingRevive(), far);
    EXPECT_TRUE(panel().getReviveButton()->isVisible());
    EXPECT_FALSE(panel().getSellButton()->isVisible());
    release(static_cast<int>(wreck.x), static_cast<int>(wreck.y));
    frame(2);
}

namespace
{
    // Hero slots that swap any dropped hero with the record they hold.
    class cSwappingSlots : public iHeroSlotsAccess
    {
    public:
        bool dropTower(cTowerBase*, const Engine::cVector2&) override { return m_over; }
        void clearDropPreview() override {}
        bool exchangeHeroTower(cTowerBase* tower, const Engine::cVector2&) override
        {
            if (!m_takes)
                return false;
            m_manager->swapInHeroTower(tower, m_record);
            return true;
        }
        void createSlotViews() override {}

        cTowersManager* m_manager = nullptr;
        cHeroTowerProperties m_record;
        bool m_over = false;
        bool m_takes = false;
    };
}

TEST_F(TowerPlacementTest, WhileHeroesArePlacedAPressPicksATowerUpAndASlotMaySwapIt)
{
    cSwappingSlots slots;
    slots.m_manager = m_towers.get();
    slots.m_record = cHeroTowerProperties(0, 0.0f, 1, 0, nullptr);
    slots.m_record.m_path = "0";
    m_towers->setHeroSlots(&slots);
    state().setHeroCollection(true);
    for (const bool takes : {false, true})
    {
        m_towers->clear();
        cTowerBase* tower = add(kPlace);
        slots.m_takes = takes;
        Engine::cVector2 screen = kPlace;
        game().getPanZoom()->worldToScreen(screen);
        press(static_cast<int>(screen.x), static_cast<int>(screen.y));
        frame(2);
        ASSERT_TRUE(m_towers->isFloating()) << takes;
        EXPECT_EQ(m_towers->getFloatedTower()->getSource(), cTowersManager::kFloatingPickedUp);
        EXPECT_TRUE(m_towers->getTowers().empty()) << "carried, not in the field";
        move(static_cast<int>(screen.x) + 100, static_cast<int>(screen.y) + 100);
        frame(2);
        EXPECT_TRUE(m_towers->isInputCaptured()) << "the pointer carries the hero";
        release(static_cast<int>(screen.x) + 100, static_cast<int>(screen.y) + 100);
        frame(2);
        EXPECT_FALSE(m_towers->isFloating()) << takes;
        ASSERT_EQ(m_towers->getTowers().size(), 1u) << takes;
        cTowerBase* standing = m_towers->getTowers().front();
        EXPECT_FLOAT_EQ(standing->getPosition().x, kPlace.x) << takes << ": back on its place";
        if (takes)
        {
            EXPECT_EQ(standing->getNode(), m_root->getChild(0)) << "the slot's hero stands there";
            EXPECT_EQ(m_towers->getSelectedTower(), standing);
            EXPECT_TRUE(m_towers->hasNoTowersLeft());
        }
        else
            EXPECT_EQ(standing, tower) << "no slot took it: it goes home";
    }
    state().setHeroCollection(false);
    m_towers->setHeroSlots(nullptr);
}
