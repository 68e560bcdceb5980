// The towers manager's service commands and its changes to many towers: a repair pays what the
// coins allow and closes its tower's panel, every wreck revived at once, the first towers disabled and all enabled again,
// towers removed near given positions, and the commanders of living towers sent home.
#include "towerstestkit.h"

#include "common/commandersstore.h"
#include "common/gamestate.h"
#include "common/herotowerproperties.h"
#include "common/hierarchies.h"
#include "common/profilekeys.h"
#include "common/towershierarchy.h"
#include "common/tutorialmanager.h"
#include "game/towers/towerbase.h"
#include "game/towers/towerinfo.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    using towerstest::TowersTest;

    // A single tower family whose root has the same name as the tower_name in the hierarchy below,
    // so every tower in these tests can be built from that one root node.
    const std::string kCommandTowers = "<towers><tower_a><root/></tower_a></towers>";
    // Repairs cost 40 coins at level 0.
    const std::string kCommandHierarchy =
        "<h><worlds><world world_number=\"0\"><towers repair_coefficient=\"1\">"
        "<node tower_name=\"root\" health=\"100,100\" price=\"40,0\" sub_levels=\"2\"/>"
        "</towers></world></worlds></h>";

    // The root has two levels of 100 health each, so damage and repairs come out as round numbers.
    // Towers built through add stand on the line y = 100 at the x a test picks, which lets tests
    // name them by position.
    class TowerCommandsTest : public TowersTest
    {
    protected:
        // The hierarchy file must be written before loadTowersHierarchies reads it, and the load
        // must come before the first add, which takes its root node from hierarchy 0.
        void SetUp() override
        {
            TowersTest::SetUp();
            writeData("game/towers_hierarchy.xml", kCommandHierarchy);
            startTowers(unitstest::sFixture(), "", kCommandTowers);
            loadTowersHierarchies(true);
        }

        // The hierarchies are reached through free functions rather than held by the fixture, so
        // they are emptied here to keep one test's tree from reaching the next.
        void TearDown() override
        {
            clearHierarchies();
            TowersTest::TearDown();
        }

        // Builds a level 0 tower from the root and hands it to the manager. The tests keep the
        // returned pointer only to inspect the tower and never delete it.
        cTowerBase* add(float x)
        {
            const Engine::cVector2 at(x, 100.0f);
            cTowerBase* tower = m_towers->createTower(0, getTowersHierarchy(0)->getRootNode(0), 0, &at, false);
            m_towers->addTower(tower);
            return tower;
        }
    };
}

TEST_F(TowerCommandsTest, ARepairPaysWhatTheCoinsAllowCountsItAsSpentAndClosesThePanel)
{
    struct sCase
    {
        // Coins before the repair, then the coins and the health expected after it.
        int coins;
        int coinsLeft;
        float health;
    };
    // Half the health missing: a price of 20.
    const sCase cases[] = {{100, 80, 100.0f}, {10, 0, 75.0f}, {0, 0, 50.0f}};
    // With 100 coins the full 20 is paid and 80 remain. With 10 coins half the price buys half of
    // the missing 50 health, giving 75. With none the health stays at 50, yet the panel still
    // closes.
    for (const sCase& c : cases)
    {
        m_towers->clear();
        cTowerBase* tower = add(100.0f);
        cTowerBase* other = add(200.0f);
        tower->setHealth(50.0f);
        ASSERT_EQ(tower->getRepairPrice(), 20);
        state().setGameMoney(c.coins);
        // Starting the counter at 7 rather than 0 shows that the payment is added to what was
        // there: 27, 17 and 7 in the three cases.
        state().setMissionCounter(0, 7);
        m_towers->getTowerInfo()->select(tower);
        m_towers->repairTower(tower);
        EXPECT_EQ(state().getGameMoney(), c.coinsLeft) << c.coins;
        EXPECT_FLOAT_EQ(tower->getHealth(), c.health) << c.coins;
        EXPECT_EQ(state().getMissionCounter(0), 7 + c.coins - c.coinsLeft) << c.coins << ": what was paid counts as spent";
        EXPECT_EQ(m_towers->getSelectedTower(), nullptr) << c.coins;

        // The panel of another tower stays open.
        other->setHealth(50.0f);
        m_towers->getTowerInfo()->select(other);
        // This second repair has nothing to pay for or with: the tower is already whole in the
        // first case, and the coins are at 0 in the other two. Only its effect on the panel is
        // under test.
        m_towers->repairTower(tower);
        EXPECT_EQ(m_towers->getSelectedTower(), other) << c.coins;
    }
}

