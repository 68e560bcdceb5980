// Getting commanders: the bots store's use of bots, and the invite view opened from the
// collections column's invite slot, with its first-time bonus, its bot cards, buying a bot and
// the read-only preview of a bot's commander.
#include "collectionstestkit.h"
#include "collection/management/heromgmttestkit.h"

#include "../common/recordingnotices.h"
#include "../common/recordingreports.h"
#include "common/commander.h"
#include "common/friendstores.h"
#include "common/price.h"
#include "common/xmldocuments.h"
#include "common/xmlrelease.h"
#include "controls/pagedslider.h"
#include "friends/someservice.h"
#include "friends/survivalfbdelegate.h"
#include "game/towersbar/heroslots.h"
#include "gui/guibutton.h"
#include "gui/guitext.h"
#include "shop/collection/commandermanagementview.h"
#include "shop/collection/commanderslideritem.h"
#include "shop/collection/currenciesinfobar.h"
#include "shop/collection/skillselector.h"
#include "shop/collection/inviteview.h"
#include "social/facebookcomponent.h"

namespace
{
    using namespace collectionstest;

    // The view is 640 x 480 in the middle of the 960 x 640 screen.
    constexpr int kViewX = 160, kViewY = 80;
    constexpr int kInviteBuyX = kViewX + 90 + 90, kInviteBuyY = kViewY + 400 + 28;
    constexpr int kAvatarX = kViewX + 30 + 114 + 36, kAvatarY = kViewY + 70 + 36 + 36;

    cFriendInfo bot(const std::string& id, const std::string& name)
    {
        cFriendInfo info;
        info.m_fuid = id;
        info.m_name = name;
        return info;
    }

    class InviteTest : public CollectionsTest
    {
    protected:
        void SetUp() override
        {
            CollectionsTest::SetUp();
            bots().setAllBots({bot("bot_1", "Hollis"), bot("bot_2", "Marrow"), bot("bot_3", "Tenby")});
        }

        cBotsStore& bots() { return m_state->getBotsStore(); }

        // The collections tab, then a tap on the commanders list's invite slot (its only item
        // when the player has no commander).
        cInviteView* openInvite()
        {
            openCollections();
            const int slot = static_cast<int>(friends().getList()->getItemCount()) - 1;
            click(itemX(slot), kFriendsY);
            for (int i = 0; i < 30; ++i)
                step();
            return view();
        }

        cInviteView* view() { return dynamic_cast<cInviteView*>(friends().getInviteView()); }

        static std::wstring text(guiUnion& card, const char* name)
        {
            auto* shown = dynamic_cast<guiText*>(card.getChild(name));
            return shown ? shown->getText() : L"?";
        }
        static bool visible(guiUnion& card, const char* name)
        {
            guiObject* child = card.getChild(name);
            return child && child->isVisible();
        }
    };

    TEST_F(InviteTest, TheBotsStoreUsesEachKnownBotOnceAndReadsItsProfileBack)
    {
        progresstest::cRecordingNotices notices;
        progresstest::cScopedReports reports;
        EXPECT_EQ(bots().getBot("nobody").m_fuid, "fake");
        EXPECT_FALSE(bots().useBot("nobody"));

        ASSERT_TRUE(bots().useBot("bot_2"));
        EXPECT_FALSE(bots().useBot("bot_2"));
        EXPECT_EQ(bots().getUsedBots().size(), 1u);
        const std::vector<cFriendInfo> unused = bots().getUnusedBots();
        ASSERT_EQ(unused.size(), 2u);
        EXPECT_EQ(unused[0].m_fuid, "bot_1");
        EXPECT_EQ(unused[1].m_fuid, "bot_3");
        // Achievement 32 at a third, "buy_bot" with the count, "bots_count"; the bot joins the
        // friends in the game, which gives the player its commander.
        ASSERT_FALSE(notices.m_reported.empty());
        EXPECT_EQ(notices.m_reported.back(), (std::pair<int, float>(32, 100.0f / 3.0f)));
        ASSERT_EQ(reports.events().size(), 1u);
        EXPECT_EQ(reports.events()[0].name, "buy_bot");
        EXPECT_EQ(reports.events()[0].params, (std::vector<std::string>{"bot_number", "1"}));
        EXPECT_EQ(m_state->getInt("bots_count", 0), 1);
        EXPECT_EQ(m_state->getFriendsInGameStore().getFriends().size(), 1u);
        ASSERT_EQ(m_state->getCommandersStore().getCommanderCount(), 1u);
        const unsigned first = 0;
        EXPECT_EQ(m_state->getCommandersStore().getCommander(&first)->m_owner.m_fuid, "bot_2");
        EXPECT_EQ(m_state->getInt("commanders_additional", 0), 1);

        // The profile names used bots; unknown, empty and repeated entries are skipped.
        m_state->setInt("bots_count", 4);
        m_state->setString("used_bot_0", "bot_3");
        m_state->setString("used_bot_1", "ghost");
        m_state->setString("used_bot_2", "");
        m_state->setString("used_bot_3", "bot_3");
        bots().loadUsedBots();
        EXPECT_EQ(bots().getUsedBots().size(), 2u);
        EXPECT_FALSE(bots().isUnused("bot_3"));
        EXPECT_TRUE(bots().hasUnusedBots());
    }

