// The shop screen on the default content: the layout's supplies column, a purchase, the openers'
// return modes and the ways out (close, close between missions, a close request), the locks.
#include "goalstestkit.h"

#include "../common/recordingreports.h"
#include "common/bankrequests.h"
#include "common/profilekeys.h"
#include "common/shellservices.h"
#include "common/shellstate.h"
#include "shell/appmodes.h"
#include "controls/suppliescontrol.h"
#include "game/game.h"
#include "game/animatedtext.h"
#include "gfx/gfxrenderer.h"
#include "gui/guibutton.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "shop/collection/managementhooks.h"
#include "shop/shopextendedview.h"
#include "shop/suppliescolumn.h"
#include "shop/supplywidget.h"
#include "ui/tabbedcontrol.h"

namespace
{
    using namespace goalstest;

    class ShopViewTest : public GoalsTest
    {
    protected:
        void SetUp() override
        {
            GoalsTest::SetUp();
            // The shop leaves and enters modes through the shell's switch, as in the program (it
            // stays installed after a case that installed it: a case alone has none without this).
            installShellModeSwitch();
            copyGameData("shop");
            writeContent();
            startGoals();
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
            GoalsTest::TearDown();
        }

        // Extra data files, written before the content starts (the file manager lists the data
        // folder then).
        virtual void writeContent() {}

        // Opens the shop the way the shell does, from the mode given, on the tab given.
        void openShop(int from, bool betweenMissions, const char* tab)
        {
            appMode = from;
            m_state->setString(getProfileKeyName(kKeyShopLastOpenedPage), tab);
            m_shop->setReturnMode(betweenMissions ? kModeMission : from);
            m_shop->setBetweenMissions(betweenMissions);
            setAppMode(kModeShop, false);
            for (int i = 0; i < 100 && !m_shop->loadPending(); ++i)
            {
            }
        }

        int shopFrame(float dt = 1.0f / 60.0f)
        {
            beginFrame();
            const int result = m_shop->update(dt);
            m_shop->draw();
            m_renderer->flush();
            return result;
        }

        // One step without drawing, for the waits on fades and effects.
        int shopStep(float dt = 1.0f / 60.0f)
        {
            readInput();
            return m_shop->update(dt);
        }

        cSuppliesColumnPage* supplies()
        {
            for (cTabbedControlPageBase* page : m_shop->getTabControl()->getPages())
                if (auto* column = dynamic_cast<cSuppliesColumnPage*>(page))
                    return column;
            return nullptr;
        }

        cSupplyWidget* widget(int kind)
        {
            for (guiObject* child : supplies()->getChildren().getObjects())
                if (auto* supply = dynamic_cast<cSupplyWidget*>(child); supply && supply->getKind() == kind)
                    return supply;
            return nullptr;
        }

        std::unique_ptr<cSuppliesControl> m_supplies;
        cShopExtendedView* m_shop = nullptr;
    };

    TEST_F(ShopViewTest, TheLayoutBuildsTheSuppliesColumnWithSixKindsAndTheLocks)
    {
        openShop(kModeSelection, false, "supplies");
        ASSERT_NE(m_shop->getTabControl(), nullptr);
        // All four columns have a page class.
        ASSERT_EQ(m_shop->getTabControl()->getPages().size(), 4u);
        ASSERT_NE(supplies(), nullptr);
        EXPECT_TRUE(supplies()->isActive());
        for (int kind = 0; kind < 6; ++kind)
            EXPECT_NE(widget(kind), nullptr) << kind;
        for (int value = 1; value <= 4; ++value)
            EXPECT_NE(m_shop->getLockOverlay(value), nullptr) << value;
        EXPECT_EQ(m_shop->getLockOverlay(5), nullptr);
        // Opened from the selection screen: no continue button.
        EXPECT_EQ(m_shop->getContinueButton(), nullptr);
    }

    TEST_F(ShopViewTest, ASupplyIsAffordableUpToTheBalanceAndAPurchaseAddsOneAndSaves)
    {
        addSupplies(0, 0);
        openShop(kModeSelection, false, "supplies");
        cSupplyWidget* repair = widget(0);
        ASSERT_NE(repair, nullptr);
        const int price = m_supplies->getPrice(0).getAmount();
        ASSERT_TRUE(m_supplies->getPrice(0).isCoins());

        struct sCase
        {
            int coins;
            bool enabled;
        };
        for (const sCase& c : {sCase{price, true}, sCase{price - 1, false}})
        {
            m_state->setCoins(c.coins);
            shopFrame();
            EXPECT_EQ(repair->getChild("buy")->isEnabled(), c.enabled) << c.coins;
        }

        m_state->setCoins(price + 7);
        EXPECT_TRUE(repair->buy());
        EXPECT_EQ(m_state->getCoins(), 7);
        EXPECT_EQ(getSupplyCount(0), 1);
        // Saved: what a restart reads.
        gamestatetest::endGameState(m_state);
        startState();
        EXPECT_EQ(getSupplyCount(0), 1);
        EXPECT_EQ(m_state->getCoins(), 7);
    }

