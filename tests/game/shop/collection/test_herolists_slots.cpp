// The list slots and the floated slots: kind buttons that select and act, the empty slot's hit
// test by its background, the glow, the commander slot; the floated slot's pictures by kind, its
// turn into the commander's avatar over the friends list, and a "slots" element of five.
#include "herolisttestkit.h"

#include "controls/commanderavatar.h"
#include "gui/glow.h"
#include "shop/collection/floated_slot.h"

#include <memory>

namespace
{
    using namespace herolisttest;

    // The five towers cover the cases a slot can meet: plain heroes at 0 and 2, a hero with a
    // commander at 1, an empty tower of kind -1 at 3, and at 4 a kind 7 that has no button.
    class SlotTest : public HeroListTest
    {
    protected:
        void SetUp() override
        {
            HeroListTest::SetUp();
            loadDeck({hero(0), hero(1, "friend_1", 2), hero(2), hero(-1), hero(7)});
        }

        // The fixture's "floated_slot" element.
        Engine::iXML* floatedSettings()
        {
            Engine::iXML* world = findNodeForCurrentWorld(settings("hero_deck"));
            Engine::iXML* floated = nullptr;
            // EXPECT is used because a fatal ASSERT can't be placed in a function that returns a
            // value. If the node is missing, the test is marked failed and the caller gets null.
            EXPECT_TRUE(world && world->getChild("floated_slot", floated));
            return floated;
        }
    };

    TEST_F(SlotTest, AnyPartOfAKindButtonSelectsItsSlotAndItsReleaseActs)
    {
        // Slot 2's button covers (249, 100) to (338, 189).
        const int corners[][2] = {{250, 101}, {337, 188}, {294, 145}};
        for (const auto& corner : corners)
        {
            SCOPED_TRACE(corner[0]);
            // Cleared on each round, so the 2 found below comes from this press and not from the
            // one before.
            m_deck.setSelection(-1);
            press(corner[0], corner[1]);
            deckFrame();
            EXPECT_EQ(m_deck.getSelection(), 2);
            release(corner[0], corner[1]);
            deckFrame();
        }
        // Hero 2 has no commander, so each of the three releases counts as one invite tap.
        EXPECT_EQ(countEvents("tap_invite"), 3u) << "each release ran the list's listener";
    }

    TEST_F(SlotTest, AnEmptyTowerHasNoButtonAndHitsByItsBackground)
    {
        cListSlot* empty = slot(3);
        EXPECT_EQ(empty->getCurrentButton(), nullptr);
        EXPECT_TRUE(empty->isInside(Engine::cVector2(349, 100)));
        // The background covers x from 349 to 438 and y from 100 to 189, both ends included, so
        // 439 is the first column outside.
        EXPECT_TRUE(empty->isInside(Engine::cVector2(438, 189)));
        EXPECT_FALSE(empty->isInside(Engine::cVector2(439, 150)));
        // A kind without a button shows no frame either, and hits by the background.
        cListSlot* unknown = slot(4);
        EXPECT_EQ(unknown->getCurrentButton(), nullptr);
        EXPECT_TRUE(unknown->isInside(Engine::cVector2(460, 150)));
        ASSERT_NE(slot(2)->getCurrentButton(), nullptr);
        // Each slot builds buttons for four kinds, 0 to 3, and shows the one matching its tower.
        // Slots 0 and 2 therefore differ in colour.
        EXPECT_EQ(slot(2)->getKindButtonCount(), 4u);
        EXPECT_EQ(slot(0)->getCurrentButton()->getNormalLayer()->getColor(), 0xFFA03030u);
        EXPECT_EQ(slot(2)->getCurrentButton()->getNormalLayer()->getColor(), 0xFF3030A0u);
    }

    TEST_F(SlotTest, TheGlowTakesTheSlotsColourAndSwitches)
    {
        cListSlot* highlighted = slot(0);
        EXPECT_FALSE(highlighted->getGlow()->isEnabled());
        highlighted->setGlowEnabled(true);
        EXPECT_TRUE(highlighted->getGlow()->isEnabled());
        // The mask keeps only alpha and blue: a yellow such as 0xFFFFFF00 gives 0xFF000000. Red
        // and green are not checked.
        EXPECT_EQ(highlighted->getGlow()->getPulseColor() & 0xFF0000FFu, 0xFF000000u) << "yellow pulse: no blue";
        deckFrame();
        highlighted->setGlowEnabled(false);
        EXPECT_FALSE(highlighted->getGlow()->isEnabled());
    }

