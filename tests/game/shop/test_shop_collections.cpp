// The shop's collections column on the default content: drags between the deck, the hero
// collection and the friends' commanders pushed through SDL, the deck's flags and buy buttons,
// the commanders list and its store signals, the page's lock, move button and hints, and the
// arrangement after a restart.
#include "collectionstestkit.h"
#include "collection/management/heromgmttestkit.h"

#include "../common/recordingreports.h"
#include "common/commandersroster.h"
#include "common/friendstores.h"
#include "common/herotowerproperties.h"
#include "common/tutorial.h"
#include "common/tutorialmanager.h"
#include "common/xmldocuments.h"
#include "common/xmlrelease.h"
#include "game/towersbar/heroslots.h"
#include "gui/guibutton.h"
#include "gui/guitext.h"
#include "shop/collection/commandermanagementview.h"
#include "shop/confirmationremovingmissionsave.h"
#include "controls/notification.h"
#include "controls/towerheroslotbase.h"
#include "shop/collection/floated_slot.h"
#include "ui/guislider.h"

#include <climits>

namespace
{
    using namespace collectionstest;

    TEST_F(CollectionsTest, TheTabShowsTheThreeListsAndAFreshProfileGetsTheDecksZeroFlags)
    {
        openCollections();
        ASSERT_NE(page(), nullptr);
        EXPECT_TRUE(page()->isActive());
        // One free deck slot and two for sale (the battle's towers bar has the same counts).
        EXPECT_EQ(deck().getCount(), 1);
        EXPECT_EQ(deck().getList()->getItemCount(), 3u);
        EXPECT_STREQ(m_state->getString(getProfileKeyName(kKeyHeroTowersAdditional), ""), "0 0 ");
        EXPECT_EQ(collection().getList()->getItemCount(), 0u);
        ASSERT_NE(collection().getCaption(), nullptr);
        EXPECT_EQ(collection().getCaption()->getText(), L"Hero collection: 0 places");
        // No commander: only the invite slot.
        EXPECT_EQ(friends().getList()->getItemCount(), 1u);
    }

    // The profile's count of collection places, damaged: held to the records a collection can
    // have, never below none.
    TEST_F(CollectionsTest, TheCollectionsPlacesAreHeldToTheRecordsItCanHave)
    {
        for (const auto& [stored, shown] : {std::pair{INT_MAX, L"Hero collection: 1024 places"}, std::pair{-5, L"Hero collection: 0 places"}})
        {
            SCOPED_TRACE(stored);
            m_state->setInt("hero_towers_in_collection_additional", stored);
            openCollections();
            ASSERT_NE(collection().getCaption(), nullptr);
            EXPECT_EQ(collection().getCaption()->getText(), shown);
            EXPECT_EQ(collection().getList()->getItemCount(), 0u) << "no record to show";
            unloadMode(kModeShop);
            appMode = kModeNone;
        }
    }
}

namespace
{
    // Two heroes in the collection (the second with a commander), two free commanders and the
    // deck's first slot holding a hero with a commander.
    class CollectionDragsTest : public CollectionsTest
    {
    protected:
        void SetUp() override
        {
            CollectionsTest::SetUp();
            giveCollection({hero(0), hero(1, "friend_c")});
            m_state->setSlotHeroTower(1, hero(2, "friend_d"));
            giveCommander("friend_a");
            giveCommander("friend_b");
            openCollections();
        }
    };

