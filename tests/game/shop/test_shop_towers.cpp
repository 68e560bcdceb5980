// The shop's towers column on the default content: each family's upgrade tree over the real
// profile store and towers hierarchy, its level buttons on the real GL device, the panel's texts,
// price, rank and target icons, the upgrades hint, and purchases made with clicks pushed as SDL
// events, recorded by a report system and the shell's notices.
#include "goalstestkit.h"

#include "../common/recordingnotices.h"
#include "../common/recordingreports.h"
#include "common/hierarchies.h"
#include "common/perks.h"
#include "common/profilekeys.h"
#include "common/shell/appmodes.h"
#include "common/shell/shellstate.h"
#include "common/towershierarchy.h"
#include "controls/glow.h"
#include "controls/pricebutton.h"
#include "controls/suppliescontrol.h"
#include "gfx/gfxanimation.h"
#include "gui/guitext.h"
#include "help/tutorial.h"
#include "help/tutorialmanager.h"
#include "shop/shopextendedview.h"
#include "shop/towerlevelbutton.h"
#include "shop/towerscolumn.h"
#include "shop/towerscolumn_stars.h"
#include "shop/towerupgradetree.h"
#include "ui/tabbedcontrol.h"

namespace
{
    using namespace goalstest;

    // Where the default layout puts the column's controls (960 x 640 screen): their middles.
    constexpr int kRootX = 350, kRootY = 200, kChild0X = 230, kChild1X = 470, kChildY = 390;
    constexpr int kBuyX = 750, kBuyY = 508;
    constexpr int kTowersTabX = 120, kSuppliesTabX = 250, kTabY = 102;
    constexpr int kSelectorX = 90, kSelectorBY = 275;
    constexpr float kFrame = 1.0f / 60.0f;

    std::string levelKey(int family, int level)
    {
        return formatProfileKey3(kKeyTowerMaxSubLevel, 0, family, level);
    }

    class ShopTowersTest : public GoalsTest
    {
    protected:
        void SetUp() override
        {
            GoalsTest::SetUp();
            copyGameData("shop");
            // The hierarchies are a process-wide map: each case reads them over its own profile.
            clearHierarchies();
            startGoals();
            m_perks = std::make_unique<cPerks>();
            setPerks(m_perks.get());
            m_supplies = std::make_unique<cSuppliesControl>();
            setSuppliesControl(m_supplies.get());
            m_shop = new cShopExtendedView();
            setModeScreen(kModeShop, m_shop);
        }

        void TearDown() override
        {
            if (appMode == kModeShop)
                unloadMode(kModeShop);
            setModeScreen(kModeShop, nullptr);
            delete m_shop;
            appMode = kModeNone;
            setSuppliesControl(nullptr);
            m_supplies.reset();
            setPerks(nullptr);
            m_perks.reset();
            clearHierarchies();
            GoalsTest::TearDown();
        }

        // Opens the shop from the selection screen on the tab given, and lets its fades end.
        void openShop(const char* tab = "towers")
        {
            appMode = kModeSelection;
            m_state->setString(getProfileKeyName(kKeyShopLastOpenedPage), tab);
            m_shop->setReturnMode(kModeSelection);
            m_shop->setBetweenMissions(false);
            setAppMode(kModeShop, false);
            for (int i = 0; i < 100 && !m_shop->loadPending(); ++i)
            {
            }
            for (int i = 0; i < 30; ++i)
                shopFrame();
        }

        int shopFrame(float dt = kFrame)
        {
            beginFrame();
            const int result = m_shop->update(dt);
            m_shop->draw();
            m_renderer->flush();
            return result;
        }

        void click(int x, int y)
        {
            clickWith(x, y, [&] { shopFrame(); });
            shopFrame();
        }

        cPageTowers* column()
        {
            for (cTabbedControlPageBase* page : m_shop->getTabControl()->getPages())
                if (auto* towers = dynamic_cast<cPageTowers*>(page))
                    return towers;
            return nullptr;
        }
        cPageTower& panel() { return *column()->getTowerPage(); }
        cPageTowerSub& tree(int family) { return *panel().getFamilies().at(static_cast<size_t>(family)); }
        int stored(int family, int level) const { return m_state->getInt(levelKey(family, level).c_str(), -1); }

        std::vector<progresstest::sReportedEvent> upgradeReports()
        {
            std::vector<progresstest::sReportedEvent> found;
            for (const auto& event : m_reports.events())
                if (event.name == "buy_upgrade" || event.name == "upgrade_count")
                    found.push_back(event);
            return found;
        }

        progresstest::cScopedReports m_reports;
        progresstest::cRecordingNotices m_notices;
        std::unique_ptr<cPerks> m_perks;
        std::unique_ptr<cSuppliesControl> m_supplies;
        cShopExtendedView* m_shop = nullptr;
    };

