// The towers list control on a deck of the test's own: the drag states a press and a pull or a
// sideways move give, the drop and hover indexes, the selection dropped after a rebuild, and the
// slot listener's invite view and report.
#include "herolisttestkit.h"

#include "shop/collection/floated_slot.h"
#include "shop/collection/inviteview.h"

#include <memory>

namespace
{
    using namespace herolisttest;

    class ListControlTest : public HeroListTest
    {
    protected:
        void SetUp() override
        {
            HeroListTest::SetUp();
            loadDeck({hero(0), hero(1, "friend_1", 2), hero(2), hero(-1), hero(3)});
        }

        void click(int x, int y)
        {
            press(x, y);
            deckFrame();
            release(x, y);
            deckFrame();
        }
    };

    TEST_F(ListControlTest, APullOutOfTheSelectedSlotFloatsItsHeroAndASidewaysMoveScrolls)
    {
        ASSERT_EQ(m_deck.getList()->getItemCount(), 7u) << "five slots and two buy buttons";
        const int x = middleOf(1);
        press(x, 145);
        deckFrame();
        EXPECT_EQ(m_deck.getSelection(), 1) << "the press selects";
        EXPECT_EQ(m_deck.getListState(), guiExtendedList::kUndecided);
        move(x, 125);
        deckFrame();
        EXPECT_EQ(m_deck.getListState(), guiExtendedList::kDraggingItem);
        std::unique_ptr<cFloatedSlot> floated(m_deck.createFloatedSlot(&m_friends));
        ASSERT_NE(floated, nullptr);
        EXPECT_EQ(floated->getTower()->m_kind, 1);
        release(x, 125);
        deckFrame();
        EXPECT_EQ(m_deck.getListState(), guiExtendedList::kUndecided);

        // Sideways from slot 0: the list scrolls, the slot does not look pressed, and the release
        // is no click (no invite view).
        const int x0 = middleOf(0);
        press(x0, 145);
        deckFrame();
        move(x0 - 20, 145);
        deckFrame();
        EXPECT_EQ(m_deck.getListState(), guiExtendedList::kScrolling);
        cListSlot* scrolled = slot(0);
        ASSERT_NE(scrolled->getCurrentButton(), nullptr);
        EXPECT_EQ(scrolled->getCurrentButton()->getCurrentLayer(), scrolled->getCurrentButton()->getNormalLayer());
        release(x0 - 20, 145);
        deckFrame();
        EXPECT_EQ(m_deck.getListState(), guiExtendedList::kUndecided);
        EXPECT_EQ(countEvents("tap_invite"), 0u);
    }

    TEST_F(ListControlTest, APressWithNothingSelectedFloatsNothing)
    {
        EXPECT_EQ(m_deck.createFloatedSlot(&m_friends), nullptr);
        // The empty slot has no button: its press selects nothing, and a pull drags nothing.
        const int x = middleOf(3);
        m_deck.setSelection(-1);
        press(x, 145);
        deckFrame();
        EXPECT_EQ(m_deck.getSelection(), -1);
        move(x, 125);
        deckFrame();
        EXPECT_NE(m_deck.getListState(), guiExtendedList::kDraggingItem);
        EXPECT_EQ(m_deck.createFloatedSlot(&m_friends), nullptr);
        release(x, 125);
        deckFrame();
        // A selection at or past the count (a buy button) floats nothing either.
        m_deck.setSelection(5);
        EXPECT_EQ(m_deck.createFloatedSlot(&m_friends), nullptr);
    }

    struct sDropCase
    {
        const char* name;
        float x, y;
        bool force;
        int count;     // the list's count during the drop
        bool accept;   // what the deck's insertAt answers
        bool result;
        int index;     // the index insertAt got, or -9 when it was not called
    };