    TEST_F(CollectionDragsTest, DropsOnTheDeckSwapRefuseOrHandCommandersOver)
    {
        // A collection hero on the occupied deck slot: the two heroes swap, the count stays.
        drag(itemX(0), kCollectionY, itemX(0), kDeckY);
        EXPECT_EQ(deckKind(1), 0);
        EXPECT_EQ(collectionKind(0), 2);
        EXPECT_EQ(collectionKind(1), 1);
        EXPECT_EQ(m_state->getCollectionHeroTowersCount(), 2);
        EXPECT_EQ(collection().getCount(), 2);
        EXPECT_EQ(page()->getDeckManager()->isCollectionDragging(), false);

        // A drop on a buy button or outside every list changes nothing.
        for (const auto& to : {std::pair<int, int>{itemX(1), kDeckY}, std::pair<int, int>{900, 600}})
        {
            drag(itemX(0), kDeckY, to.first, to.second);
            EXPECT_EQ(deckKind(1), 0) << to.first;
            EXPECT_EQ(m_state->getCollectionHeroTowersCount(), 2) << to.first;
        }

        // A commander on the deck hero: it rides the hero, the hero's own (none) leaves the list
        // one shorter.
        dragCommander(0, itemX(0), kDeckY);
        EXPECT_EQ(deckCommander(1), "friend_a");
        EXPECT_EQ(m_state->getCommandersStore().getCommanderCount(), 1u);
        EXPECT_EQ(storeOwner(0), "friend_b");
        EXPECT_EQ(friends().getCount(), 1);
        EXPECT_EQ(m_state->getInt(getProfileKeyName(kKeyCommandersAdditional), 0), 1);

        // The next commander on the same hero swaps in place with the one it rides.
        dragCommander(0, itemX(0), kDeckY);
        EXPECT_EQ(deckCommander(1), "friend_b");
        EXPECT_EQ(storeOwner(0), "friend_a");
        EXPECT_EQ(friends().getCount(), 1);
    }

    TEST_F(CollectionDragsTest, ACommanderNeedsAHeroAndAHeroWithoutOneStaysOffTheFriendsList)
    {
        // The deck hero back into the collection: an item more, the caption counts it, the slot
        // is empty.
        drag(itemX(0), kDeckY, itemX(1), kCollectionY);
        EXPECT_EQ(deckKind(1), -1);
        EXPECT_EQ(m_state->getCollectionHeroTowersCount(), 3);
        EXPECT_EQ(collection().getCaption()->getText(), L"Hero collection: 3 places");

        // A commander on the empty deck slot is refused.
        dragCommander(0, itemX(0), kDeckY);
        EXPECT_EQ(deckKind(1), -1);
        EXPECT_EQ(m_state->getCommandersStore().getCommanderCount(), 2u);

        // A hero without a commander dropped on the friends list: refused, nothing moves.
        drag(itemX(0), kCollectionY, itemX(0), kFriendsY);
        EXPECT_EQ(m_state->getCollectionHeroTowersCount(), 3);
        EXPECT_EQ(m_state->getCommandersStore().getCommanderCount(), 2u);

        // A hero with one hands it over and goes back without it.
        const int withCommander = [&] {
            for (int i = 0; i < 3; ++i)
                if (m_state->getCollectionHeroTower(i)->m_commander.m_kind != 0)
                    return i;
            return -1;
        }();
        ASSERT_NE(withCommander, -1);
        drag(itemX(withCommander), kCollectionY, itemX(0), kFriendsY);
        EXPECT_EQ(m_state->getCollectionHeroTower(withCommander)->m_commander.m_kind, 0);
        EXPECT_EQ(m_state->getCommandersStore().getCommanderCount(), 3u);
        EXPECT_EQ(m_state->getInt(getProfileKeyName(kKeyCommandersAdditional), 0), 3);
    }
}

namespace
{
    TEST_F(CollectionsTest, TheDeckCountsItsBoughtFlagsAndFindsTheSlotsStillForSale)
    {
        m_state->setString(getProfileKeyName(kKeyHeroTowersAdditional), "1 0 0 ");
        openCollections();
        EXPECT_EQ(deck().additionalCount(), 1);
        EXPECT_EQ(deck().getCount(), 2);
        struct sCase
        {
            int ordinal;
            int flag;
        };
        // Beyond the zeros: the number of zeros.
        for (const sCase& c : {sCase{0, 1}, sCase{1, 2}, sCase{2, 2}})
            EXPECT_EQ(cHeroDeck::findNotBoughtFlag(c.ordinal), c.flag) << c.ordinal;
        // Two usable slots, then one button for the slot left (the flags keep their length).
        EXPECT_EQ(deck().getList()->getItemCount(), 3u);
        EXPECT_STREQ(m_state->getString(getProfileKeyName(kKeyHeroTowersAdditional), ""), "1 0 0 ");
    }

