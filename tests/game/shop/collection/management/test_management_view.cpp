// The management view over the real game state: what it shows by where the hero comes from, the
// write-back on close for every place, and the sale with its confirmation.
#include "heromgmttestkit.h"

#include "common/backrequest.h"
#include "common/herotowerproperties.h"
#include "game/animatedtext.h"
#include "shop/collection/currenciesinfobar.h"

#include <climits>

namespace
{
    using namespace heromgmttest;

    // The suite adds nothing to its fixture beyond its own name. A case fills the state's three
    // places (collection, slots, commanders store), opens the view on one of them and acts by
    // clicks at fixed layout positions or by the back key, with frames run in between. Each open()
    // replaces the view before, so a reference from an earlier open() must not be used after the
    // next one.
    class ManagementViewTest : public HeroMgmtTest
    {
    };

    TEST_F(ManagementViewTest, ThePlaceAndTheLockDecideTheSaleButtonTheBarAndTheSkills)
    {
        struct sCase
        {
            // Kind -1 means a commander without a tower, the form heroes have in the commanders
            // store.
            int kind;
            int mode;
            int locked;
            bool sale;
        };
        // The third case hides the sale button through its lock, not its place: mode 1 unlocked
        // does sell, as the deck sale below shows.
        for (const sCase& c : {sCase{0, 0, 0, true}, sCase{-1, 2, 0, false}, sCase{1, 1, 1, false}})
        {
            SCOPED_TRACE(c.mode);
            cCommanderManagementView& view = open(tower(c.kind, commander("a", 1)), c.mode, 0, c.locked);
            EXPECT_EQ(visible(view, "remove_hero_btn"), c.sale);
            EXPECT_EQ(view.getCurrenciesBar()->isVisible(), c.locked == 0);
            EXPECT_EQ(selector().isLocked(), c.locked != 0);
            EXPECT_EQ(panel().isLocked(), c.locked != 0);
            EXPECT_FALSE(visible(view, "cheat_1"));
            // A locked view offers nothing to buy or train.
            EXPECT_EQ(visible(panel(), "buy_btn"), c.locked == 0);
            EXPECT_EQ(visible(panel(), "train_btn"), c.locked == 0);
            view.close();
        }
    }

    TEST_F(ManagementViewTest, ClosingWritesTheChangedHeroBackToItsPlace)
    {
        // Modes 0, 1 and 2 are the collection, the slots and the commanders store. Mode 3 belongs
        // to no place, so closing must write nowhere.
        for (int mode : {0, 1, 2, 3})
        {
            SCOPED_TRACE(mode);
            const cHeroTowerProperties first = tower(mode == 2 ? -1 : 2, commander("first", 1));
            const cHeroTowerProperties other = tower(mode == 2 ? -1 : 2, commander("other", 1));
            // All three places hold the same pair in every pass, so a write to the wrong place
            // shows up as a changed level there.
            m_state->insertCollectionHeroTower(0, first);
            m_state->insertCollectionHeroTower(1, other);
            m_state->setSlotHeroTower(1, first);
            // Slots are numbered from 1 while the view counts from 0, so the view's index 1 is
            // slot 2.
            m_state->setSlotHeroTower(2, other);
            // The store takes an index by address, so the indices need to be named variables.
            const unsigned zero = 0, one = 1;
            store().insertCommander(&zero, first.m_commander);
            store().insertCommander(&one, other.m_commander);

            cCommanderManagementView& view = open(other, mode, 1);
            // The change is made on a copy and handed back through setHero. The places still have
            // skill 0 at level 0, the level commander() gives by default.
            cHeroTowerProperties changed = view.getHero();
            const unsigned skill = 0, level = 2;
            changed.m_commander.setSkillLevel(&skill, &level);
            const bool flag = false;
            const int index = 1;
            view.setHero(changed, &mode, &index, &flag);
            click(kViewCloseX, kBottomY);

            // A place that was not written still reads 0, so level 2 may appear only in the place
            // that the mode names.
            const int want = mode == 3 ? 0 : 2;
            EXPECT_EQ(m_state->getCollectionHeroTower(1)->m_commander.getSkillLevel(&skill), mode == 0 ? want : 0);
            EXPECT_EQ(m_state->getSlotHeroTower(2).m_commander.getSkillLevel(&skill), mode == 1 ? want : 0);
            EXPECT_EQ(storeEntry(1)->getSkillLevel(&skill), mode == 2 ? want : 0);
            // The neighbours stay as they were.
            EXPECT_EQ(m_state->getCollectionHeroTower(0)->m_commander.m_owner.m_fuid, "first");
            EXPECT_EQ(storeEntry(0)->m_owner.m_fuid, "first");
            EXPECT_EQ(store().getCommanderCount(), 2u);
            EXPECT_EQ(m_state->getCollectionHeroTowersCount(), 2);

            // The places are emptied for the next pass, which expects exactly two entries again.
            // The higher index goes first, so the other entry's index stays valid. The slots need
            // no clearing, as the next pass overwrites both.
            m_state->removeCollectionHeroTower(1);
            m_state->removeCollectionHeroTower(0);
            store().removeCommander(&one);
            store().removeCommander(&zero);
        }
    }

