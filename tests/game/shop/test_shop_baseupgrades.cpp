// The shop's base-upgrades column on the default content: the branch pages A, B and D over the
// real profile store and base upgrades hierarchy, their level buttons on the real GL device, the
// panel's texts, price and rank, purchases made with clicks pushed as SDL events and recorded by
// a report system, the branches' new marks and the reload of timed items on a manual clock.
#include "shoptestkit.h"

#include "clock.h"
#include "common/bankrequests.h"
#include "common/baseupgradeshierarchy.h"
#include "common/gamestate.h"
#include "controls/pricebutton.h"
#include "controls/radialprogressbar.h"
#include "gfx/gfxanimation.h"
#include "gui/guitext.h"
#include "shop/baseupgradelevelbutton.h"
#include "shop/baseupgradescolumn.h"
#include "shop/baseupgradestars.h"
#include "shop/baseupgradetree.h"
#include "xml/xml.h"

namespace
{
    using namespace shoptest;

    // Where the default layout puts the column's controls (960 x 640 screen): their middles.
    constexpr int kTabX = 380, kTabY = 102;
    constexpr int kSelectorX = 90, kSelectorAY = 180, kSelectorBY = 275, kSelectorDY = 370;
    constexpr int kMineX = 230, kMineY = 288;
    constexpr int kRootX = 350, kRootY = 188;
    constexpr int kWireX = 470, kWireY = 388;
    constexpr int kBuyX = 750, kBuyY = 508;
    // Positions of the branch pages: A, B, D.
    constexpr int kPageA = 0, kPageB = 1, kPageD = 2;

    int storedLevel(const cGameState& state, int branch, int index)
    {
        return const_cast<cGameState&>(state).getInt(formatProfileKey3(kKeyBaseUpgradeLevel, 0, branch, index), -1);
    }

    class ShopBaseUpgradesTest : public ShopTest
    {
    protected:
        void TearDown() override
        {
            Engine::setClock(nullptr);
            ShopTest::TearDown();
        }

        cPageBaseUpgrades* column() { return columnOf<cPageBaseUpgrades>(); }
        cPageBaseUpgrade& panel() { return *column()->getUpgradePage(); }
        cPageBaseUpgradeSub& page(int position) { return *panel().getBranches().at(static_cast<size_t>(position)); }
        int stored(int branch, int index) const { return storedLevel(*m_state, branch, index); }

        // A level button built from a one-node layout whose texts are the given descriptions.
        std::unique_ptr<cBaseUpgradeLevelButton> buttonFor(cBaseUpgradeNode* node, const std::string& descriptions)
        {
            const std::string text = "<page><n><button><out texture=\"tower_level_frame_out\" position=\"10,10\"/></button>"
                                     "<title string=\"t\"/>" + descriptions + "</n></page>";
            Engine::cXML document(reinterpret_cast<const uint8_t*>(text.data()), text.size());
            return std::make_unique<cBaseUpgradeLevelButton>(90, node, &document, "n", false);
        }

        Engine::cManualClock m_clock;
    };

    TEST_F(ShopBaseUpgradesTest, TheColumnShowsBranchesABAndDWithTheStoredLevels)
    {
        openShop("base_upgrades");
        ASSERT_NE(column(), nullptr);
        EXPECT_TRUE(column()->isActive());
        ASSERT_EQ(panel().getBranches().size(), 3u);
        struct sCase
        {
            int position;
            int branch;
            std::vector<int> levels;
        };
        // A new profile: every root bought, the first A and B items at level 1, D's items open.
        for (const sCase& c : {sCase{kPageA, 0, {1, 1, -1, -1}}, sCase{kPageB, 1, {1, 1, -1, -1, -1}}, sCase{kPageD, 3, {1, 0, 0, 0, 0}}})
        {
            SCOPED_TRACE(c.branch);
            EXPECT_EQ(page(c.position).getBranch(), c.branch);
            EXPECT_EQ(page(c.position).isShown(), c.position == kPageA);
            ASSERT_EQ(page(c.position).getLevelCount(), static_cast<int>(c.levels.size()));
            for (int i = 0; i < page(c.position).getLevelCount(); ++i)
            {
                EXPECT_EQ(page(c.position).getLevelButton(i)->getLevel(), c.levels[static_cast<size_t>(i)]) << i;
                EXPECT_EQ(stored(c.branch, i), c.levels[static_cast<size_t>(i)]) << i;
                EXPECT_TRUE(page(c.position).getLevelButton(i)->hasSprite()) << i;
                EXPECT_NE(page(c.position).getLevelButton(i)->getShopIcon(), nullptr) << i;
            }
        }
        // The root is selected and its texts show; a complete root offers nothing to buy.
        EXPECT_EQ(panel().getTitle()->getText(), page(kPageA).getLevelButton(0)->getTitle());
        EXPECT_FALSE(panel().getTitle()->getText().empty());
        EXPECT_FALSE(panel().getBuyButton()->isVisible());
        EXPECT_FALSE(panel().getAccelerateButton()->isVisible());
    }