    // A running battle whose supply buttons count their refreshes.
    class cCountingMission : public cGame
    {
    public:
        void updateSupplyButtons() override { ++m_refreshes; }
        int m_refreshes = 0;
    };

    TEST_F(ShopViewTest, TheRunningBattlesSupplyButtonsFollowTheShop)
    {
        cCountingMission mission;
        setRunningMission(&mission);
        addSupplies(0, 0);
        m_state->setCoins(100000);
        openShop(kModeMission, false, "supplies");
        EXPECT_EQ(mission.m_refreshes, 1);
        // A purchase refreshes them; a refused one (a kind not opened yet) does not.
        ASSERT_TRUE(cSuppliesControl::isSupplyAvailable(0));
        EXPECT_TRUE(widget(0)->buy());
        EXPECT_EQ(mission.m_refreshes, 2);
        ASSERT_FALSE(cSuppliesControl::isSupplyAvailable(3));
        EXPECT_FALSE(widget(3)->buy());
        EXPECT_EQ(mission.m_refreshes, 2);
        setRunningMission(nullptr);
    }

    TEST_F(ShopViewTest, AKindNotOpenedShowsGrayAndCannotBeBought)
    {
        m_state->setCoins(100000);
        openShop(kModeSelection, false, "supplies");
        cSupplyWidget* god = widget(3);
        ASSERT_NE(god, nullptr);
        ASSERT_FALSE(cSuppliesControl::isSupplyAvailable(3));
        shopFrame();
        EXPECT_FALSE(god->getChild("supply_icon")->isVisible());
        EXPECT_TRUE(god->getChild("gray_supply_icon")->isVisible());
        EXPECT_EQ(dynamic_cast<guiText*>(god->getChild("number_text"))->getText(), L"");
        EXPECT_FALSE(god->buy());
        EXPECT_EQ(m_state->getCoins(), 100000);
        EXPECT_FALSE(cSuppliesControl::isSupplyAvailable(3));
    }

    TEST_F(ShopViewTest, TheWaysOutOfTheShop)
    {
        // Close from the selection screen or the running mission: back to that mode, not
        // reloaded; a close request does the same without a click; between missions close (or a
        // close request) leads to the selection screen.
        struct sCase
        {
            int from;
            bool between;
            bool request;
            int expected;
        };
        for (const sCase& c : {sCase{kModeSelection, false, false, kModeSelection}, sCase{kModeMission, false, false, kModeMission},
                               sCase{kModeSelection, false, true, kModeSelection}, sCase{kModeMission, true, false, kModeSelection},
                               sCase{kModeMission, true, true, kModeSelection}})
        {
            SCOPED_TRACE(testing::Message() << c.from << " " << c.between << " " << c.request);
            m_state->setInt(getProfileKeyName(kKeyPageBaseUpgradesLockedState), 1);
            openShop(c.from, c.between, "supplies");
            EXPECT_EQ(m_shop->getContinueButton() != nullptr, c.between);
            for (int i = 0; i < 60; ++i)
                shopStep();
            const int closeId = m_shop->getChildId("close");
            ASSERT_NE(closeId, 0);
            if (c.request)
                m_shop->requestClose(closeId);
            else
                clickWith(100, 592, [&] { shopFrame(); });
            for (int i = 0; i < 120 && appMode == kModeShop; ++i)
                shopStep();
            EXPECT_EQ(appMode, c.expected);
            EXPECT_EQ(m_state->getInt(getProfileKeyName(kKeyPageBaseUpgradesLockedState), -1), 0);
            if (appMode != kModeShop)
                modeLoadState = kLoadReady;
        }
    }
}

