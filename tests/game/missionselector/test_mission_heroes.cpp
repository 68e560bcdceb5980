// The goals view's hero deck on the default layout's deck with six slots, three usable: the
// bought-slot flags written when absent, the deck slots and buy buttons they give, the rebuild
// after a slot was bought elsewhere, and a deck without buy buttons.
#include "goalstestkit.h"

#include "common/profilekeys.h"
#include "missionselector/missionheroes.h"
#include "shop/collection/additionalslots.h"
#include "shop/collection/listslots.h"
#include "xml/xml.h"

#include <utility>

namespace
{
    using namespace goalstest;

    class MissionHeroesTest : public GoalsTest
    {
    protected:
        // The default layout's "heroes_deck" with six slots, three in use; without its buy
        // button when asked.
        Engine::iXML* deck(bool withBuyButtons = true)
        {
            std::string layout = defaultLayout();
            const std::string settings = "slots_total=\"3\" slots_in_use=\"1\"";
            layout.replace(layout.find(settings), settings.size(), "slots_total=\"6\" slots_in_use=\"3\"");
            if (!withBuyButtons)
            {
                const size_t from = layout.find("<additional_slot>");
                const std::string end = "</additional_slot>";
                layout.erase(from, layout.find(end) + end.size() - from);
            }
            Engine::iXML* root = node(layout);
            Engine::iXML* heroes = nullptr;
            EXPECT_TRUE(root->getChild("heroes_deck", heroes));
            return heroes;
        }

        // Deck slots and buy buttons in the list, in that order.
        static std::pair<int, int> items(cMissionHeroes& heroes)
        {
            int slots = 0, buttons = 0;
            for (size_t i = 0; i < heroes.getList()->getItemCount(); ++i)
            {
                guiObject* item = heroes.getList()->getItem(static_cast<int>(i));
                if (dynamic_cast<cHeroDeckTowerSlot*>(item))
                {
                    EXPECT_EQ(buttons, 0) << "a deck slot after a buy button";
                    ++slots;
                }
                buttons += dynamic_cast<cAdditionalSlotInMissionGoalView*>(item) ? 1 : 0;
            }
            return {slots, buttons};
        }

        const char* flags() const { return m_state->getString(getProfileKeyName(kKeyHeroTowersAdditional), ""); }
        void setFlags(const char* text) { m_state->setString(getProfileKeyName(kKeyHeroTowersAdditional), text); }
    };

    TEST_F(MissionHeroesTest, WithoutFlagsNoneIsBoughtAndEachSlotToBuyHasItsButton)
    {
        startGoals();
        cMissionHeroes heroes;
        heroes.load(deck());
        heroes.rebuild();
        EXPECT_STREQ(flags(), "0 0 0 ");
        EXPECT_EQ(items(heroes), std::make_pair(3, 3));
        EXPECT_FALSE(heroes.hasHero());
    }

    TEST_F(MissionHeroesTest, ABoughtSlotIsADeckSlotAndABuyElsewhereRebuildsAtTheNextDraw)
    {
        startGoals();
        setFlags("1 0 0 ");
        m_state->setSlotHeroTower(4, hero(2));
        cMissionHeroes heroes;
        heroes.load(deck());
        heroes.rebuild();
        EXPECT_EQ(heroes.additionalCount(), 1);
        EXPECT_EQ(items(heroes), std::make_pair(4, 2));
        EXPECT_TRUE(heroes.hasHero());

        // The first draw takes the count it has seen; a flag bought elsewhere adds a slot.
        heroes.draw();
        EXPECT_EQ(items(heroes), std::make_pair(4, 2));
        setFlags("1 1 0 ");
        heroes.draw();
        EXPECT_EQ(items(heroes), std::make_pair(5, 1));
    }

    // An edited profile marking more slots bought than the deck has (six, three in use) shows
    // the slots there are, at the load and at a draw; flags that are no 1 buy nothing.
    TEST_F(MissionHeroesTest, MoreBoughtFlagsThanSlotsShowOnlyTheDecksSlots)
    {
        struct sCase
        {
            const char* flags;
            std::pair<int, int> shown;
        } cases[] = {{"1 1 1 1 1 1 1 1 1 1 ", {6, 0}}, {"1 1 1 1 ", {6, 0}}, {"2 0 9 1 ", {4, 2}}};
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.flags);
            startGoals();
            setFlags(c.flags);
            {
                cMissionHeroes heroes;
                heroes.load(deck());
                heroes.rebuild();
                EXPECT_EQ(items(heroes), c.shown);
                heroes.draw();
                EXPECT_EQ(items(heroes), c.shown);
            }
            TearDown();
            SetUp();
        }
    }

    TEST_F(MissionHeroesTest, ADeckWithoutBuyButtonShowsItsSlotsOnly)
    {
        startGoals();
        cMissionHeroes heroes;
        heroes.load(deck(false));
        heroes.rebuild();
        EXPECT_EQ(items(heroes), std::make_pair(3, 0));
    }
}