    TEST_F(ShopBaseUpgradesTest, ClicksCompleteTheMinesAndBuyTheEnergyWireWhichTheNextRunReads)
    {
        m_state->setStars(30);
        openShop("base_upgrades");
        click(kMineX, kMineY);
        ASSERT_EQ(page(kPageA).getSelectedIndex(), 1);
        EXPECT_TRUE(panel().getBuyButton()->isVisible());
        EXPECT_EQ(panel().getBuyButton()->getPrice(), 6);
        // Mines 1 -> 2 (6 stars) -> 3 (8 stars, complete: the wire opens at 0 and is selected),
        // then the wire 0 -> 1 (8 stars).
        click(kBuyX, kBuyY);
        click(kBuyX, kBuyY);
        EXPECT_EQ(stored(0, 1), 3);
        EXPECT_EQ(stored(0, 2), 0);
        EXPECT_EQ(page(kPageA).getSelectedIndex(), 2);
        EXPECT_EQ(panel().getTitle()->getText(), page(kPageA).getLevelButton(2)->getTitle());
        click(kBuyX, kBuyY);
        EXPECT_EQ(m_state->getStars(), 30 - 6 - 8 - 8);
        EXPECT_EQ(stored(0, 2), 1);
        EXPECT_EQ(stored(0, 3), -1);
        const auto reports = upgradeReports();
        ASSERT_EQ(reports.size(), 6u);
        EXPECT_EQ(reports[0].params, (std::vector<std::string>{"upgrade_id", "0_0_1_2"}));
        EXPECT_EQ(reports[2].params, (std::vector<std::string>{"upgrade_id", "0_0_1_3"}));
        EXPECT_EQ(reports[4].params, (std::vector<std::string>{"upgrade_id", "0_0_2_1"}));
        EXPECT_EQ(reports[5].params, (std::vector<std::string>{"count", "3"}));

        unloadMode(kModeShop);
        appMode = kModeSelection;
        gamestatetest::endGameState(m_state);
        clearHierarchies();
        startState();
        EXPECT_EQ(m_state->getStars(), 8);
        ASSERT_NE(getBaseUpgradesHierarchy(0), nullptr);
        const cBaseUpgradeNode* mine = getBaseUpgradesHierarchy(0)->getRoot(0)->getChild(0);
        EXPECT_EQ(mine->getLevel(), 3);
        EXPECT_EQ(mine->getChild(0)->getLevel(), 1);
    }

    TEST_F(ShopBaseUpgradesTest, ExactlyThePriceInStarsBuysTheMinesLevelAndOneLessDoesNot)
    {
        // The mines' next level costs 6.
        for (const int stars : {5, 6})
        {
            SCOPED_TRACE(stars);
            m_state->setStars(stars);
            openShop("base_upgrades");
            click(kMineX, kMineY);
            ASSERT_EQ(panel().getBuyButton()->getPrice(), 6);
            EXPECT_EQ(panel().getBuyButton()->isEnabled(), stars == 6);
            const int before = page(kPageA).getLevelButton(1)->getNode()->getLevel();
            EXPECT_EQ(page(kPageA).buySelected(), stars == 6);
            EXPECT_EQ(m_state->getStars(), stars == 6 ? 0 : stars);
            EXPECT_EQ(page(kPageA).getLevelButton(1)->getNode()->getLevel(), stars == 6 ? before + 1 : before);
            unloadMode(kModeShop);
            appMode = kModeSelection;
        }
    }