namespace
{
    TEST_F(ShopViewTest, ContinueOpensTheGoalsViewWhichTakesTheClicksUntilItAnswers)
    {
        m_state->setCurrentWorld(0);
        m_state->setCurrentMission(1);
        openShop(kModeMission, true, "supplies");
        for (int i = 0; i < 60; ++i)
            shopStep();
        ASSERT_NE(m_shop->getContinueButton(), nullptr);
        clickWith(860, 592, [&] { shopFrame(); });
        for (int i = 0; i < 5 && !m_shop->getMissionGoalsView(); ++i)
            shopFrame();
        ASSERT_NE(m_shop->getMissionGoalsView(), nullptr);
        EXPECT_EQ(appMode, kModeShop);

        // The goals view's back: the shop stays, without the view.
        for (int i = 0; i < 60; ++i)
            shopStep();
        clickWith(kCloseX, kButtonsY, [&] { shopFrame(); });
        for (int i = 0; i < 60 && m_shop->getMissionGoalsView(); ++i)
            shopStep();
        EXPECT_EQ(m_shop->getMissionGoalsView(), nullptr);
        EXPECT_EQ(appMode, kModeShop);
    }

    // The second mission of the first world needs stars to open.
    class ShopStarLockTest : public ShopViewTest
    {
    protected:
        void writeContent() override
        {
            writeData("game/stars_to_open_mission.xml",
                      "<stars><world><mission stars_to_open=\"0\"/><mission stars_to_open=\"5\"/></world></stars>");
        }
    };

    TEST_F(ShopStarLockTest, ContinueToAStarLockedMissionLeavesForTheSelectionShortOfStars)
    {
        m_state->setCurrentWorld(0);
        m_state->setCurrentMission(1);
        m_state->setLackOfStars(false);
        openShop(kModeMission, true, "supplies");
        for (int i = 0; i < 60; ++i)
            shopStep();
        ASSERT_NE(m_shop->getContinueButton(), nullptr);
        clickWith(860, 592, [&] { shopFrame(); });
        for (int i = 0; i < 120 && appMode == kModeShop; ++i)
            shopStep();
        EXPECT_EQ(appMode, kModeSelection);
        EXPECT_EQ(m_shop->getMissionGoalsView(), nullptr);
        EXPECT_TRUE(m_state->isLackOfStars());
        modeLoadState = kLoadReady;
    }

    TEST_F(ShopViewTest, AColumnPageLoadedTwiceReplacesItsEmitter)
    {
        openShop(kModeSelection, false, "supplies");
        cSuppliesColumnPage* column = supplies();
        ASSERT_NE(column, nullptr);
        ASSERT_NE(column->getGlowEmitter(), nullptr);
        column->rebuild();
        column->load(column->getNode());
        ASSERT_NE(column->getGlowEmitter(), nullptr);
        // Rebuilt from the remembered node: the six widgets again, on the new slider.
        for (int kind = 0; kind < 6; ++kind)
            EXPECT_NE(widget(kind), nullptr) << kind;
    }

    // The supplies column is made again from its layout at each change of the screen size; its
    // tab is replaced, not doubled by a hidden one that would take the pointer from it.
    TEST_F(ShopViewTest, ResizesWithTheShopOpenLeaveOneTabPerColumnThatTakesThePointer)
    {
        constexpr int kSuppliesTabX = 250, kTabY = 102;
        openShop(kModeSelection, false, "supplies");
        // The shop's appear effect runs out before it takes the pointer.
        for (int i = 0; i < 30; ++i)
            shopStep();
        for (int resize = 0; resize < 2; ++resize)
        {
            // The scene after a logical size other than the window's is a resized one.
            m_renderer->endScene();
            m_renderer->init(20000, 500, -1);
            m_renderer->beginScene();
            ASSERT_TRUE(gfxRenderer::isScreenSizeChanged());
            shopFrame();
            m_renderer->endScene();
            m_renderer->beginScene();
        }
        for (cTabbedControlPageBase* page : m_shop->getTabControl()->getPages())
            EXPECT_EQ(page->getTabManager().getObjects().size(), 1u) << page->getName();
        guiButton* tab = supplies()->getTabButton();
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->getState(), 1) << "the open column's tab keeps its selected look";

        // From another column, the tab held down shows it is under the pointer and pressed, and
        // its release opens the column.
        m_shop->getTabControl()->selectPage("towers");
        EXPECT_EQ(tab->getState(), 0);
        press(kSuppliesTabX, kTabY);
        shopFrame();
        EXPECT_TRUE(tab->isMouseOver());
        EXPECT_TRUE(tab->isPressed());
        EXPECT_EQ(tab->getCurrentLayer(), tab->getPressedLayer());
        release(kSuppliesTabX, kTabY);
        shopFrame();
        EXPECT_FALSE(tab->isPressed());
        EXPECT_TRUE(supplies()->isActive());
        EXPECT_EQ(tab->getState(), 1);
    }
}