TEST_F(TowerCommandsTest, ReviveAllRaisesEveryWreck)
{
    cTowerBase* living = add(100.0f);
    cTowerBase* wreck = add(200.0f);
    wreck->setHealth(-1.0f);
    // Dropping the health below zero is not enough by itself here: the frame lets the manager move
    // the tower to its destroyed list, which reviveAll then works on.
    frame();
    ASSERT_EQ(m_towers->getDestroyedTowers().size(), 1u);
    m_towers->reviveAll();
    EXPECT_TRUE(m_towers->getDestroyedTowers().empty());
    // The revived tower is listed after the living one, and both are the same objects as before,
    // not replacements.
    EXPECT_EQ(m_towers->getTowers(), (std::vector<cTowerBase*>{living, wreck}));
    EXPECT_FLOAT_EQ(wreck->getHealth(), 100.0f);
    EXPECT_TRUE(m_towers->isReviveMode());
    frame();
    EXPECT_TRUE(m_towers->getDestroyedTowers().empty()) << "a revived tower stays up";
    // reviveAll leaves revive mode on, and it is clear that switches it off again.
    m_towers->clear();
    EXPECT_FALSE(m_towers->isReviveMode());
}

TEST_F(TowerCommandsTest, DisablingTakesTheFirstTowersAndZeroEnablesAll)
{
    cTowerBase* towers[] = {add(100.0f), add(200.0f), add(300.0f), add(400.0f)};
    towers[3]->setHealth(-1.0f);
    frame();
    sShakeParameters shake;
    shake.m_amplitude = 2.0f;
    // A count of 2 takes towers in the order they were added, so the third stays enabled.
    m_towers->setTowersDisabled(2, shake);
    EXPECT_TRUE(towers[0]->isDisabled());
    EXPECT_TRUE(towers[1]->isDisabled());
    EXPECT_FALSE(towers[2]->isDisabled());
    // The wreck is disabled directly, so that the call with 0 has a destroyed tower to enable as
    // well as the two living ones.
    towers[3]->setDisabled(true, shake);
    m_towers->setTowersDisabled(0, shake);
    for (cTowerBase* tower : towers)
        EXPECT_FALSE(tower->isDisabled()) << "living and destroyed towers enabled";
}

TEST_F(TowerCommandsTest, TowersNearAPositionAreRemoved)
{
    add(100.0f);
    cTowerBase* kept = add(200.0f);
    add(300.0f);
    // The first position is 4 off on each axis, about 5.7 in a straight line, and still removes
    // its tower, so the limit is a box and not a radius. The second is 4.5 off and removes too;
    // the third is 6 off on x and keeps the tower at 200.
    m_towers->removeTowersAt({Engine::cVector2(104.0f, 96.0f), Engine::cVector2(295.5f, 100.0f), Engine::cVector2(206.0f, 100.0f)});
    EXPECT_EQ(m_towers->getTowers(), std::vector<cTowerBase*>{kept}) << "within 5 on both axes only";
}

TEST_F(TowerCommandsTest, CommandersOfLivingTowersGoBackToTheStore)
{
    cTowerBase* hero = add(100.0f);
    // A living tower without a commander, which must add nothing to the store.
    add(200.0f);
    cTowerBase* lost = add(300.0f);
    hero->getHeroProperties().m_commander.m_kind = 2;
    lost->getHeroProperties().m_commander.m_kind = 3;
    lost->setHealth(-1.0f);
    frame();
    cCommandersStore& store = state().getCommandersStore();
    const unsigned before = store.getCommanderCount();
    const char* additional = getProfileKeyName(kKeyCommandersAdditional);
    const int additionalBefore = state().getInt(additional, 0);
    m_towers->returnCommanders();
    ASSERT_EQ(store.getCommanderCount(), before + 1) << "only the living tower's commander";
    EXPECT_EQ(store.getCommanders().back().m_kind, 2);
    // The profile's count of additional commanders rises together with the store, by one for the
    // one returned.
    EXPECT_EQ(state().getInt(additional, 0), additionalBefore + 1);
}

TEST_F(TowerCommandsTest, TheFirstTowerOfTheThirdKindEndsTheBuildingHint)
{
    cTutorialManager* tutorials = state().getTutorialManager();
    ASSERT_NE(tutorials, nullptr);
    tutorials->setDone(1, false);
    add(100.0f);
    EXPECT_FALSE(tutorials->isDone(1)) << "a tower of the first kind";
    const Engine::cVector2 at(200.0f, 100.0f);
    // The kind comes from the first argument, so the shared root node serves here too. The hint
    // ends when the tower is added to the manager.
    m_towers->addTower(m_towers->createTower(kTowerC, getTowersHierarchy(0)->getRootNode(0), 0, &at, false));
    EXPECT_TRUE(tutorials->isDone(1));
}