    TEST_F(ShopBaseUpgradesTest, ExactlyThePriceInCoinsBuysTheWireWithTheMinesLevelsAndOneLessAsksForTheBank)
    {
        // The locked wire for coins: its first level (800) with the mines' two missing ones
        // (500 + 800).
        for (const int coins : {2099, 2100})
        {
            SCOPED_TRACE(coins);
            const bool bought = coins == 2100;
            m_state->setCoins(coins);
            openShop("base_upgrades");
            cPageBaseUpgradeSub& a = page(kPageA);
            click(kWireX, kWireY);
            ASSERT_EQ(a.getSelectedIndex(), 2);
            const cBaseUpgradeNode* wire = a.getLevelButton(2)->getNode();
            ASSERT_EQ(wire->getTotalCoinPrice(false), 2100);
            EXPECT_EQ(a.buySelectedWithCoins(), bought);
            EXPECT_EQ(m_state->getCoins(), bought ? 0 : coins);
            // The mines complete and the wire's first level, on the nodes and in the profile.
            EXPECT_EQ(a.getLevelButton(1)->getNode()->getLevel(), bought ? 3 : 1);
            EXPECT_EQ(wire->getLevel(), bought ? 1 : -1);
            EXPECT_EQ(stored(0, 1), bought ? 3 : 1);
            EXPECT_EQ(stored(0, 2), bought ? 1 : -1);
            const auto reports = upgradeReports();
            ASSERT_EQ(reports.size(), bought ? 2u : 0u);
            if (bought)
            {
                EXPECT_EQ(reports[0].params, (std::vector<std::string>{"upgrade_id", "0_0_2_1"}));
            }
            // Short coins ask for the bank's buy page (short stars ask for its conversion page).
            EXPECT_EQ(m_shop->getDelayedBankPage().isPending(), !bought);
            if (!bought)
            {
                EXPECT_EQ(m_shop->getDelayedBankPage().m_page, getCurrentBuyPageName());
            }
            unloadMode(kModeShop);
            appMode = kModeSelection;
        }
    }

    TEST_F(ShopBaseUpgradesTest, LockedAndCompleteNodesAreNotSoldAndShortStarsAskForTheBank)
    {
        m_state->setStars(100);
        openShop("base_upgrades");
        cPageBaseUpgradeSub& a = page(kPageA);
        struct sCase
        {
            int x, y;
            int index;
            int level;
        };
        // The wire is locked (-1: by the letter it was charged and opened), the root complete.
        for (const sCase& c : {sCase{kWireX, kWireY, 2, -1}, sCase{kRootX, kRootY, 0, 1}})
        {
            SCOPED_TRACE(c.index);
            click(c.x, c.y);
            ASSERT_EQ(a.getSelectedIndex(), c.index);
            // The panel offers nothing and keeps the unavailable note hidden.
            EXPECT_FALSE(panel().getBuyButton()->isVisible());
            EXPECT_FALSE(panel().getStars()->isVisible());
            EXPECT_FALSE(panel().getUnavailable()->isVisible());
            click(kBuyX, kBuyY);
            EXPECT_FALSE(a.buySelected());
            EXPECT_EQ(m_state->getStars(), 100);
            EXPECT_EQ(a.getLevelButton(c.index)->getLevel(), c.level);
            EXPECT_EQ(stored(0, c.index), c.level);
        }
        EXPECT_TRUE(upgradeReports().empty());

        m_state->setStars(5);
        click(kMineX, kMineY);
        EXPECT_FALSE(a.buySelected());
        EXPECT_EQ(m_state->getStars(), 5);
        EXPECT_EQ(stored(0, 1), 1);
        EXPECT_TRUE(m_shop->getDelayedBankPage().isPending());
    }

    TEST_F(ShopBaseUpgradesTest, OnlyTheTowersLockStopsTheColumnAndBtnpacksShowsNoBranch)
    {
        openShop("base_upgrades");
        // Its own lock value only draws the overlay: the selector still answers.
        m_state->setInt(getProfileKeyName(kKeyPageBaseUpgradesLockedState), 1);
        click(kSelectorX, kSelectorBY);
        EXPECT_EQ(panel().getSelected(), kPageB);
        EXPECT_EQ(m_state->getInt("shop_last_opened_base_upgrade", 0), 1);
        m_state->setInt(getProfileKeyName(kKeyPageUpgradesLockedState), 1);
        click(kSelectorX, kSelectorDY);
        EXPECT_EQ(panel().getSelected(), kPageB);
        m_state->setInt(getProfileKeyName(kKeyPageUpgradesLockedState), 0);
        click(kSelectorX, kSelectorDY);
        EXPECT_EQ(panel().getSelected(), kPageD);
        EXPECT_TRUE(page(kPageD).isShown());

        // "btnpacks" (position 3) has no branch page: nothing shows and the texts stay.
        const std::wstring title = panel().getTitle()->getText();
        panel().selectBranch(3, false);
        for (int position = 0; position < 3; ++position)
            EXPECT_FALSE(page(position).isShown()) << position;
        EXPECT_EQ(panel().getTitle()->getText(), title);
    }