namespace
{
    TEST_F(ShopViewTest, ABankRequestFromTheShopMakesItsCounterGlowForADelay)
    {
        openShop(kModeSelection, false, "supplies");
        for (int i = 0; i < 60; ++i)
            shopStep();
        struct sCase
        {
            void (*request)(int);
            const char* counter;
        };
        for (const sCase& c : {sCase{&showBankBuyPage, "info_coins"}, sCase{&showBankConversionPage, "info_stars"}})
        {
            SCOPED_TRACE(c.counter);
            // Outside the shop the request goes to the (absent) bank: nothing is armed.
            c.request(0);
            EXPECT_FALSE(m_shop->getDelayedBankPage().isPending());
            c.request(1);
            ASSERT_TRUE(m_shop->getDelayedBankPage().isPending());
            auto* counter = dynamic_cast<cAnimatedText*>(m_shop->getChild(c.counter));
            EXPECT_EQ(m_shop->getDelayedBankPage().m_counter, counter);
            // Meanwhile the counter counts 4.1 times faster, and at its own pace again after.
            EXPECT_FLOAT_EQ(counter->getCountingSpeed(), 4.1f);
            shopFrame(0.5f);
            EXPECT_TRUE(m_shop->getDelayedBankPage().isPending());
            shopFrame(0.25f);
            EXPECT_FALSE(m_shop->getDelayedBankPage().isPending());
            EXPECT_FLOAT_EQ(counter->getCountingSpeed(), 1.0f);
        }
    }
}

namespace
{
    // The bank's count of unseen free offers, as a registered bank answers it.
    int s_freeOffers = 0;
    int countFreeOffers(cBankDialog*)
    {
        return s_freeOffers;
    }

    TEST_F(ShopViewTest, TheFreeOfferBadgeShowsTheBanksUnseenOffers)
    {
        openShop(kModeSelection, false, "supplies");
        shopFrame();
        EXPECT_FALSE(m_shop->getChild("number")->isVisible()) << "no bank: no offers";
        // Any object stands for the bank here: only the registered count is asked.
        int bankStandIn = 0;
        sBankHooks hooks;
        hooks.countNewFreeOffers = &countFreeOffers;
        setBankHooks(hooks);
        setBankDialog(reinterpret_cast<cBankDialog*>(&bankStandIn));
        for (int offers : {3, 0})
        {
            s_freeOffers = offers;
            shopFrame();
            EXPECT_EQ(m_shop->getChild("number")->isVisible(), offers > 0);
            EXPECT_EQ(m_shop->getChild("number_back")->isVisible(), offers > 0);
            EXPECT_EQ(dynamic_cast<guiText*>(m_shop->getChild("number"))->getText(), std::to_wstring(offers));
        }
        setBankDialog(nullptr);
        setBankHooks(sBankHooks());
    }

    TEST_F(ShopViewTest, AMissionSaveLocksTheCollectionsWhenOpenedFromTheSelection)
    {
        // Opened from the selection screen with a saved mission: collections locked (4);
        // from the mission the lock stays what the opener wrote.
        writeSave(0, 0);
        struct sCase
        {
            int from;
            int expected;
        };
        for (const sCase& c : {sCase{kModeSelection, 4}, sCase{kModeMission, 2}})
        {
            SCOPED_TRACE(c.from);
            m_state->setInt(getProfileKeyName(kKeyPageCollectionsLockedState), 2);
            openShop(c.from, false, "supplies");
            EXPECT_EQ(m_state->getInt(getProfileKeyName(kKeyPageCollectionsLockedState), 0), c.expected);
            // The lock overlay of the supplies column shows over its page only while locked.
            m_state->setInt(getProfileKeyName(kKeyPageSuppliesLockedState), 3);
            shopFrame();
            EXPECT_TRUE(m_shop->getLockOverlay(3)->isVisible());
            m_shop->close();
            for (int key : {kKeyPageUpgradesLockedState, kKeyPageSuppliesLockedState, kKeyPageBaseUpgradesLockedState,
                            kKeyPageCollectionsLockedState})
                EXPECT_EQ(m_state->getInt(getProfileKeyName(key), -1), 0) << key;
            unloadMode(kModeShop);
            appMode = kModeNone;
            modeLoadState = kLoadReady;
        }
    }
}

namespace
{
    TEST_F(ShopViewTest, TheSkillBadgeCountsTheCommandersWithANewSkill)
    {
        const bool on = true;
        for (int i = 0; i < 2; ++i)
        {
            cHeroTowerProperties tower = hero(i, "owner" + std::to_string(i));
            tower.m_commander.setHasNewSkill(&on);
            m_state->insertCollectionHeroTower(i, tower);
        }
        // A commander without the mark and a tower without a commander do not count.
        m_state->insertCollectionHeroTower(2, hero(2, "owner2"));
        m_state->insertCollectionHeroTower(3, hero(3));
        openShop(kModeSelection, false, "supplies");
        shopFrame();
        auto* level = dynamic_cast<guiText*>(m_shop->getChild("level_number"));
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->getText(), L"2");
        EXPECT_TRUE(level->isVisible());
        EXPECT_TRUE(m_shop->getChild("level_number_back")->isVisible());

