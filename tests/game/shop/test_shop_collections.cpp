// The shop's collections column on the default content: drags between the deck, the hero
// collection and the friends' commanders pushed through SDL, the deck's flags and buy buttons,
// the commanders list and its store signals, the page's lock, move button and hints, and the
// arrangement after a restart.
#include "collectionstestkit.h"

#include "../common/recordingreports.h"
#include "common/herotowerproperties.h"
#include "gui/guibutton.h"
#include "gui/guitext.h"
#include "shop/collection/floated_slot.h"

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

        // The friends list's slot selected the way a press would (its slots draw and take
        // nothing of their own), as the only selection of the page.
        void dragCommander(int index, int toX, int toY)
        {
            deck().setSelection(-1);
            collection().setSelection(-1);
            friends().setSelection(index);
            drag(itemX(index), kFriendsY, toX, toY);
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