    TEST_F(ShopBaseUpgradesTest, ASecondShowingOrAPressClearsABranchsNewMark)
    {
        openShop("base_upgrades");
        auto seen = [&](int branchNumber) { return m_state->getInt(formatProfileKey1(119, branchNumber), 0); };
        cBaseUpgradeLevelButton* rootB = page(kPageB).getLevelButton(0);
        ASSERT_NE(rootB->getNewMarker(), nullptr);
        // The column's load showed every branch once: still new.
        EXPECT_EQ(seen(2), 0);
        EXPECT_TRUE(rootB->showsNewMarker());
        click(kSelectorX, kSelectorBY);
        EXPECT_EQ(seen(2), 1);
        EXPECT_FALSE(rootB->showsNewMarker());
        // Pressing a root marks its branch at once (A is shown and still new).
        EXPECT_EQ(seen(1), 0);
        click(kSelectorX, kSelectorAY);
        m_state->setInt(formatProfileKey1(119, 1), 0);
        click(kRootX, kRootY);
        EXPECT_EQ(seen(1), 1);
        EXPECT_EQ(seen(4), 0);
    }

    TEST_F(ShopBaseUpgradesTest, AccelerationIsForReloadingBAndDItemsOnly)
    {
        m_clock.setWallSeconds(1772366400);
        Engine::setClock(&m_clock);
        m_state->setStars(50);
        openShop("base_upgrades");
        cBaseUpgradesHierarchy* world0 = getBaseUpgradesHierarchy(0);
        ASSERT_NE(world0, nullptr);
        // Branch A's mine (level 1), and D's first item at level 0: nothing happens.
        click(kMineX, kMineY);
        EXPECT_FALSE(page(kPageA).accelerateSelected());
        click(kSelectorX, kSelectorDY);
        cPageBaseUpgradeSub& d = page(kPageD);
        cBaseUpgradeLevelButton* damage = d.getLevelButton(1);
        damage->setLevel(1, false);
        d.update(0.0f);
        ASSERT_TRUE(d.getLevelButton(0)->isActive());
        EXPECT_EQ(m_state->getStars(), 50);

        // D's first item reloading for 10 minutes, 4 gone: its bar at 0.4; acceleration pays 2.
        world0->startReloadD(0);
        m_clock.setWallSeconds(1772366400 + 240);
        shopFrame();
        EXPECT_TRUE(damage->isReloading());
        ASSERT_NE(damage->getProgressBar(), nullptr);
        // The shade left over the item: the share still to wait.
        EXPECT_NEAR(damage->getProgressBar()->getProgress(), 0.6f, 0.01f);
        const int x = 170 + 40, y = 360 + 40;
        click(x, y);
        ASSERT_EQ(d.getSelectedIndex(), 1);
        EXPECT_TRUE(d.accelerateSelected());
        EXPECT_EQ(m_state->getStars(), 48);
        shopFrame();
        EXPECT_FALSE(damage->isReloading());
        // The shop never shows the accelerate button.
        EXPECT_FALSE(panel().getAccelerateButton()->isVisible());
    }