        // The commanders' skills seen: an update with no time hides the badge.
        m_state->getCollectionHeroTower(0)->m_commander.setHasNewSkill(nullptr);
        m_state->getCollectionHeroTower(1)->m_commander.setHasNewSkill(nullptr);
        m_shop->update(0.0f);
        EXPECT_FALSE(level->isVisible());
        EXPECT_FALSE(m_shop->getChild("level_number_back")->isVisible());

        // A skill learned in the management screens shows on the badge without waiting a frame.
        m_state->getCollectionHeroTower(1)->m_commander.setHasNewSkill(&on);
        refreshShopAfterHeroChange();
        EXPECT_EQ(level->getText(), L"1");
        EXPECT_TRUE(level->isVisible());
    }
}

namespace
{
    const progresstest::sReportedEvent* findEvent(const std::vector<progresstest::sReportedEvent>& events, const std::string& name)
    {
        for (const progresstest::sReportedEvent& event : events)
            if (event.name == name)
                return &event;
        return nullptr;
    }

    TEST_F(ShopViewTest, ShowingAndBuyingAreReported)
    {
        progresstest::cScopedReports reports;
        m_state->setInt("hero_towers_in_collection_additional", 3);
        m_state->setInt("finish_missions_count", 4);
        addSupplies(3, 0);
        m_state->setStars(20);
        openShop(kModeSelection, false, "supplies");
        const progresstest::sReportedEvent* heroes = findEvent(reports.events(), "heroes_count");
        ASSERT_NE(heroes, nullptr);
        EXPECT_EQ(heroes->params, (std::vector<std::string>{"count", "3"}));
        const progresstest::sReportedEvent* tab = findEvent(reports.events(), "show_shop");
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->params, (std::vector<std::string>{"tab", "supplies"}));

        ASSERT_TRUE(widget(3)->buy());
        EXPECT_EQ(getSupplyCount(3), 1);
        EXPECT_EQ(m_state->getStars(), 20 - m_supplies->getPrice(3).getAmount());
        const progresstest::sReportedEvent* bought = findEvent(reports.events(), "buy_supply");
        ASSERT_NE(bought, nullptr);
        ASSERT_EQ(bought->params.size(), 6u);
        EXPECT_EQ(bought->params[0], "supply");
        EXPECT_EQ(bought->params[1], "god_hand");
        EXPECT_EQ(bought->params[2], "mission_count");
        EXPECT_EQ(bought->params[3], "4");
        EXPECT_EQ(bought->params[4], "whereis");
        bool spent = false;
        for (const progresstest::sReportedEvent& event : reports.events())
            for (const std::string& value : event.params)
                spent = spent || value == "buy_supply_3";
        EXPECT_TRUE(spent);
    }
}

namespace
{
    // The bank sells lives in the battle and in the shop over it, not between two missions (the
    // shop's continue shows), elsewhere, or in a battle resumed from its save.
    TEST_F(ShopViewTest, LivesAreSoldInTheBattleAndInTheShopOverIt)
    {
        m_state->setResumedFromSave(false);
        for (const auto& [mode, allowed] : {std::pair{kModeMission, true}, std::pair{kModeSelection, false}, std::pair{kModeMainMenu, false}})
        {
            appMode = mode;
            EXPECT_EQ(cGameState::isBuyHealthsAllowed(), allowed) << mode;
        }
        struct sCase
        {
            int from;
            bool between;
            bool allowed;
        };
        for (const sCase& c : {sCase{kModeMission, false, true}, sCase{kModeSelection, false, true}, sCase{kModeMission, true, false}})
        {
            SCOPED_TRACE(testing::Message() << c.from << " " << c.between);
            openShop(c.from, c.between, "supplies");
            for (int i = 0; i < 60; ++i)
                shopStep();
            ASSERT_EQ(appMode, kModeShop);
            EXPECT_EQ(cGameState::isBuyHealthsAllowed(), c.allowed);
            unloadMode(kModeShop);
            modeLoadState = kLoadReady;
        }
        appMode = kModeMission;
        m_state->setResumedFromSave(true);
        EXPECT_FALSE(cGameState::isBuyHealthsAllowed());
    }
}
