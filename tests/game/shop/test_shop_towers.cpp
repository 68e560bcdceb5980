// The shop's towers column on the default content: each family's upgrade tree over the real
// profile store and towers hierarchy, its level buttons on the real GL device, the panel's texts,
// price, rank and target icons, the upgrades hint, and purchases made with clicks pushed as SDL
// events, recorded by a report system and the shell's notices.
#include "shoptestkit.h"

#include "common/hierarchies.h"
#include "common/shellstate.h"
#include "common/tutorial.h"
#include "common/tutorialmanager.h"
#include "common/xmlrelease.h"
#include "common/perks.h"
#include "common/profilekeys.h"
#include "shell/appmodes.h"
#include "common/towershierarchy.h"
#include "gui/glow.h"
#include "controls/pricebutton.h"
#include "controls/suppliescontrol.h"
#include "common/shellaccess.h"
#include "effects/emitters/emitter.h"
#include "effects/emitters/explodingmanager.h"
#include "gfx/gfxanimation.h"
#include "gui/guitext.h"
#include "shop/shopextendedview.h"
#include "shop/towerlevelbutton.h"
#include "shop/towerscolumn.h"
#include "shop/towerscolumn_stars.h"
#include "shop/towerupgradetree.h"
#include "ui/tabbedcontrol.h"

#include <functional>
#include <utility>

namespace
{
    using namespace shoptest;

    // Where the default layout puts the column's controls (960 x 640 screen): their middles.
    constexpr int kTowersRootX = 350, kTowersRootY = 200, kChild0X = 230, kChild1X = 470, kChildY = 390;
    // The first family's engineer, below its branches.
    constexpr int kEngineerX = 375, kEngineerY = 470;
    constexpr int kTowersBuyX = 750, kTowersBuyY = 508;
    constexpr int kTowersTabX = 120, kSuppliesTabX = 250, kTowersTabY = 102;
    constexpr int kTowersSelectorX = 90, kTowersSelectorBY = 275;

    std::string levelKey(int family, int level)
    {
        return formatProfileKey3(kKeyTowerMaxSubLevel, 0, family, level);
    }

    class ShopTowersTest : public shoptest::ShopTest
    {
    protected:
        cPageTowers* column() { return columnOf<cPageTowers>(); }
        cPageTower& panel() { return *column()->getTowerPage(); }
        cPageTowerSub& tree(int family) { return *panel().getFamilies().at(static_cast<size_t>(family)); }
        int stored(int family, int level) const { return m_state->getInt(levelKey(family, level).c_str(), -1); }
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
            // The first family's fortified branch leads on to the engineer.
            ASSERT_EQ(tree(family).getLevelCount(), family == 0 ? 4 : 3);
            EXPECT_EQ(tree(family).isShown(), family == 0);
            for (int level = 0; level < tree(family).getLevelCount(); ++level)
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
        click(kTowersRootX, kTowersRootY);
        ASSERT_TRUE(tree(0).buySelected());
        ASSERT_TRUE(tree(0).buySelected());
        {
            SCOPED_TRACE("complete");
            expectRefused(kTowersRootX, kTowersRootY, 0, 3, 47);
        }
    }