TEST_F(TowerCommandsTest, SellingPaysTheSellPriceAndRecordsTheCommanderSold)
{
    add(100.0f);
    cTowerBase* sold = add(200.0f);
    sold->getHeroProperties().m_commander.m_kind = 3;
    sold->setHealth(50.0f);
    // The price is read after the health is lowered and before the sale, so it is the price of the
    // tower in the state in which it is sold.
    const int price = sold->getSellPrice();
    ASSERT_GT(price, 0);
    state().setGameMoney(10);
    m_towers->sellSelectedTower();
    EXPECT_EQ(m_towers->getTowers().size(), 2u) << "nothing selected, nothing sold";
    m_towers->getTowerInfo()->select(sold);
    // The count is read after the call that sold nothing, so the rise of one belongs to the real
    // sale.
    const int soldCount = state().getInt("commanders_sold_in_battle_count", 0);
    m_towers->sellSelectedTower();
    EXPECT_EQ(m_towers->getTowers().size(), 1u);
    EXPECT_EQ(state().getGameMoney(), 10 + price);
    EXPECT_EQ(m_towers->getSelectedTower(), nullptr);
    EXPECT_EQ(state().getInt("commanders_sold_in_battle_count", 0), soldCount + 1);
}

TEST_F(TowerCommandsTest, ReviveAndLevelUpSpendTheirSupplyOrAskForTheShop)
{
    // Two levels unlocked: the supply takes a new tower to its second.
    getTowersHierarchy(0)->getRootNode(0)->setMaxSubLevel(2);
    const char* revives = getProfileKeyName(29);
    const char* levelUps = getProfileKeyName(33);
    struct sCase
    {
        int stock;
        bool acts;
    };
    // With one in stock the supply is spent and acts. With none the stock stays at 0 and the shop
    // is asked for instead, so the stock ends at 0 both ways.
    for (const sCase& c : {sCase{1, true}, sCase{0, false}})
    {
        m_towers->clear();
        game().setShopRequested(false);
        // The page is blanked so that the name found later must have been written in this pass.
        state().setString(getProfileKeyName(kKeyShopLastOpenedPage), "");
        state().setInt(revives, c.stock);
        cTowerBase* wreck = add(100.0f);
        wreck->getHeroProperties().m_commander.m_kind = 2;
        wreck->setHealth(-1.0f);
        frame();
        ASSERT_TRUE(m_towers->isDestroyed(wreck));
        // A click on the wreck in revive mode revives it at once.
        m_towers->setReviveMode(true);
        press(100, 100);
        frame(2);
        release(100, 100);
        frame(2);
        EXPECT_EQ(m_towers->isDestroyed(wreck), !c.acts) << c.stock;
        // The default of -1 tells a missing key from a stock that is really 0.
        EXPECT_EQ(state().getInt(revives, -1), 0) << c.stock;
        EXPECT_EQ(game().isShopRequested(), !c.acts) << c.stock;
        if (c.acts)
        {
            EXPECT_EQ(m_towers->getSelectedTower(), wreck);
            EXPECT_FLOAT_EQ(wreck->getHealth(), 100.0f);
            EXPECT_FALSE(m_towers->isReviveMode());
        }
        else
            EXPECT_STREQ(state().getString(getProfileKeyName(kKeyShopLastOpenedPage), ""), "supplies");

        // The failed revive of the second case leaves the request set, so it is cleared before the
        // level-up is judged.
        game().setShopRequested(false);
        state().setInt(levelUps, c.stock);
        // In the first case the revived wreck is the front tower. In the second it is still
        // destroyed and the list is empty, so a new tower is added.
        cTowerBase* tower = m_towers->getTowers().empty() ? add(200.0f) : m_towers->getTowers().front();
        m_towers->getTowerInfo()->select(tower);
        m_towers->useLevelUpMax();
        EXPECT_EQ(state().getInt(levelUps, -1), 0) << c.stock;
        EXPECT_EQ(game().isShopRequested(), !c.acts) << c.stock;
        EXPECT_EQ(m_towers->getTowers().front()->getLevel(), c.acts ? 1 : 0) << c.stock << ": the root's unlocked levels";
    }
}

TEST_F(TowerCommandsTest, ACommanderComesFromTheStoreOrABotIsOffered)
{
    cTowerBase* tower = add(100.0f);
    cCommandersStore& store = state().getCommandersStore();
    // The store is emptied from the front whatever it starts with, since the first half of the
    // test needs it to have no commander to give.
    while (store.getCommanderCount() > 0)
    {
        const unsigned first = 0;
        store.removeCommander(&first);
    }
    m_towers->assignCommander(tower);
    EXPECT_FALSE(tower->hasCommander()) << "an empty store: a bot is offered instead";
    cCommander commander;
    commander.m_kind = 5;
    // In an empty store index 0 is also the end, so the commander goes in as the only one.
    const unsigned end = 0;
    store.insertCommander(&end, commander);
    const char* additional = getProfileKeyName(kKeyCommandersAdditional);
    state().setInt(additional, 1);
    // Assigning moves the commander: it leaves the store, and the additional count falls from 1 to
    // 0 with it.
    m_towers->assignCommander(tower);
    EXPECT_EQ(tower->getHeroProperties().m_commander.m_kind, 5);
    EXPECT_EQ(store.getCommanderCount(), 0u);
    EXPECT_EQ(state().getInt(additional, -1), 0);
}