    TEST_F(CollectionsTest, TheCommandersListFollowsTheStoreAndItsSignals)
    {
        for (const char* owner : {"friend_a", "friend_b", "friend_c"})
            giveCommander(owner);
        openCollections();
        // Three commander slots and the invite slot with id 4.
        ASSERT_EQ(friends().getList()->getItemCount(), 4u);
        EXPECT_EQ(friends().getList()->getItem(3)->getId(), 4);
        auto commanderOf = [&](int i) {
            auto* slot = dynamic_cast<cTowerHeroSlotBase*>(friends().getList()->getItem(i));
            return slot && slot->getTower() ? slot->getTower()->m_commander.m_owner.m_fuid : std::string("?");
        };
        EXPECT_EQ(commanderOf(2), "friend_c");

        // The count follows the store only when it grows; unchanged counts rebuild but report
        // nothing.
        progresstest::cScopedReports reports;
        for (int i = 0; i < 2; ++i)
            m_state->getCommandersStore().getCommanderAddedSignal().emit();
        EXPECT_EQ(friends().getCount(), 3);
        EXPECT_EQ(friends().getList()->getItemCount(), 4u);
        EXPECT_TRUE(reports.events().empty());

        // Places beyond the store's entries show empty commanders.
        friends().setCount(5);
        friends().rebuild();
        EXPECT_EQ(friends().getList()->getItemCount(), 6u);
        EXPECT_EQ(commanderOf(4), "");
        m_state->getCommandersStore().getCommanderRemovedSignal().emit();
        EXPECT_EQ(friends().getCount(), 4);
        ASSERT_EQ(reports.events().size(), 1u);
        EXPECT_EQ(reports.events()[0].name, "commanders_total");
        EXPECT_EQ(reports.events()[0].params, (std::vector<std::string>{"total", "4", "bots", "0"}));
    }

    // The social network's list brings thousands of friends, each a commander, in one frame:
    // the open list makes its slots once, at its next update. Making them again for each
    // commander keeps this case busy for more than a quarter of an hour.
    TEST_F(CollectionsTest, EightThousandFriendsJoiningAtOnceGetTheirSlotsInOneRebuild)
    {
        constexpr int kFriends = 8000;
        openCollections();
        progresstest::cScopedReports reports;
        std::vector<cFriendInfo> joining(kFriends);
        for (int i = 0; i < kFriends; ++i)
            joining[static_cast<size_t>(i)].m_fuid = "1_" + std::to_string(i);
        m_state->getFriendsInGameStore().setFriends(joining);
        EXPECT_EQ(friends().getCount(), kFriends);
        EXPECT_EQ(reports.events().size(), static_cast<size_t>(kFriends)) << "each new count reported";
        step();
        ASSERT_EQ(friends().getList()->getItemCount(), static_cast<size_t>(kFriends + 1));
        auto* slot = dynamic_cast<cTowerHeroSlotBase*>(friends().getList()->getItem(4321));
        ASSERT_TRUE(slot && slot->getTower());
        EXPECT_EQ(slot->getTower()->m_commander.m_owner.m_fuid, "1_4321");
        EXPECT_EQ(friends().getList()->getItem(kFriends)->getId(), kFriends + 1) << "the invite slot last";
    }

    // A friend who leaves while the page is open takes its commander off the deck's and the
    // collection's heroes: both lists are made again at once from the game state. A page that
    // is gone is told no more.
    TEST_F(CollectionsTest, AFriendLeavingWhileThePageIsOpenRebuildsTheDeckAndTheCollection)
    {
        m_state->setSlotHeroTower(1, hero(2, "friend_a"));
        giveCollection({hero(0, "friend_b")});
        cFriendsInGameStore& friendsInGame = m_state->getFriendsInGameStore();
        cFriendInfo leaving[2];
        leaving[0].m_fuid = "friend_a";
        leaving[1].m_fuid = "friend_b";
        for (const cFriendInfo& info : leaving)
            friendsInGame.addFriend(info);
        openCollections();
        // A mark that a new list item would not carry.
        deck().getList()->getItem(0)->setVisible(false);
        collection().getList()->getItem(0)->setVisible(false);

        EXPECT_TRUE(friendsInGame.removeFriend(leaving[0]));
        EXPECT_EQ(deckCommander(1), "");
        EXPECT_TRUE(deck().getList()->getItem(0)->isVisible()) << "the deck is made again";
        collection().getList()->getItem(0)->setVisible(false);
        EXPECT_TRUE(friendsInGame.removeFriend(leaving[1]));
        EXPECT_EQ(m_state->getCollectionHeroTower(0)->m_commander.m_owner.m_fuid, "");
        EXPECT_TRUE(collection().getList()->getItem(0)->isVisible()) << "the collection is made again";

        unloadMode(kModeShop);
        appMode = kModeNone;
        ASSERT_EQ(page(), nullptr);
        m_state->setSlotHeroTower(1, hero(2, "friend_a"));
        friendsInGame.addFriend(leaving[0]);
        EXPECT_TRUE(friendsInGame.removeFriend(leaving[0]));
    }