    TEST_F(SlotTest, ACommanderSlotShowsItsOwnTowerCarryingTheCommander)
    {
        Engine::iXML* world = findNodeForCurrentWorld(settings("hero_deck"));
        cCommanderSlot commander(&m_friends, 1, world);
        const cHeroTowerProperties given = hero(2, "friend_2", 4);
        commander.setCommander(given.m_commander);
        commander.setTower(&given);
        ASSERT_NE(commander.getTower(), nullptr);
        // The slot builds a tower of its own instead of pointing at the given one. It drops the
        // hero, so kind 2 becomes -1, and keeps the commander of "friend_2".
        EXPECT_NE(commander.getTower(), &given);
        EXPECT_EQ(commander.getTower()->m_kind, -1);
        EXPECT_EQ(commander.getTower()->m_commander.m_owner.m_fuid, "friend_2");
        // The commander is pressed (and so dragged) on a frame and shows as its avatar; an
        // empty place takes no press.
        EXPECT_NE(commander.getCurrentButton(), nullptr);
        ASSERT_NE(commander.getAvatar(), nullptr);
        // Levels are stored from zero and shown from one, so a stored 4 reads "5".
        EXPECT_EQ(commander.getAvatar()->getLevelText(), L"5");
        cCommanderSlot empty(&m_friends, 2, world);
        // Null is a valid argument here and means an empty place.
        empty.setTower(nullptr);
        EXPECT_EQ(empty.getCurrentButton(), nullptr);
    }

    TEST_F(SlotTest, AFloatedHeroWithACommanderTurnsIntoTheAvatarOverTheFriendsList)
    {
        const cHeroTowerProperties withCommander = hero(1, "friend_1", 2);
        cCollectionPageFloatedSlot floated(floatedSettings(), &m_friends);
        floated.setTower(&withCommander);
        ASSERT_NE(floated.getAvatar(), nullptr);
        EXPECT_EQ(floated.getAvatar()->getLevelText(), L"3");
        EXPECT_EQ(floated.getAvatar()->getPicture(), nullptr) << "no social service: frame and level only";
        EXPECT_EQ(floated.getCurrentSprite(), floated.getKindSprite(1));

        // One floated slot goes through all three positions in order, so the last row proves that
        // leaving the friends list brings the tower picture back. Mode 0 shows the tower and mode
        // 1 the avatar.
        const struct
        {
            const char* name;
            float x, y;
            int mode;
        } path[] = {{"over the deck", 200, 145, 0}, {"over the friends list", 200, 350, 1}, {"out again", 200, 500, 0}};
        for (const auto& step : path)
        {
            SCOPED_TRACE(step.name);
            floated.setPosition(Engine::cVector2(step.x, step.y));
            // The mode is read after an update, once the new position has been set.
            floated.update(0.1f);
            EXPECT_EQ(floated.getMode(), step.mode);
            // In avatar mode there is no current sprite, while the tower underneath keeps its kind
            // for the drop.
            EXPECT_EQ(floated.getCurrentSprite(), step.mode == 0 ? floated.getKindSprite(1) : nullptr);
            EXPECT_EQ(floated.getTower()->m_kind, 1) << "the drop reports the dragged tower itself";
            floated.draw();
        }

        const cHeroTowerProperties alone = hero(2);
        cCollectionPageFloatedSlot plain(floatedSettings(), &m_friends);
        plain.setTower(&alone);
        // The same point turned the hero with a commander into an avatar, so the commander alone
        // makes the difference.
        plain.setPosition(Engine::cVector2(200, 350));
        plain.update(0.1f);
        EXPECT_EQ(plain.getMode(), 0) << "without a commander the tower picture stays";
        EXPECT_EQ(plain.getCurrentSprite(), plain.getKindSprite(2));
    }

    TEST_F(SlotTest, FiveKindPicturesKeepFourAndAnUnknownKindShowsNone)
    {
        cFloatedSlot floated(floatedSettings());
        for (int kind = 0; kind < 4; ++kind)
            EXPECT_NE(floated.getKindSprite(kind), nullptr) << kind;
        // Four pictures are kept for kinds 0 to 3, so the fifth is not reachable, and -1 gives
        // null instead of reading before the first.
        EXPECT_EQ(floated.getKindSprite(4), nullptr);
        EXPECT_EQ(floated.getKindSprite(-1), nullptr);
        const cHeroTowerProperties unknown = hero(7);
        floated.setTower(&unknown);
        EXPECT_EQ(floated.getCurrentSprite(), nullptr);
        // Nothing is compared after this call: drawing with no current sprite just has to get
        // through.
        floated.draw();
        EXPECT_EQ(floated.getTower()->m_kind, 7);

        // The list's floated slot of a tower that outlives its list: it keeps its own copy.
        m_deck.setSelection(1);
        // The caller owns the slot that the list creates, hence the unique_ptr.
        std::unique_ptr<cFloatedSlot> dragged(m_deck.createFloatedSlot(&m_friends));
        ASSERT_NE(dragged, nullptr);
        // Overwriting tower 1 and rebuilding replaces everything the drag started from. The
        // floated slot must still report kind 1 and "friend_1".
        m_deck.tower(1) = hero(3);
        m_deck.rebuild();
        EXPECT_EQ(dragged->getTower()->m_kind, 1);
        EXPECT_EQ(dragged->getTower()->m_commander.m_owner.m_fuid, "friend_1");
        auto* page = dynamic_cast<cCollectionPageFloatedSlot*>(dragged.get());
        ASSERT_NE(page, nullptr);
        // A mode other than the 0 and 1 used above, set by hand to check that draw copes with it.
        page->setMode(5);
        page->draw();
    }
}