    TEST_F(ListControlTest, DropsTakeTheNearestItemOrTheOneAfterIt)
    {
        const sDropCase cases[] = {
            {"outside is refused", 200, 300, false, 5, true, false, -9},
            {"outside but forced", 190, 300, true, 5, true, true, 1},
            {"a refused drop still clears the force", 160, 145, true, 5, false, false, 1},
            {"the left half of item 1", 160, 145, false, 5, true, true, 1},
            {"the right half of item 1 goes after it", 204, 145, false, 5, true, true, 2},
            {"the right half of the item at the count stays", 204, 145, false, 1, true, false, 1},
        };
        for (const sDropCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            m_deck.inserts.clear();
            m_deck.setCount(c.count);
            m_deck.accept = c.accept;
            m_deck.setForceDrop(c.force);
            m_deck.setNeedsRebuild(false);
            cHeroTowerProperties displaced = hero(2);
            const bool result = m_deck.dropAt(Engine::cVector2(c.x, c.y), hero(0), displaced);
            EXPECT_EQ(result, c.result);
            EXPECT_EQ(m_deck.needsRebuild(), c.result);
            if (c.index == -9)
            {
                EXPECT_TRUE(m_deck.inserts.empty());
                EXPECT_EQ(m_deck.isForceDrop(), c.force);
            }
            else
            {
                ASSERT_EQ(m_deck.inserts.size(), 1u);
                EXPECT_EQ(m_deck.inserts[0], c.index);
                EXPECT_FALSE(m_deck.isForceDrop());
                EXPECT_EQ(m_deck.getSelection(), c.index) << "the base insert selects the index";
            }
            m_deck.setForceDrop(false);
        }
    }

    TEST_F(ListControlTest, HoverSelectsWhereADropWouldGo)
    {
        const struct
        {
            const char* name;
            float x, y;
            int selection;
        } cases[] = {
            {"the left half of item 1", 160, 145, 1},
            {"the right half of item 1", 204, 145, 2},
            {"outside the list", 200, 300, -1},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            m_deck.hoverAt(Engine::cVector2(c.x, c.y));
            EXPECT_EQ(m_deck.getSelection(), c.selection);
        }
        m_deck.getList()->clear();
        m_deck.hoverAt(Engine::cVector2(100, 145));
        EXPECT_EQ(m_deck.getSelection(), 0) << "an empty list selects its item count";
    }

    TEST_F(ListControlTest, ARebuiltListShowsNoSelectionOnItsNextUpdate)
    {
        m_deck.setSelection(2);
        deckFrame();
        EXPECT_EQ(m_deck.getSelection(), 2);
        m_deck.setSelectionKept(false);
        deckFrame();
        EXPECT_EQ(m_deck.getSelection(), -1);
        EXPECT_TRUE(m_deck.isSelectionKept());
    }

    TEST_F(ListControlTest, ReleasingAHeroWithoutACommanderOpensTheInviteView)
    {
        click(middleOf(0), 145);
        EXPECT_EQ(countEvents("tap_invite"), 1u);
        // The list opens its own invite view: no collections screen has to exist first.
        EXPECT_NE(dynamic_cast<cInviteView*>(m_deck.getInviteView()), nullptr);
        // A hero with a commander goes to the management view (none exists: nothing happens).
        click(middleOf(1), 145);
        EXPECT_EQ(countEvents("tap_invite"), 1u);
        EXPECT_EQ(m_deck.getSelection(), 1);
    }

    TEST_F(ListControlTest, ItemCentresAndAListlessControl)
    {
        const Engine::cVector2 first = m_deck.getItemCentre(-1);
        EXPECT_FLOAT_EQ(first.x, 95.0f);
        EXPECT_FLOAT_EQ(first.y, 145.0f);
        EXPECT_FLOAT_EQ(m_deck.getItemCentre(1).x, 194.0f);
        EXPECT_FLOAT_EQ(m_deck.getItemCentre(40).x, 0.0f);

        cPlainList bare;
        cHeroTowerProperties displaced;
        EXPECT_EQ(bare.getListState(), 3);
        EXPECT_EQ(bare.getSelection(), -1);
        EXPECT_FALSE(bare.dropAt(Engine::cVector2(100, 145), hero(0), displaced));
        EXPECT_EQ(bare.createFloatedSlot(nullptr), nullptr);
        bare.hoverAt(Engine::cVector2(100, 145));
    }
}