    TEST_F(CollectionsTest, TheStartersCommanderOnAHeroRaisesHonorableDefender)
    {
        cNotification notification;
        setNotificationObjects(&notification, &notification);
        m_state->setSlotHeroTower(1, hero(0, "fake"));
        giveCommander("friend_a");
        openCollections();
        EXPECT_TRUE(notification.isIdle());
        dragCommander(0, itemX(0), kDeckY);
        EXPECT_EQ(deckCommander(1), "friend_a");
        EXPECT_EQ(storeOwner(0), "fake");
        EXPECT_FALSE(notification.isIdle());
        setNotificationObjects(nullptr, nullptr);
    }
}

namespace
{
    // The question's buttons (480 x 288 in the middle of the screen).
    constexpr int kQuestionAcceptX = 240 + 40 + 90, kQuestionCloseX = 240 + 260 + 90, kQuestionY = 176 + 212 + 28;

    TEST_F(CollectionsTest, AMissionSaveLocksThePageUntilThePlayerDeletesIt)
    {
        giveCollection({hero(0)});
        writeSave(0, 2);
        openCollections();
        ASSERT_EQ(m_state->getInt(getProfileKeyName(kKeyPageCollectionsLockedState), 0), 4);
        cConfirmationRemovingMissionSave* question = page()->getConfirmation();
        ASSERT_NE(question, nullptr);
        EXPECT_TRUE(g_dialogsManager->isOpen(question));
        EXPECT_NE(dynamic_cast<guiText*>(question->getChild("caption"))->getText().find(L"Mission 3 "), std::wstring::npos);

        // Closing keeps the lock and the save; while locked nothing moves.
        for (int i = 0; i < 30; ++i)
            step();
        click(kQuestionCloseX, kQuestionY);
        for (int i = 0; i < 30; ++i)
            step();
        EXPECT_FALSE(g_dialogsManager->isOpen(question));
        EXPECT_EQ(m_state->getInt(getProfileKeyName(kKeyPageCollectionsLockedState), 0), 4);
        EXPECT_TRUE(hasMissionSave());
        drag(itemX(0), kCollectionY, itemX(0), kDeckY);
        collection().setSelection(0);
        click(kMoveX, kMoveY);
        EXPECT_EQ(deckKind(1), -1);
        EXPECT_EQ(collectionKind(0), 0);

        // Shown again: a new question; accepting unlocks and deletes the save.
        m_shop->getTabControl()->selectPage("supplies");
        m_shop->getTabControl()->selectPage("collections");
        question = page()->getConfirmation();
        for (int i = 0; i < 30; ++i)
            step();
        click(kQuestionAcceptX, kQuestionY);
        for (int i = 0; i < 30; ++i)
            step();
        EXPECT_FALSE(g_dialogsManager->isOpen(question));
        EXPECT_EQ(m_state->getInt(getProfileKeyName(kKeyPageCollectionsLockedState), -1), 0);
        EXPECT_FALSE(hasMissionSave());
    }