    TEST_F(ShopTowersTest, ExactlyThePriceInStarsBuysTheLevelAndOneLessDoesNot)
    {
        // "price_shop" of the root is 1, 1, 2: one star buys the first purchase, and one star is
        // short of the second's two.
        struct sCase
        {
            int rootValue;
            int stars;
            bool bought;
            int starsAfter;
        };
        for (const sCase& c : {sCase{1, 1, true, 0}, sCase{2, 2, true, 0}, sCase{2, 1, false, 1}})
        {
            SCOPED_TRACE(testing::Message() << c.rootValue << " " << c.stars);
            m_state->setInt(levelKey(0, 0).c_str(), c.rootValue);
            m_state->setStars(c.stars);
            loadTowersHierarchies(true);
            openShop();
            click(kRootX, kRootY);
            EXPECT_EQ(panel().getBuyButton()->isEnabled(), c.bought);
            EXPECT_EQ(tree(0).buySelected(), c.bought);
            EXPECT_EQ(m_state->getStars(), c.starsAfter);
            EXPECT_EQ(stored(0, 0), c.bought ? c.rootValue + 1 : c.rootValue);
            unloadMode(kModeShop);
            appMode = kModeSelection;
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
namespace
{
    TEST_F(ShopTowersTest, ALevelButtonDrawsItsBoughtState)
    {
        openShop();
        cTowerLevelButton* root = tree(0).getLevelButton(0);
        ASSERT_TRUE(root->getShopIcon() && root->getRankIcon() && root->getArrow() && root->getGrayedSprite());
        struct sCase
        {
            int level;
            int shopFrame;
            int arrowFrame;
            // The rank icon's frame after drawing: the last one drawn, or the marker left alone.
            int rankFrame;
        };
        // Locked: the shop icon's locked frame and no ranks; bought: the open frame of the tower at
        // the best level bought (2 bought: level 1); complete (last + 1 = 3): the last level's
        // picture and the arrow's first frame.
        for (const sCase& c : {sCase{-1, 1, 1, 2}, sCase{0, 0, 1, 2}, sCase{2, 2, 1, 1}, sCase{3, 4, 0, 2}})
        {
            SCOPED_TRACE(c.level);
            root->setLevel(c.level, false);
            root->getRankIcon()->setFrame(2);
            shopFrame();
            EXPECT_EQ(root->getShopIcon()->getFrame(), c.shopFrame);
            EXPECT_EQ(root->getArrow()->getFrame(), c.arrowFrame);
            EXPECT_EQ(root->getRankIcon()->getFrame(), c.rankFrame);
        }
        // On the screen: a locked level's frame is grey where an open one is gold.
        root->setLevel(1, false);
        shopFrame();
        const uint32_t open = at(kTowersRootX - 37, kTowersRootY);
        const uint32_t locked = at(kChild0X - 37, kChildY);
        auto channel = [](uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
        EXPECT_GT(channel(open, 16) - channel(open, 0), 80) << std::hex << open;
        EXPECT_LT(std::abs(channel(locked, 16) - channel(locked, 0)), 30) << std::hex << locked;
    }

    // The bought level comes from the profile, which may hold any number: the shop holds it at
    // the node's complete level, and a level button draws one rank icon per level its node has
    // (a hundred million icons took 25 s a frame).
    TEST_F(ShopTowersTest, AStoredLevelPastTheNodesOwnIsHeldAtCompleteAndDrawsItsOwnRanks)
    {
        m_state->setInt(levelKey(0, 0).c_str(), 100000000);
        m_state->setInt(levelKey(0, 1).c_str(), -2000000000);
        openShop();
        cTowerLevelButton* root = tree(0).getLevelButton(0);
        EXPECT_EQ(root->getLevel(), 3);
        EXPECT_EQ(tree(0).getLevelButton(1)->getLevel(), -1);
        // Set past the end from the code: ranks 0, 1 and 2 drawn, the last one's frame left.
        root->setLevel(100000000, false);
        root->getRankIcon()->setFrame(1);
        shopFrame();
        EXPECT_EQ(root->getRankIcon()->getFrame(), 2);
        // The battle's hierarchy holds the same levels.
        clearHierarchies();
        loadTowersHierarchies(true);
        ASSERT_NE(getCurrentTowersHierarchy(), nullptr);
        EXPECT_EQ(getCurrentTowersHierarchy()->getRootNode(0)->getMaxSubLevel(), 3);
        EXPECT_EQ(getCurrentTowersHierarchy()->getRootNode(0)->getChild(0)->getMaxSubLevel(), -1);
    }

    TEST_F(ShopTowersTest, ALevelsDescriptionFollowsItsBoughtSubLevel)
    {
        const char* four = "<towers><lvl><button><out texture=\"tower_level_frame_out\" position=\"0,0\"/></button>"
                           "<description string=\"D0\"/><description_1 string=\"D1\"/><description_2 string=\"D2\"/>"
                           "<description_final string=\"DF\"/></lvl></towers>";
        const char* two = "<towers><lvl><button><out texture=\"tower_level_frame_out\" position=\"0,0\"/></button>"
                          "<description string=\"D0\"/><description_final string=\"DF\"/></lvl></towers>";
        cTowerLevelButton full(3, nullptr, node(four), "lvl", false);
        const wchar_t* expected[] = {L"D0", L"D0", L"D1", L"D2", L"DF", L"DF", L"DF", L"DF", L"DF"};
        for (int level = -1; level <= 7; ++level)
            EXPECT_EQ(full.getDescription(level), expected[level + 1]) << level;
        // A missing text leaves no gap: the final one moves up to the first sub-level's slot.
        cTowerLevelButton sparse(3, nullptr, node(two), "lvl", false);
        EXPECT_EQ(sparse.getDescription(1), L"DF");
        EXPECT_EQ(sparse.getDescription(3), L"");
    }

    TEST_F(ShopTowersTest, ALevelWithoutItsPictureDrawsNothingAndTakesNoClick)
    {
        cTowerLevelButton missing(3, nullptr, node("<towers/>"), "shop_tower_x", false);
        EXPECT_FALSE(missing.hasSprite());
        missing.activate();
        EXPECT_FALSE(missing.isInside(Engine::cVector2(0.0f, 0.0f)));
        missing.draw();
    }

    TEST_F(ShopTowersTest, AFamilyFadesInWhenShownTheRootNeverAndAnInstantShowNotAtAll)
    {
        openShop();
        cTowerLevelButton* root = tree(1).getLevelButton(0);
        cTowerLevelButton* child = tree(1).getLevelButton(1);
        ASSERT_FALSE(tree(1).isShown());
        EXPECT_FLOAT_EQ(child->getFadeAlpha(), 0.0f);
        panel().selectTower(1, false);
        // Five alpha a second: 0.2 s at steady frames.
        for (int frame = 1; frame <= 12; ++frame)
        {
            panel().update(kFrame);
            EXPECT_NEAR(child->getFadeAlpha(), std::min(1.0f, frame * 5.0f * kFrame), 1e-4f) << frame;
            EXPECT_FLOAT_EQ(root->getFadeAlpha(), 1.0f) << frame;
        }
        panel().update(kFrame);
        EXPECT_EQ(child->getFadeState(), 0);
        EXPECT_FLOAT_EQ(child->getFadeAlpha(), 1.0f);
        // Instantly back to family 0: family 1's levels are gone and family 0's are there at once.
        panel().selectTower(0, true);
        EXPECT_FLOAT_EQ(child->getFadeAlpha(), 0.0f);
        EXPECT_FLOAT_EQ(tree(0).getLevelButton(1)->getFadeAlpha(), 1.0f);
        EXPECT_FLOAT_EQ(root->getFadeAlpha(), 1.0f);
        EXPECT_FALSE(root->isActive());
    }
}

namespace
{
    TEST_F(ShopTowersTest, ALockedColumnTakesNoClickNotEvenOnItsTab)
    {
        m_state->setInt(getProfileKeyName(kKeyPageUpgradesLockedState), 1);
        openShop("supplies");
        click(kTowersTabX, kTowersTabY);
        EXPECT_FALSE(column()->isActive());

        openShop("towers");
        m_state->setInt(getProfileKeyName(kKeyPageUpgradesLockedState), 1);
        click(kTowersSelectorX, kTowersSelectorBY);
        EXPECT_EQ(panel().getSelected(), 0);
        m_state->setInt(getProfileKeyName(kKeyPageUpgradesLockedState), 0);
        click(kTowersSelectorX, kTowersSelectorBY);
        EXPECT_EQ(panel().getSelected(), 1);
        EXPECT_EQ(m_state->getInt("shop_last_opened_tower_upgrade", 0), 1);
        click(kSuppliesTabX, kTowersTabY);
        EXPECT_FALSE(column()->isActive());
    }

    TEST_F(ShopTowersTest, ThePanelOffersTheSelectedLevelsNextSubLevel)
    {
        struct sCase
        {
            const char* what;
            int rootValue;
            int stars;
            int x, y;
            bool buyShown, buyEnabled, unavailable;
        };
        for (const sCase& c : {sCase{"open", 1, 10, kTowersRootX, kTowersRootY, true, true, false},
                               sCase{"short of stars", 1, 0, kTowersRootX, kTowersRootY, true, false, false},
                               sCase{"locked", 1, 10, kChild0X, kChildY, false, false, true},
                               sCase{"complete", 3, 10, kTowersRootX, kTowersRootY, false, false, false}})
        {
            SCOPED_TRACE(c.what);
            m_state->setInt(levelKey(0, 0).c_str(), c.rootValue);
            m_state->setStars(c.stars);
            loadTowersHierarchies(true);
            openShop();
            click(c.x, c.y);
            EXPECT_EQ(panel().getBuyButton()->isVisible(), c.buyShown);
            EXPECT_EQ(panel().getBuyButton()->isEnabled(), c.buyEnabled);
            EXPECT_EQ(panel().getStars()->isVisible(), c.buyShown);
            EXPECT_EQ(panel().getUnavailable()->isVisible(), c.unavailable);
            unloadMode(kModeShop);
            appMode = kModeSelection;
        }
    }

    TEST_F(ShopTowersTest, AfterAPurchaseTheTextsAndPriceMoveOnAtOnce)
    {
        m_state->setStars(10);
        openShop();
        cTowerLevelButton* root = tree(0).getLevelButton(0);
        EXPECT_EQ(panel().getBuyButton()->getPrice(), 1);
        EXPECT_EQ(panel().getStars()->getFirst(), 1);
        click(kTowersBuyX, kTowersBuyY);
        EXPECT_EQ(root->getLevel(), 2);
        EXPECT_EQ(panel().getBuyButton()->getPrice(), 2);
        EXPECT_EQ(panel().getDescription()->getText(), root->getDescription(2));
        EXPECT_EQ(panel().getStars()->getFirst(), 2);
        EXPECT_EQ(panel().getStars()->getEnd(), 3);
    }

    TEST_F(ShopTowersTest, TheTargetIconsArePackedToTheFirstPlaces)
    {
        openShop();
        const Engine::cVector2 first = panel().getTargetIcon(0)->getPosition();
        cNode* root = tree(0).getSelectedNode();
        // Only the motorcycle (unit 1, kind 3) is hit.
        for (int level = 0; level < 3; ++level)
            for (int unit = 0; unit < 11; ++unit)
                root->m_hitCoefficients[level * 11 + unit] = unit == 1 ? 1.0f : 0.0f;
        panel().refresh();
        for (int kind = 0; kind < 4; ++kind)
            EXPECT_EQ(panel().isTargetShown(kind), kind == 3) << kind;
        EXPECT_FLOAT_EQ(panel().getTargetIcon(3)->getPosition().x, first.x);
        EXPECT_FLOAT_EQ(panel().getTargetIcon(3)->getPosition().y, first.y);
    }

    TEST_F(ShopTowersTest, PressingBuyMovesTheRankIconUntilReleaseOrLeaving)
    {
        m_state->setStars(10);
        openShop();
        const Engine::cVector2 home = panel().getStarsHome();
        const Engine::cVector2 offset = panel().getBuyButton()->getPressedOffset();
        auto starsAt = [&] { return panel().getStars()->getPosition(); };
        press(kTowersBuyX, kTowersBuyY);
        shopFrame();
        EXPECT_FLOAT_EQ(starsAt().y, home.y + offset.y);
        release(kTowersBuyX, kTowersBuyY);
        shopFrame();
        EXPECT_FLOAT_EQ(starsAt().y, home.y);
        // Pressed, then the pointer leaves the button while still down.
        press(kTowersBuyX, kTowersBuyY);
        shopFrame();
        move(kTowersBuyX, kTowersBuyY - 200);
        shopFrame();
        EXPECT_FLOAT_EQ(starsAt().x, home.x);
        EXPECT_FLOAT_EQ(starsAt().y, home.y);
        release(kTowersBuyX, kTowersBuyY - 200);
        shopFrame();
    }

    TEST_F(ShopTowersTest, APurchaseRaisesTheUpgradesAchievementAndItsNotice)
    {
        m_state->setStars(100);
        openShop();
        click(kTowersBuyX, kTowersBuyY);
        ASSERT_FALSE(m_notices.m_reported.empty());
        EXPECT_EQ(m_notices.m_reported.back(), (std::pair<int, float>(31, 0.0f)));
        EXPECT_EQ(m_notices.m_notified.back(), (std::pair<int, int>(26, 0)));
        // Family 0 bought whole (its engineer opens with the second branch's end): a quarter of
        // the families.
        click(kTowersBuyX, kTowersBuyY);
        for (const auto& [x, y] : {std::pair{kChild0X, kChildY}, std::pair{kChild1X, kChildY}, std::pair{kEngineerX, kEngineerY}})
        {
            click(x, y);
            for (int i = 0; i < 3; ++i)
                click(kTowersBuyX, kTowersBuyY);
        }
        EXPECT_EQ(stored(0, 3), 3) << "the engineer bought whole";
        EXPECT_EQ(panel().getCompletionPercent(), 25);
        EXPECT_EQ(m_notices.m_reported.back(), (std::pair<int, float>(31, 25.0f)));
        // One report per sub-level bought (other achievements report their own kinds).
        EXPECT_EQ(std::count_if(m_notices.m_reported.begin(), m_notices.m_reported.end(), [](const auto& r) { return r.first == 31; }), 11);
    }

    TEST_F(ShopTowersTest, TheUpgradesHintLightsTheBuyButtonOnceTheFirstMissionIsWon)
    {
        struct sCase
        {
            int missionState;
            int stars;
            bool hint;
        };
        for (const sCase& c : {sCase{1, 10, false}, sCase{2, 0, false}, sCase{2, 10, true}})
        {
            SCOPED_TRACE(testing::Message() << c.missionState << " " << c.stars);
            m_state->setInt("world_0_mission_0_state", c.missionState);
            m_state->setStars(c.stars);
            openShop();
            EXPECT_EQ(panel().getBuyButton()->getOwnGlow()->isEnabled(), c.hint);
            EXPECT_EQ(m_toolTip->isQueued(3) || m_toolTip->isTipShown(3), c.hint);
            if (c.hint)
            {
                // Bought: the hint moves on and the glow goes out.
                click(kTowersBuyX, kTowersBuyY);
                EXPECT_EQ(getTutorialManager()->getTutorial(5)->getStep(), 2);
                EXPECT_FALSE(panel().getBuyButton()->getOwnGlow()->isEnabled());
            }
            unloadMode(kModeShop);
            appMode = kModeSelection;
        }
    }

    TEST_F(ShopTowersTest, TheRootBoughtWithClicksIsSavedForTheNextBattle)
    {
        m_state->setStars(10);
        openShop();
        ASSERT_EQ(stored(0, 0), -1);
        click(kTowersBuyX, kTowersBuyY);
        EXPECT_EQ(m_state->getStars(), 9);
        EXPECT_EQ(stored(0, 0), 2);
        unloadMode(kModeShop);
        appMode = kModeSelection;
        // What a restart reads, and what the battle's hierarchy then holds.
        gamestatetest::endGameState(m_state);
        clearHierarchies();
        startState();
        EXPECT_EQ(m_state->getStars(), 9);
        EXPECT_EQ(stored(0, 0), 2);
        ASSERT_NE(getCurrentTowersHierarchy(), nullptr);
        EXPECT_EQ(getCurrentTowersHierarchy()->getRootNode(0)->getMaxSubLevel(), 2);
    }

    TEST_F(ShopTowersTest, EveryLevelOfTheDefaultTreesHasItsButtonPricesAndIcons)
    {
        openShop();
        for (int family = 0; family < 4; ++family)
            for (int level = 0; level < tree(family).getLevelCount(); ++level)
            {
                SCOPED_TRACE(testing::Message() << family << " " << level);
                cTowerLevelButton* button = tree(family).getLevelButton(level);
                const cNode* node = button->getNode();
                EXPECT_TRUE(button->hasSprite());
                EXPECT_FALSE(button->getTitle().empty());
                EXPECT_EQ(node->getShopButtonId(), button->getId());
                for (int sub = 0; sub <= node->getTopLevel(); ++sub)
                    EXPECT_GT(node->m_shopPrice[sub], 0) << sub;
                ASSERT_NE(button->getShopIcon(), nullptr);
                // An open and a locked picture per level inside the node.
                EXPECT_EQ(button->getShopIcon()->getFramesCount(), 2 * (node->getTopLevel() + 1));
                ASSERT_NE(button->getRankIcon(), nullptr);
                EXPECT_EQ(button->getRankIcon()->getFramesCount(), node->getTopLevel() + 1);
            }
    }
}

namespace
{
    TEST_F(ShopTowersTest, ADamagedColumnLayoutLosesOnlyWhatItLacks)
    {
        const std::string layout = qmtest::readFile(dataFolder() + "shop/shop_extended_view.xml");
        auto replaced = [&](std::string text, const std::string& from, const std::string& to) {
            for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
                text.replace(at, from.size(), to);
            return text;
        };
        auto without = [&](const std::string& open, const std::string& close) {
            const size_t from = layout.find(open);
            const size_t to = layout.find(close, from);
            return layout.substr(0, from) + layout.substr(to + close.size());
        };
        struct sCase
        {
            const char* what;
            std::string text;
            int family;
            std::function<void()> check;
        };
        const sCase cases[] = {
            {"no entry for the shop number", replaced(layout, "<world world_number=\"0\">", "<world world_number=\"7\">"), 0,
             [&] { EXPECT_EQ(column()->getTowerPage(), nullptr); }},
            {"no panel", without("<page_towers>", "</page_towers>"), 0,
             [&] {
                 EXPECT_EQ(panel().getBuyButton(), nullptr);
                 click(kTowersRootX, kTowersRootY);
                 EXPECT_EQ(tree(0).getSelectedIndex(), 0);
             }},
            {"a family the hierarchy lacks", replaced(layout, "</pages>", "<page_e><towers/></page_e></pages>"), 4,
             [&] {
                 // The remembered family is the fifth: it shows, has no level and sells nothing.
                 ASSERT_EQ(panel().getFamilies().size(), 5u);
                 EXPECT_EQ(panel().getSelected(), 4);
                 EXPECT_EQ(tree(4).getLevelCount(), 0);
                 EXPECT_EQ(tree(4).getSelectedNode(), nullptr);
                 EXPECT_FALSE(tree(4).buySelected());
             }},
            {"a level without its picture", replaced(layout, "shop_tower_a_1", "shop_tower_x_1"), 0,
             [&] {
                 // It keeps its place in the numbering: its sibling's key stays its own.
                 ASSERT_EQ(tree(0).getLevelCount(), 4);
                 EXPECT_FALSE(tree(0).getLevelButton(1)->hasSprite());
                 // The click on buy took the root to 2; this takes it to its end.
                 ASSERT_EQ(stored(0, 0), 2);
                 ASSERT_TRUE(tree(0).buySelected());
                 EXPECT_EQ(stored(0, 1), 0);
                 EXPECT_EQ(stored(0, 2), 0);
                 // Selected after the root, though it shows nothing.
                 EXPECT_EQ(tree(0).getSelectedIndex(), 1);
             }},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.what);
            m_state->setStars(10);
            m_state->setInt("shop_last_opened_tower_upgrade", c.family);
            writeData("shop/shop_extended_view.xml", c.text);
            openShop();
            ASSERT_NE(column(), nullptr);
            click(kTowersBuyX, kTowersBuyY);
            c.check();
            unloadMode(kModeShop);
            appMode = kModeSelection;
            Engine::iXML* document = getExistingXml("shop/shop_extended_view.xml");
            releaseXml(document);
            m_state->setInt(levelKey(0, 0).c_str(), -1);
            loadTowersHierarchies(true);
        }
    }
}

namespace
{
    TEST_F(ShopTowersTest, TheColumnsOptionalGlowIsTheEffectItNames)
    {
        const std::string layout = qmtest::readFile(dataFolder() + "shop/shop_extended_view.xml");
        const std::string towers = "<shop_column type=\"towers\">";
        ASSERT_NE(layout.find(towers), std::string::npos);
        struct sCase
        {
            const char* glow;
            bool made;
        };
        for (const sCase& c : {sCase{"", false}, sCase{"<glow name=\"glow_armory\" position=\"120,102\"/>", true},
                               sCase{"<glow name=\"no_such_effect\"/>", false}})
        {
            SCOPED_TRACE(c.glow);
            std::string text = layout;
            text.insert(text.find(towers) + towers.size(), c.glow);
            writeData("shop/shop_extended_view.xml", text);
            openShop();
            EXPECT_EQ(column() && column()->getGlow() != nullptr, c.made);
            unloadMode(kModeShop);
            appMode = kModeSelection;
            Engine::iXML* document = getExistingXml("shop/shop_extended_view.xml");
            releaseXml(document);
        }
    }
}

namespace
{
    // The purchase effects (the manager's explosions) are drawn once a frame, by the supplies
    // column, whichever column is active; the frame's particle coverage then counts every effect
    // drawn in it, those drawn before the shop too.
    TEST_F(ShopTowersTest, ThePurchaseEffectsAreDrawnOnceAFrameWhicheverColumnIsActive)
    {
        cExplodingManager* effects = getExplodingManager();
        ASSERT_NE(effects, nullptr);
        for (const char* tab : {"towers", "base_upgrades"})
        {
            SCOPED_TRACE(tab);
            openShop(tab);
            // An effect drawn behind the shop in the same frame (the battle's, say).
            std::unique_ptr<cEmitter> behind(effects->createEmitter("stars", nullptr, true));
            ASSERT_NE(behind, nullptr);
            ASSERT_NE(effects->explode("stars", nullptr, true), nullptr);
            effects->updateAll(0.1f);
            const auto coverage = [&](bool withBehind, bool shop) {
                effects->drawExplosions();
                if (withBehind)
                    behind->draw(-1);
                if (shop)
                    m_shop->draw();
                else
                    effects->drawExplosions();
                m_renderer->flush();
                return effects->getCoverage();
            };
            const double alone = coverage(false, false);
            const double behindArea = coverage(true, false) - alone;
            ASSERT_GT(alone, 0.0);
            ASSERT_GT(behindArea, 0.0);
            const double shopFrame = coverage(false, true);
            EXPECT_NEAR(coverage(true, true) - shopFrame, behindArea, behindArea * 1e-3);
            behind.reset();
            effects->clearExplosions();
            unloadMode(kModeShop);
            appMode = kModeSelection;
        }
    }
}