    // A base upgrade may have up to 100 levels, each at its own acceleration cost: the panel takes
    // the cost at L - 1 modulo the list's length (level 5 of five costs the fifth), and a level
    // stored past the node's own is held at complete.
    TEST_F(ShopBaseUpgradesTest, TheAccelerationCostFollowsTheWholeListAndStoredLevelsAreHeld)
    {
        const std::string file = qmtest::caseDir() + "/app/data/game/base_upgrades_hierarchy.xml";
        std::string text = qmtest::readFile(file);
        const std::string damage = "reload_timeout=\"10,8,6\" acceleration_coin_cost=\"2,2,2\" sub_levels=\"3\"";
        const size_t at = text.find(damage);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, damage.size(), "reload_timeout=\"10,8,6,4,2\" acceleration_coin_cost=\"1,2,3,4,5\" sub_levels=\"5\"");
        ASSERT_TRUE(qmtest::writeFile(file, text));
        gamestatetest::endGameState(m_state);
        clearHierarchies();
        startState();
        m_state->setInt(formatProfileKey3(kKeyBaseUpgradeLevel, 0, 3, 1), 5);
        m_state->setInt(formatProfileKey3(kKeyBaseUpgradeLevel, 0, 0, 1), 100000000);
        openShop("base_upgrades");
        EXPECT_EQ(page(kPageA).getLevelButton(1)->getLevel(), 3) << "the mine's three levels bought";
        click(kSelectorX, kSelectorDY);
        click(170 + 40, 360 + 40);
        ASSERT_EQ(page(kPageD).getSelectedIndex(), 1);
        EXPECT_EQ(page(kPageD).getLevelButton(1)->getLevel(), 5);
        EXPECT_EQ(panel().getAccelerateButton()->getPrice(), 5);
    }

    TEST_F(ShopBaseUpgradesTest, DescriptionsTakeTheirNumbersFromTheGameData)
    {
        openShop("base_upgrades");
        const cBaseUpgradesHierarchy* hierarchy = getCurrentBaseUpgradesHierarchy();
        ASSERT_NE(hierarchy, nullptr);
        cBaseUpgradeNode* mine = hierarchy->getRoot(0)->getChild(0);
        cBaseUpgradeNode* dome = mine->getChild(0)->getChild(0);
        cBaseUpgradeNode* soldiers = hierarchy->getRoot(1)->getChild(0);
        cBaseUpgradeNode* motorcycles = soldiers->getChild(0);
        cBaseUpgradeNode* damage = hierarchy->getRoot(3)->getChild(0);
        const std::string texts = "<description string=\"n%d\"/><description_1 string=\"a%d\"/>"
                                  "<description_2 string=\"b%d\"/><description_final string=\"f%d\"/>";
        struct sCase
        {
            const char* name;
            cBaseUpgradeNode* node;
            const wchar_t* first;
            const wchar_t* second;
        };
        // On the default content ("game/baseupgrades_world_0.xml", "game/worlds/
        // baseupgrades_units.xml", "game/bullets.xml"): a mine, its items count; the dome, health
        // over its first (100, 150, 200); soldiers and motorcycles, the increase of health from
        // level 1 to 2 (60 -> 90, 100 -> 140) and of their bullets' power from level 1 to 3 (one
        // bullet type: no increase, 0 and not 100); D, the stored fraction x 100. Slot 0 and the
        // final text are never filled.
        for (const sCase& c : {sCase{"mine", mine, L"a3", L"b4"}, sCase{"dome", dome, L"a1.5", L"b2"},
                               sCase{"soldiers", soldiers, L"a50", L"b0"}, sCase{"motorcycles", motorcycles, L"a40", L"b0"},
                               sCase{"damage", damage, L"a10", L"b15"}})
        {
            SCOPED_TRACE(c.name);
            auto button = buttonFor(c.node, texts);
            EXPECT_EQ(button->getDescription(0), L"n%d");
            EXPECT_EQ(button->getDescription(1), c.first);
            EXPECT_EQ(button->getDescription(2), c.second);
            EXPECT_EQ(button->getDescription(3), L"f%d");
        }
    }

    TEST_F(ShopBaseUpgradesTest, ALockedNodeDrawsGreyWithoutStarsAndAHiddenOneFadesOut)
    {
        openShop("base_upgrades");
        cBaseUpgradeLevelButton* wire = page(kPageA).getLevelButton(2);
        cBaseUpgradeLevelButton* mine = page(kPageA).getLevelButton(1);
        ASSERT_TRUE(wire->getShopIcon() && wire->getRankIcon() && wire->getGrayedSprite());
        wire->getRankIcon()->setFrame(2);
        shopFrame();
        EXPECT_EQ(wire->getShopIcon()->getFrame(), 1);
        // The shared rank icon is drawn for the mine (level 1: frame 0) only, never for the wire.
        EXPECT_EQ(mine->getRankIcon()->getFrame(), 0);

        // Hidden without the instant flag: 0.2 s of steady frames to nothing.
        click(kSelectorX, kSelectorBY);
        EXPECT_EQ(mine->getFadeState(), 2);
        for (int i = 0; i < 11; ++i)
            shopFrame();
        EXPECT_GT(mine->getFadeAlpha(), 0.0f);
        shopFrame();
        shopFrame();
        EXPECT_EQ(mine->getFadeAlpha(), 0.0f);
        EXPECT_EQ(mine->getFadeState(), 0);
    }
}