    TEST_F(CollectionsTest, MoveTakesTheSelectedHeroToTheOtherListWhileThereIsRoom)
    {
        giveCollection({hero(0), hero(1)});
        m_state->setSlotHeroTower(1, hero(2));
        openCollections();
        auto* move = dynamic_cast<guiButton*>(page()->getChild("move"));
        ASSERT_NE(move, nullptr);

        // Nothing selected: nothing moves.
        click(kMoveX, kMoveY);
        EXPECT_EQ(deckKind(1), 2);
        EXPECT_EQ(m_state->getCollectionHeroTowersCount(), 2);

        // A collection hero while the deck is full: "move" shows the way to the deck, disabled.
        click(itemX(1), kCollectionY);
        frame();
        EXPECT_EQ(collection().getSelection(), 1);
        closeInviteOf(collection());
        EXPECT_EQ(move->getState(), 1);
        EXPECT_FALSE(move->isEnabled());

        // Selecting the deck hero drops the collection's selection; it moves before the
        // collection's last hero.
        click(itemX(0), kDeckY);
        frame();
        EXPECT_EQ(deck().getSelection(), 0);
        closeInviteOf(deck());
        EXPECT_EQ(collection().getSelection(), -1);
        EXPECT_EQ(move->getState(), 0);
        EXPECT_TRUE(move->isEnabled());
        click(kMoveX, kMoveY);
        frame();
        EXPECT_EQ(deckKind(1), -1);
        ASSERT_EQ(m_state->getCollectionHeroTowersCount(), 3);
        EXPECT_EQ(collectionKind(1), 2);
        EXPECT_EQ(collectionKind(2), 1);

        // Now the deck has room: a collection hero moves into its free slot.
        click(itemX(2), kCollectionY);
        frame();
        closeInviteOf(collection());
        EXPECT_TRUE(move->isEnabled());
        click(kMoveX, kMoveY);
        frame();
        EXPECT_EQ(deckKind(1), 1);
        EXPECT_EQ(m_state->getCollectionHeroTowersCount(), 2);
    }

    // Ten heroes overflow the collection's row (7.6 slots show). The player scrolls it by one slot;
    // a deck hero carried over it marks the slot a drop would take, and neither the rows nor the
    // knob move while it is held there or after the carry is given up away from the lists.
    TEST_F(CollectionsTest, ACarriedHeroMovesNoRowThePlayerDidNotScroll)
    {
        giveCollection({hero(0), hero(1), hero(2), hero(3), hero(0), hero(1), hero(2), hero(3), hero(0), hero(1)});
        m_state->setSlotHeroTower(1, hero(2));
        openCollections();
        guiList* row = collection().getList();
        guiSlider* knob = row->getSlider();
        ASSERT_GT(knob->getMax(), 2.0f);
        knob->setValue(1.0f);
        frame();
        ASSERT_EQ(row->getScroll(), 1.0f);

        press(itemX(0), kDeckY);
        frame();
        move(itemX(0), kDeckY - 25);
        frame();
        move(itemX(3), kCollectionY);
        frame();
        frame();
        ASSERT_TRUE(page()->getDeckManager()->isDeckDragging());
        EXPECT_NE(collection().getSelection(), -1) << "the slot under the carried hero is marked";
        EXPECT_EQ(knob->getValue(), 1.0f) << "the knob shows the rows";
        EXPECT_EQ(row->getScroll(), 1.0f);

        move(900, 600);
        frame();
        release(900, 600);
        for (int i = 0; i < 30; ++i)
            step();
        EXPECT_FALSE(page()->getDeckManager()->isDeckDragging());
        EXPECT_EQ(deckKind(1), 2) << "nothing was dropped";
        EXPECT_EQ(knob->getValue(), 1.0f);
        EXPECT_EQ(row->getScroll(), 1.0f);
    }

    TEST_F(CollectionsTest, ACommanderGivenToTheSelectedDeckHeroRebuildsAllThreeListsOfThePage)
    {
        giveCollection({hero(0)});
        m_state->setSlotHeroTower(1, hero(2));
        giveCommander("friend_a");
        openCollections();
        click(itemX(0), kDeckY);
        frame();
        ASSERT_EQ(deck().getSelection(), 0);
        closeInviteOf(deck());
        cTowersListControl* lists[] = {&deck(), &collection(), &friends()};
        for (cTowersListControl* list : lists)
            list->setNeedsRebuild(false);

        // As the invite view does after a bot is bought for that hero.
        deck().onCommanderAdded();
        EXPECT_EQ(deckCommander(1), "friend_a");
        EXPECT_EQ(m_state->getCommandersStore().getCommanderCount(), 0u);
        for (cTowersListControl* list : lists)
            EXPECT_TRUE(list->needsRebuild());
    }