    TEST_F(ManagementViewTest, TheBackKeyClosesLikeTheCloseButton)
    {
        const unsigned zero = 0, skill = 0, level = 1;
        cCommander boss = commander("a", 1);
        store().insertCommander(&zero, boss);
        cCommanderManagementView& view = open(tower(-1, boss), 2, 0);
        cHeroTowerProperties changed = view.getHero();
        changed.m_commander.setSkillLevel(&skill, &level);
        const int mode = 2, index = 0;
        const bool flag = false;
        view.setHero(changed, &mode, &index, &flag);
        // The key is only a global flag. The frames that follow must both close the view and reset
        // the flag, or the same press would still be there for the next reader.
        backPressed = true;
        frames(30);
        EXPECT_FALSE(backPressed);
        EXPECT_FALSE(view.isVisible());
        EXPECT_EQ(storeEntry(0)->getSkillLevel(&skill), 1);
    }

    TEST_F(ManagementViewTest, TheSalePriceFollowsTheUpgradeTotal)
    {
        // The rank picks from the test table's costs 50, 100 and 200: rank 2 takes the third, 200.
        // Rank 7 lies beyond the table and gives 0.
        for (auto [rank, price] : {std::pair{0, 50}, std::pair{2, 200}, std::pair{7, 0}})
        {
            SCOPED_TRACE(rank);
            cCommanderManagementView& view = open(tower(0, commander("a", 1), rank), 0, 0);
            EXPECT_EQ(view.getSalePrice(), price);
        }
        // Rank 2 would bring 200, but a hero without a commander is worth nothing.
        EXPECT_EQ(open(tower(0, cCommander(), 2), 0, 0).getSalePrice(), 0);
    }

    TEST_F(ManagementViewTest, SellingADeckHeroFreesItsCommanderAndPaysOnce)
    {
        const unsigned zero = 0;
        // A commander already at index 0 makes the freed one land at index 1, so the view's new
        // index can be told from its old 0.
        store().insertCommander(&zero, commander("kept", 1));
        m_state->setSlotHeroTower(1, tower(1, commander("sold", 1), 2));
        m_state->setStars(5);
        cCommanderManagementView& view = open(m_state->getSlotHeroTower(1), 1, 0);

        // The first click only opens the confirmation; nothing is sold until the second click
        // confirms it.
        click(kSellX, kBottomY);
        ASSERT_NE(view.getSaleConfirmation(), nullptr);
        EXPECT_NE(textOf(*view.getSaleConfirmation(), "caption").find(L"200"), std::wstring::npos);
        click(kConfirmX, kConfirmY);

        EXPECT_EQ(m_state->getSlotHeroTower(1).m_kind, -1);
        ASSERT_EQ(store().getCommanderCount(), 2u);
        EXPECT_EQ(storeEntry(1)->m_owner.m_fuid, "sold");
        EXPECT_EQ(additional(), 1);
        // The 5 stars held plus the rank 2 price of 200.
        EXPECT_EQ(m_state->getStars(), 205);
        EXPECT_EQ(countEvents("receive_stars"), 1u);
        // The view now shows the freed commander alone, in its new place.
        EXPECT_EQ(view.getHero().m_kind, -1);
        EXPECT_EQ(view.getMode(), 2);
        EXPECT_EQ(view.getIndex(), 1);
        // With the button gone, the freed commander cannot be sold a second time.
        EXPECT_FALSE(visible(view, "remove_hero_btn"));

        // What was saved is what a new run reads.
        gamestatetest::endGameState(m_state);
        // The new state is read from the saved profile, so these values cannot come from the old
        // state's memory.
        startState();
        EXPECT_EQ(m_state->getStars(), 205);
        EXPECT_EQ(m_state->getSlotHeroTower(1).m_kind, -1);
        EXPECT_EQ(m_state->getCommandersStore().getCommanderCount(), 2u);
    }