    TEST_F(InviteTest, TheInviteSlotOpensTheViewWhichPaysItsBonusOnceAndOffersTheBotsInOrder)
    {
        progresstest::cRecordingNotices notices;
        const int coins = m_state->getCoins();
        cInviteView* shown = openInvite();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible());
        ASSERT_GT(shown->getFirstTimeBonus(), 0u);
        EXPECT_EQ(m_state->getCoins(), coins + static_cast<int>(shown->getFirstTimeBonus()));
        EXPECT_EQ(notices.m_notified, (std::vector<std::pair<int, int>>{{48, static_cast<int>(shown->getFirstTimeBonus())}}));

        ASSERT_EQ(shown->getCards().size(), 3u);
        cCommanderSliderItem& first = *shown->getCards()[0];
        EXPECT_EQ(first.getUserId(), "bot_1");
        EXPECT_EQ(first.getBotUid(), "1");
        EXPECT_EQ(text(first, "default_commander_name"), L"Hollis");
        EXPECT_EQ(text(first, "default_level"), L"Level 1");
        EXPECT_EQ(text(first, "default_cost_coins"), L"\u00AE 150");
        EXPECT_FALSE(visible(first, "default_cost_stars"));
        // A price in stars shows only the stars.
        cCommanderSliderItem& second = *shown->getCards()[1];
        EXPECT_EQ(second.getUserId(), "bot_2");
        EXPECT_EQ(text(second, "default_cost_stars"), L"\u00A9 20");
        EXPECT_FALSE(visible(second, "default_cost_coins"));
        EXPECT_TRUE(visible(second, "default_cost_stars"));
        EXPECT_EQ(shown->getCurrentCard(), &first);