    TEST_F(CollectionsTest, HintTwelveWaitsForTheFirstHeroOrCommanderAndSeventeenForANewSkill)
    {
        openCollections();
        cTutorialManager* tutorials = getTutorialManager();
        ASSERT_NE(tutorials, nullptr);
        cTutorial* hint = tutorials->getTutorial(12);
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->getStep(), 1);
        EXPECT_TRUE(m_toolTip->isQueued(9) || m_toolTip->isTipShown(9));

        // A commander with a new skill: hint 12 is done, and hint 17 comes once hint 16 is.
        cCommander commander;
        commander.m_kind = 1;
        commander.m_owner.m_fuid = "friend_a";
        const bool newSkill = true;
        commander.setHasNewSkill(&newSkill);
        const unsigned at = 0;
        m_state->getCommandersStore().insertCommander(&at, commander);
        frame();
        EXPECT_TRUE(tutorials->isDone(12));
        EXPECT_EQ(tutorials->getTutorial(17), nullptr);
        tutorials->setDone(16, true);
        frame();
        ASSERT_NE(tutorials->getTutorial(17), nullptr);
        EXPECT_EQ(tutorials->getTutorial(17)->getStep(), 1);
    }

    TEST_F(CollectionsTest, TheArrangementOutlivesARestart)
    {
        giveCollection({hero(0), hero(1), hero(3)});
        giveCommander("friend_a");
        openCollections();
        drag(itemX(1), kCollectionY, itemX(0), kDeckY);
        dragCommander(0, itemX(0), kDeckY);
        m_state->save();
        unloadMode(kModeShop);
        appMode = kModeNone;
        gamestatetest::endGameState(m_state);
        startState();
        sCommandersRoster().rebuild();

        EXPECT_EQ(deckKind(1), 1);
        EXPECT_EQ(deckCommander(1), "friend_a");
        ASSERT_EQ(m_state->getCollectionHeroTowersCount(), 2);
        EXPECT_EQ(collectionKind(0), 0);
        EXPECT_EQ(collectionKind(1), 3);
        EXPECT_EQ(m_state->getCommandersStore().getCommanderCount(), 0u);
        EXPECT_EQ(m_state->getInt("hero_towers_in_collection_additional", 0), 2);
    }
}

namespace
{
    // The deck's buy button for the slot after the free one.
    constexpr int kCollectionBuyX = itemX(1);

    TEST_F(CollectionsTest, TwoCollectedHeroesGoIntoTheDeckByDragAndByMoveAfterASlotIsBought)
    {
        giveCollection({hero(0), hero(1)});
        m_state->setStars(40);
        openCollections();

        // The first hero dragged into the free slot.
        drag(itemX(0), kCollectionY, itemX(0), kDeckY);
        EXPECT_EQ(deckKind(1), 0);
        ASSERT_EQ(m_state->getCollectionHeroTowersCount(), 1);

        // The second slot bought for stars, then the other hero moved into it.
        click(kCollectionBuyX, kDeckY);
        frame();
        EXPECT_EQ(m_state->getStars(), 10);
        EXPECT_STREQ(m_state->getString(getProfileKeyName(kKeyHeroTowersAdditional), ""), "1 0 ");
        EXPECT_EQ(deck().getCount(), 2);
        click(itemX(0), kCollectionY);
        frame();
        ASSERT_EQ(collection().getSelection(), 0);
        closeInviteOf(collection());
        click(kMoveX, kMoveY);
        frame();
        EXPECT_EQ(deckKind(2), 1);
        EXPECT_EQ(m_state->getCollectionHeroTowersCount(), 0);

        // What the next battle's hero slots read after a restart: both heroes in two usable
        // slots.
        m_shop->close();
        unloadMode(kModeShop);
        appMode = kModeNone;
        gamestatetest::endGameState(m_state);
        startState();
        Engine::iXML* bar = openDataXml("game/towers_bar_v1.xml");
        ASSERT_NE(bar, nullptr);
        {
            cHeroSlots slots(bar);
            EXPECT_EQ(slots.getCount(), 2);
            EXPECT_EQ(slots.countFilled(), 2);
        }
        releaseXml(bar);
        EXPECT_EQ(deckKind(1), 0);
        EXPECT_EQ(deckKind(2), 1);
    }
}