    // The price is added in 64 bits: a balance near the int's end stops there and never wraps.
    TEST_F(ManagementViewTest, ASaleNearTheLargestBalanceStopsThere)
    {
        m_state->setSlotHeroTower(1, tower(1, commander("sold", 1), 2));
        // Only 10 of the 200 stars fit; the plain sum would pass INT_MAX by 190.
        m_state->setStars(INT_MAX - 10);
        cCommanderManagementView& view = open(m_state->getSlotHeroTower(1), 1, 0);
        click(kSellX, kBottomY);
        ASSERT_NE(view.getSaleConfirmation(), nullptr);
        click(kConfirmX, kConfirmY);
        EXPECT_EQ(m_state->getSlotHeroTower(1).m_kind, -1);
        EXPECT_EQ(m_state->getStars(), INT_MAX);
    }

    TEST_F(ManagementViewTest, SellingAHeroWithoutCommanderRemovesOnlyTheTower)
    {
        // Rank 1 would cost 100 with a commander. Without one the price is 0, and there is nobody
        // to move to the store.
        m_state->insertCollectionHeroTower(0, tower(3, cCommander(), 1));
        m_state->setStars(5);
        cCommanderManagementView& view = open(*m_state->getCollectionHeroTower(0), 0, 0);
        click(kSellX, kBottomY);
        EXPECT_NE(textOf(*view.getSaleConfirmation(), "caption").find(L"0"), std::wstring::npos);
        click(kConfirmX, kConfirmY);

        EXPECT_EQ(m_state->getCollectionHeroTowersCount(), 0);
        EXPECT_EQ(store().getCommanderCount(), 0u);
        EXPECT_EQ(additional(), 0);
        EXPECT_EQ(m_state->getStars(), 5);
        // No tower and no commander remain, so the view has no place to write to and closes itself
        // within the next frames.
        EXPECT_EQ(view.getMode(), cCommanderManagementView::kNowhere);
        frames(30);
        EXPECT_FALSE(view.isVisible());
    }

    TEST_F(ManagementViewTest, TheCurrenciesBarFollowsTheBalanceAndKeepsTheLastRequest)
    {
        cCommanderManagementView& view = open(tower(0, commander("a", 1)), 0, 0);
        cCurrenciesInfoBar& bar = *view.getCurrenciesBar();
        m_state->setStars(40);
        // One frame is enough for the bar to pick up a balance changed behind its back.
        managerFrame();
        ASSERT_NE(bar.getCounter("info_stars"), nullptr);
        EXPECT_EQ(bar.getCounter("info_stars")->getText(), L"40");

        EXPECT_TRUE(bar.requestBankPage(0.7f, "buy_page", "info_coins"));
        // The later request replaces the earlier one; they do not queue.
        EXPECT_TRUE(bar.requestBankPage(0.7f, "conversion_page", "info_stars"));
        EXPECT_EQ(bar.getBankRequest().m_page, "conversion_page");
        EXPECT_EQ(bar.getBankRequest().m_counter, bar.getCounter("info_stars"));
        // An unknown counter is refused, and the refusal also drops the request that was pending.
        EXPECT_FALSE(bar.requestBankPage(0.7f, "buy_page", "no_counter"));
        EXPECT_FALSE(bar.getBankRequest().isPending());
        // Without a bank there is no count of free offers to show.
        EXPECT_FALSE(visible(bar, "free_action"));
    }
}