    TEST_F(ShopTowersTest, AFreshProfileOpensEveryRootAtOneAndLocksTheRest)
    {
        openShop();
        ASSERT_NE(column(), nullptr);
        EXPECT_TRUE(column()->isActive());
        ASSERT_EQ(panel().getFamilies().size(), 4u);
        for (int family = 0; family < 4; ++family)
        {
            SCOPED_TRACE(family);
            ASSERT_EQ(tree(family).getLevelCount(), 3);
            EXPECT_EQ(tree(family).isShown(), family == 0);
            for (int level = 0; level < 3; ++level)
                EXPECT_EQ(tree(family).getLevelButton(level)->getLevel(), level == 0 ? 1 : -1) << level;
        }
        // The root is selected and its texts show.
        EXPECT_EQ(tree(0).getSelectedIndex(), 0);
        EXPECT_FALSE(panel().getTitle()->getText().empty());
        EXPECT_EQ(panel().getTitle()->getText(), tree(0).getLevelButton(0)->getTitle());
        EXPECT_EQ(panel().getDescription()->getText(), tree(0).getLevelButton(0)->getDescription(1));
    }

    TEST_F(ShopTowersTest, BuyingTheRootToItsEndOpensBothChildrenAndMovesToTheFirst)
    {
        // The second world (number 1) shares shop number 0: the keys use the shop number, the
        // reports the world number.
        m_state->setCurrentWorld(1);
        m_state->setStars(10);
        openShop();
        struct sCase
        {
            int stars;
            int value;
            const char* id;
            const char* count;
        };
        // "price_shop" of the root is 1, 1, 2: the purchase from 1 costs 1, from 2 costs 2.
        for (const sCase& c : {sCase{9, 2, "1_0_0_2", "1"}, sCase{7, 3, "1_0_0_3", "2"}})
        {
            SCOPED_TRACE(c.id);
            m_reports.events().clear();
            ASSERT_TRUE(tree(0).buySelected());
            EXPECT_EQ(m_state->getStars(), c.stars);
            EXPECT_EQ(stored(0, 0), c.value);
            EXPECT_EQ(tree(0).getLevelButton(0)->getNode()->getMaxSubLevel(), c.value);
            const auto reports = upgradeReports();
            ASSERT_EQ(reports.size(), 2u);
            EXPECT_EQ(reports[0].params, (std::vector<std::string>{"upgrade_id", c.id}));
            EXPECT_EQ(reports[1].params, (std::vector<std::string>{"count", c.count}));
        }
        for (int child = 1; child <= 2; ++child)
        {
            EXPECT_EQ(stored(0, child), 0) << child;
            EXPECT_EQ(tree(0).getLevelButton(child)->getLevel(), 0) << child;
        }
        EXPECT_EQ(tree(0).getSelectedIndex(), 1);
        EXPECT_TRUE(tree(0).getLevelButton(1)->isSelected());
        EXPECT_FALSE(tree(0).getLevelButton(0)->isSelected());

        // The child's first sub-level, in another family's count too.
        ASSERT_TRUE(tree(0).buySelected());
        EXPECT_EQ(stored(0, 1), 1);
        EXPECT_EQ(m_state->getInt("upgrades_count", 0), 3);
    }

    TEST_F(ShopTowersTest, ALevelLockedOrCompleteIsNotSold)
    {
        m_state->setStars(50);
        openShop();
        // A locked level (-1) would be charged a wrapped price and opened for it; a complete one
        // (last + 1) has nothing left.
        auto expectRefused = [&](int x, int y, int level, int value, int stars) {
            click(x, y);
            ASSERT_EQ(tree(0).getSelectedIndex(), level);
            m_reports.events().clear();
            EXPECT_FALSE(tree(0).buySelected());
            EXPECT_EQ(m_state->getStars(), stars);
            EXPECT_EQ(tree(0).getLevelButton(level)->getLevel(), value);
            EXPECT_EQ(m_state->getInt(levelKey(0, level).c_str(), -1), level == 0 ? value : -1);
            EXPECT_TRUE(upgradeReports().empty());
            // The panel offers no purchase either.
            EXPECT_FALSE(panel().getBuyButton()->isVisible());
        };
        {
            SCOPED_TRACE("locked");
            expectRefused(kChild0X, kChildY, 1, -1, 50);
        }
        click(kRootX, kRootY);
        ASSERT_TRUE(tree(0).buySelected());
        ASSERT_TRUE(tree(0).buySelected());
        {
            SCOPED_TRACE("complete");
            expectRefused(kRootX, kRootY, 0, 3, 47);
        }
    }

    TEST_F(ShopTowersTest, ShortOfStarsNothingIsSpentAndTheStarsCounterAsksForTheBank)
    {
        m_state->setStars(0);
        openShop();
        EXPECT_FALSE(tree(0).buySelected());
        EXPECT_EQ(m_state->getStars(), 0);
        EXPECT_EQ(stored(0, 0), -1);
        EXPECT_EQ(tree(0).getLevelButton(0)->getLevel(), 1);
        EXPECT_TRUE(m_shop->getDelayedBankPage().isPending());
        EXPECT_TRUE(upgradeReports().empty());
    }
}