namespace
{
    TEST_F(CollectionDragsTest, ATapOnAHeroWithACommanderOpensItsManagementView)
    {
        cCommanderManagementView* view = page()->getManagementView();
        ASSERT_NE(view, nullptr);
        click(itemX(1), kCollectionY);
        frame();
        EXPECT_TRUE(g_dialogsManager->isOpen(view));
        EXPECT_EQ(view->getMode(), cCommanderManagementView::kFromCollection);
        EXPECT_EQ(view->getIndex(), 1);
    }

    // The page under the management view is drawn but not updated while the view is open: a
    // sale from it leaves the page showing the heroes left, each in its place, and the freed
    // commander at the end of the friends list.
    TEST_F(CollectionsTest, SellingAHeroLeavesThePageUnderTheViewShowingTheHeroesLeftInTheirPlaces)
    {
        giveCollection({hero(0, "friend_a"), hero(1, "friend_b"), hero(3, "friend_c")});
        openCollections();
        cCommanderManagementView* view = page()->getManagementView();
        ASSERT_NE(view, nullptr);
        click(itemX(1), kCollectionY);
        frame();
        ASSERT_TRUE(g_dialogsManager->isOpen(view));
        // The view's and then the question's appear effects run out before they take clicks.
        for (int i = 0; i < 30; ++i)
            step();
        click(heromgmttest::kSellX, heromgmttest::kBottomY);
        ASSERT_NE(view->getSaleConfirmation(), nullptr);
        for (int i = 0; i < 30; ++i)
            step();
        click(heromgmttest::kConfirmX, heromgmttest::kConfirmY);
        frame();

        ASSERT_EQ(m_state->getCollectionHeroTowersCount(), 2);
        ASSERT_TRUE(g_dialogsManager->isOpen(view)) << "the view shows the freed commander";
        ASSERT_EQ(collection().getList()->getItemCount(), 2u);
        for (int i = 0; i < 2; ++i)
        {
            auto* slot = dynamic_cast<cTowerHeroSlotBase*>(collection().getList()->getItem(i));
            ASSERT_TRUE(slot && slot->getTower()) << i;
            EXPECT_EQ(slot->getTower()->m_kind, collectionKind(i)) << i;
            EXPECT_EQ(slot->getTower()->m_commander.m_owner.m_fuid, m_state->getCollectionHeroTower(i)->m_commander.m_owner.m_fuid) << i;
        }
        EXPECT_EQ(collection().getCaption()->getText(), L"Hero collection: 2 places");
        ASSERT_EQ(friends().getList()->getItemCount(), 2u) << "the freed commander and the invite slot";
        auto* freed = dynamic_cast<cTowerHeroSlotBase*>(friends().getList()->getItem(0));
        ASSERT_TRUE(freed && freed->getTower());
        EXPECT_EQ(freed->getTower()->m_commander.m_owner.m_fuid, "friend_b");
    }
}

namespace
{
    // A damaged layout naming the collections column twice.
    class TwoCollectionsColumnsTest : public CollectionsTest
    {
    protected:
        void writeContent() override
        {
            std::string layout = qmtest::readFile(dataFolder() + "shop/shop_extended_view.xml");
            const size_t from = layout.find("<shop_column type=\"collections\"");
            const size_t to = layout.find("</shop_column>", from) + std::string("</shop_column>").size();
            ASSERT_NE(from, std::string::npos);
            layout.insert(to, layout.substr(from, to - from));
            writeData("shop/shop_extended_view.xml", layout);
        }
    };

    TEST_F(TwoCollectionsColumnsTest, TheSecondCollectionsColumnMakesNoTab)
    {
        openCollections();
        EXPECT_EQ(m_shop->getTabControl()->getPages().size(), 4u) << "towers, supplies, base upgrades and one collections page";
        ASSERT_NE(page(), nullptr);
        EXPECT_TRUE(page()->isActive());
    }
}