        // A later opening pays nothing.
        friends().openInviteView();
        EXPECT_EQ(m_state->getCoins(), coins + static_cast<int>(view()->getFirstTimeBonus()));
        EXPECT_EQ(notices.m_notified.size(), 1u);
    }

    TEST_F(InviteTest, TheBackKeyClosesTheViewAndLeavesTheShopOpen)
    {
        cInviteView* shown = openInvite();
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(shown->isVisible());
        typeEscape();
        frame();
        for (int i = 0; i < 30; ++i)
            step();
        EXPECT_FALSE(shown->isVisible());
        EXPECT_TRUE(m_shop->isVisible()) << "the key closed one dialog, not the shop under it";
        EXPECT_EQ(appMode, kModeShop);
    }

    TEST_F(InviteTest, TheFriendsToInviteAreListedOnceEachInTheStoresOrder)
    {
        cInviteView* shown = openInvite();
        ASSERT_NE(shown, nullptr);
        std::vector<cFriendInfo>& toInvite = m_state->getFriendsStore().getFriends();
        toInvite = {bot("1_a", "Ann"), bot("1_b", "Bo"), bot("1_a", "Ann again")};
        shown->fillFriendsList();
        EXPECT_EQ(shown->collectInvitedIds(), "1_a,1_b");
        // A later fill lists only the newcomers, after the others.
        toInvite.push_back(bot("1_c", "Cy"));
        shown->fillFriendsList();
        EXPECT_EQ(shown->collectInvitedIds(), "1_a,1_b,1_c");
    }

    TEST_F(InviteTest, WithNoBotLeftTheSliderShowsOnePlaceholderAndBuyIsDisabled)
    {
        for (const char* id : {"bot_1", "bot_2", "bot_3"})
            bots().useBot(id);
        cInviteView* shown = openInvite();
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(shown->getCards().size(), 1u);
        cCommanderSliderItem& card = *shown->getCards()[0];
        EXPECT_EQ(text(card, "default_commander_name"), L"Every commander is hired");
        EXPECT_EQ(text(card, "default_cost_coins"), L"\u00AE 0");
        EXPECT_FALSE(card.hasChild("avatar_button"));
        EXPECT_FALSE(shown->getChild("buy_btn")->isEnabled());
        // A buy on the placeholder takes nothing.
        const int coins = m_state->getCoins();
        shown->buyCurrentBot();
        EXPECT_EQ(m_state->getCoins(), coins);
        EXPECT_TRUE(shown->isVisible());
    }

    TEST_F(InviteTest, BuyingTheFirstCardPaysUsesTheBotAndGivesItsCommander)
    {
        progresstest::cScopedReports reports;
        m_state->setInt("invite_view_appeared", 1);
        m_state->setCoins(200);
        m_state->setSlotHeroTower(1, hero(0));
        cInviteView* shown = openInvite();
        ASSERT_NE(shown, nullptr);
        const int additional = m_state->getInt("commanders_additional", 0);
        click(kInviteBuyX, kInviteBuyY);
        for (int i = 0; i < 30; ++i)
            step();
        EXPECT_FALSE(view()->isVisible());
        EXPECT_EQ(m_state->getCoins(), 50);
        EXPECT_FALSE(bots().isUnused("bot_1"));
        EXPECT_EQ(m_state->getInt("commanders_additional", 0), additional + 1);
        const unsigned last = m_state->getCommandersStore().getCommanderCount() - 1;
        const cCommander* commander = m_state->getCommandersStore().getCommander(&last);
        ASSERT_NE(commander, nullptr);
        EXPECT_EQ(commander->m_owner.m_fuid, "bot_1");
        cCommander expected(&commander->m_owner);
        expected.applyBotStartValues("1");
        EXPECT_EQ(commander->m_level, expected.m_level);
        EXPECT_EQ(commander->m_experience, expected.m_experience);
        // The commanders list shows the new commander.
        EXPECT_EQ(friends().getCount(), static_cast<int>(m_state->getCommandersStore().getCommanderCount()));
        bool tracked = false;
        for (const auto& event : reports.events())
            tracked = tracked || event.name == "buy_bot";
        EXPECT_TRUE(tracked);

        // The new commander dragged onto the deck hero.
        dragCommander(static_cast<int>(last), itemX(0), kDeckY);
        EXPECT_EQ(deckCommander(1), "bot_1");

        // After a restart the next battle's hero slot holds the hero with that commander.
        m_shop->close();
        unloadMode(kModeShop);
        appMode = kModeNone;
        gamestatetest::endGameState(m_state);
        startState();
        EXPECT_EQ(deckCommander(1), "bot_1");
        Engine::iXML* bar = openDataXml("game/towers_bar_v1.xml");
        ASSERT_NE(bar, nullptr);
        {
            cHeroSlots slots(bar);
            EXPECT_EQ(slots.countFilled(), 1);
        }
        releaseXml(bar);
    }

    TEST_F(InviteTest, ABoughtBotTakesTheViewOffTheSocialServiceSoOnlyTheNextViewIsWoken)
    {
        std::unique_ptr<cFacebookComponent> component(createFacebookComponent(new cSurvivalFBDelegate()));
        auto service = std::make_unique<cSomeService>(component.get());
        ASSERT_FALSE(service->isSocialLoggedIn());
        m_state->setInt("invite_view_appeared", 1);
        m_state->setCoins(200);
        // Logged out, the view waits for the service's news.
        cInviteView* bought = openInvite();
        ASSERT_NE(bought, nullptr);
        bought->buyCurrentBot();
        ASSERT_FALSE(bots().isUnused("bot_1"));

        // The next opening deletes that view and waits in its place; the refresh after a login
        // wakes the new one, and no deleted view (the sanitizer run would catch one).
        friends().openInviteView();
        cInviteView* next = view();
        ASSERT_NE(next, nullptr);
        ASSERT_TRUE(next->getChild("login_btn")->isVisible());
        cFacebookComponent::login(0, 0);
        service->notifyListeners();
        EXPECT_FALSE(next->getChild("login_btn")->isVisible());
        EXPECT_TRUE(next->getChild("select_all")->isVisible());
    }

    TEST_F(InviteTest, AShortBalanceOrAStaleCardBuysNothing)
    {
        m_state->setInt("invite_view_appeared", 1);
        m_state->setCoins(100);
        cInviteView* shown = openInvite();
        ASSERT_NE(shown, nullptr);
        shown->buyCurrentBot();
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(m_state->getCoins(), 100);
        EXPECT_TRUE(bots().isUnused("bot_1"));

        // The card's bot used elsewhere meanwhile: refused without charge, though other bots
        // are still unused.
        m_state->setCoins(500);
        bots().useBot("bot_1");
        shown->buyCurrentBot();
        EXPECT_EQ(m_state->getCoins(), 500);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_TRUE(bots().isUnused("bot_2"));
    }

    TEST_F(InviteTest, ABotIdWithoutPrefixKeepsItAndOnlyTheCurrentCardsAvatarPreviews)
    {
        bots().setAllBots({bot("bot_1", "Hollis"), bot("7", "Plain")});
        m_state->setInt("invite_view_appeared", 1);
        cInviteView* shown = openInvite();
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(shown->getCards().size(), 2u);
        EXPECT_EQ(shown->getCards()[1]->getBotUid(), "7");

        // The second card is not current: its avatar does nothing.
        auto* avatar = dynamic_cast<guiButton*>(shown->getCards()[1]->getChild("avatar_button"));
        ASSERT_NE(avatar, nullptr);
        avatar->fireRelease();
        EXPECT_EQ(shown->getCards()[1]->getPreview(), nullptr);

        // The current card's avatar previews its bot's commander, read-only.
        click(kAvatarX, kAvatarY);
        ASSERT_NE(shown->getCards()[0]->getPreview(), nullptr);
        EXPECT_EQ(shown->getCards()[0]->getPreview()->m_commander.m_owner.m_fuid, "bot_1");
    }

    // The avatar's read-only preview borrows the page's management view: the next hero opened
    // from the page is the player's own again, offered for sale with the currencies and skills.
    TEST_F(InviteTest, AfterTheAvatarsReadOnlyPreviewTheNextHeroOpenedFromThePageCanBeSold)
    {
        m_state->setInt("invite_view_appeared", 1);
        giveCollection({hero(0, "friend_a")});
        ASSERT_NE(openInvite(), nullptr);
        cCommanderManagementView* view = page()->getManagementView();
        ASSERT_NE(view, nullptr);
        click(kAvatarX, kAvatarY);
        ASSERT_TRUE(g_dialogsManager->isOpen(view));
        ASSERT_EQ(view->getLocked(), 1);
        EXPECT_FALSE(visible(*view, "remove_hero_btn"));
        // Its appear effect runs out before its close button takes the click.
        for (int i = 0; i < 30; ++i)
            step();
        click(heromgmttest::kViewCloseX, heromgmttest::kBottomY);
        for (int i = 0; i < 30; ++i)
            step();
        ASSERT_FALSE(g_dialogsManager->isOpen(view));
        closeInviteOf(friends());

        click(itemX(0), kCollectionY);
        frame();
        ASSERT_TRUE(g_dialogsManager->isOpen(view));
        EXPECT_EQ(view->getMode(), cCommanderManagementView::kFromCollection);
        EXPECT_EQ(view->getLocked(), 0);
        EXPECT_TRUE(visible(*view, "remove_hero_btn")) << "the sale is offered";
        EXPECT_TRUE(view->getCurrenciesBar()->isVisible());
        EXPECT_FALSE(view->getSkillSelector()->isLocked());
    }
}

namespace
{
    using namespace collectionstest;

    TEST_F(CollectionsTest, AUsedBotOutlivesARestartWithTheBotsOfTheBotsFile)
    {
        m_state->getBotsStore().loadBotList();
        ASSERT_TRUE(m_state->getBotsStore().useBot("bot_2"));
        m_state->save();
        gamestatetest::endGameState(m_state);
        startState();
        cBotsStore& bots = m_state->getBotsStore();
        ASSERT_EQ(bots.getBots().size(), 3u);
        ASSERT_EQ(bots.getUsedBots().size(), 1u);
        EXPECT_EQ(bots.getUsedBots()[0].m_fuid, "bot_2");
        EXPECT_EQ(bots.getUnusedBots().size(), 2u);
        // Its commander came back with the profile too.
        EXPECT_EQ(m_state->getCommandersStore().getCommanderCount(), 1u);
    }
}
