// The buy-slot buttons: state, caption and enabled flag from the bought flags and the prices;
// purchases with stars and coins through the game state (the bank asked for only when the
// currency is short), the spend events, the deck-slot hint and the achievement.
#include "herolisttestkit.h"

#include "common/achievementids.h"
#include "common/appsettings.h"
#include "common/gamestate.h"
#include "common/profilekeys.h"
#include "common/tutorial.h"
#include "common/tutorialmanager.h"
#include "controls/notification.h"
#include "gui/glow.h"
#include "gui/guitext.h"
#include "logic/achievements.h"

#include <map>
#include <memory>

namespace
{
    using namespace herolisttest;

    // Holds achievement values in a map for the length of one test, with nothing loaded or saved.
    // The unlock and report callbacks do nothing, so the only thing kept is what setValue was
    // given.
    class cMemoryAchievements : public Engine::cAchievementsDelegate
    {
    public:
        void setValue(const std::string& name, int32_t value) override { values[name] = value; }
        void onUnlocked(const std::string&) override {}
        void onReported(const std::string&) override {}
        // Looks the name up with count first, because operator[] alone would insert an entry for a
        // name that was only read. A name never set reads as 0.
        int32_t getValue(const std::string& name) override { return values.count(name) ? values[name] : 0; }
        void save() override {}
        void load() override {}
        std::map<std::string, int32_t> values;
    };

    class BuySlotTest : public HeroListTest
    {
    protected:
        void SetUp() override
        {
            HeroListTest::SetUp();
            // Three heroes are given, yet the deck still counts five slots with nothing bought.
            // That is why the tests expect 5 before a purchase and 6 after it.
            loadDeck({hero(0), hero(1), hero(2)});
        }

        void TearDown() override
        {
            // The global pointer is cleared before the object it points to is destroyed. The
            // achievements system goes as well, since its delegate is m_values, a member that dies
            // with the fixture.
            setNotification(nullptr);
            m_notification.reset();
            Engine::setAchievementsSystem(nullptr);
            resetAppSettings();
            HeroListTest::TearDown();
        }

        // An "additional_slot" element whose first two slots have these prices.
        Engine::iXML* element(unsigned stars, unsigned coins)
        {
            // Both slots get the same price, so flag indexes 0 and 1 are interchangeable here:
            // element(10, 15) writes price_stars="10" price_coins="15" twice.
            const std::string price = "<slot price_stars=\"" + std::to_string(stars) + "\" price_coins=\"" + std::to_string(coins) + "\"/>";
            return node("<additional_slot><slot><button><out rect=\"0,0,90,90\" color=\"FF206080\"/>"
                        "<group group_id=\"1\"><out rect=\"0,0,90,90\" color=\"FF806020\"/></group>"
                        "<group group_id=\"2\"><out rect=\"0,0,90,90\" color=\"FF404040\"/></group></button>"
                        "<caption font=\"fonts/regular_16.fnt\" texture=\"fonts/regular_16.png\" localized=\"0\"/></slot>"
                        "<slots_settings><additional_slots>" +
                        price + price + "</additional_slots></slots_settings></additional_slot>");
        }

        // A button without a caption gives "?", so it can't pass for the empty text that a locked
        // button is expected to show.
        std::wstring caption(cAdditionalSlotInHeroDeck& button) { return button.getCaption(0) ? button.getCaption(0)->getText() : L"?"; }

        const char* flags() { return m_state->getString(getProfileKeyName(kKeyHeroTowersAdditional), ""); }

        // Notices whose achievements complete at 200, so a progress of 100 is kept and readable.
        void startAchievements()
        {
            registerAchievements();
            auto limits = parseNode(R"(<app_settings><common_settings APP_SETTINGS_ACHIEVEMENT_COMPLETE="200"/></app_settings>)");
            readAppSettingsFrom(limits.get());
            auto* achievements = new Engine::cAchievementsSystem;
            achievements->addDelegate(Engine::getProfileAchievementsDelegateName(), &m_values);
            Engine::setAchievementsSystem(achievements);
            m_notification = std::make_unique<cNotification>();
            // The global gets a plain pointer while m_notification keeps ownership, so TearDown
            // has to undo the two in order.
            setNotification(m_notification.get());
        }

        cMemoryAchievements m_values;
        std::unique_ptr<cNotification> m_notification;
    };

    TEST_F(BuySlotTest, StateCaptionAndEnabledFollowTheFlagsAndPrices)
    {
        // Only the index equal to the number of flags already bought is for sale: 0 with no flags,
        // 1 after "1 0 0 ". An index already bought and one too far ahead are both kLocked with no
        // caption. When both prices are set, coins win, as in the 10 and 15 row.
        const struct
        {
            const char* flags;
            int flagIndex;
            unsigned stars, coins;
            int state;
            const wchar_t* caption;
        } cases[] = {
            {"", 0, 10, 0, cAdditionalSlotInHeroDeck::kWithStars, L"10"},
            {"", 0, 0, 15, cAdditionalSlotInHeroDeck::kWithCoins, L"15"},
            {"", 0, 10, 15, cAdditionalSlotInHeroDeck::kWithCoins, L"15"},
            {"", 1, 10, 0, cAdditionalSlotInHeroDeck::kLocked, L""},
            {"1 0 0 ", 0, 10, 0, cAdditionalSlotInHeroDeck::kLocked, L""},
            {"1 0 0 ", 1, 10, 0, cAdditionalSlotInHeroDeck::kWithStars, L"10"},
            {"1 0 0 ", 1, 0, 15, cAdditionalSlotInHeroDeck::kWithCoins, L"15"},
            {"1 0 0 ", 2, 0, 15, cAdditionalSlotInHeroDeck::kLocked, L""},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string("flags \"") + c.flags + "\" index " + std::to_string(c.flagIndex) + " stars " + std::to_string(c.stars) +
                         " coins " + std::to_string(c.coins));
            // The flags go in before the button is built, because its state is read straight after
            // construction with no update between.
            m_state->setString(getProfileKeyName(kKeyHeroTowersAdditional), c.flags);
            cAdditionalSlotInHeroDeck button(9, element(c.stars, c.coins), "slot", c.flagIndex);
            EXPECT_EQ(button.getState(), c.state);
            EXPECT_EQ(caption(button), c.caption);
            // No stars or coins are set in this test, so a button for sale is enabled by its state
            // and not by what the player can afford.
            EXPECT_EQ(button.isEnabled(), c.state != cAdditionalSlotInHeroDeck::kLocked);
        }
    }

    TEST_F(BuySlotTest, ALockedButtonOrTooFewStarsBuysNothing)
    {
        // Five stars would cover the locked button's price of 1, so only the lock can refuse that
        // purchase. They fall short of the second button's 10.
        m_state->setStars(5);
        m_state->setString(getProfileKeyName(kKeyHeroTowersAdditional), "1 0 0 ");
        cAdditionalSlotInHeroDeck locked(9, element(1, 0), "slot", 2);
        locked.buy(&m_deck);
        cAdditionalSlotInHeroDeck tooDear(9, element(10, 0), "slot", 1);
        // Makes sure the second button is really for sale, so that its refusal comes from the
        // balance and not from a lock.
        ASSERT_EQ(tooDear.getState(), cAdditionalSlotInHeroDeck::kWithStars);
        tooDear.buy(&m_deck);
        EXPECT_EQ(m_state->getStars(), 5);
        EXPECT_STREQ(flags(), "1 0 0 ");
        // The flag was written after the deck was loaded, so the count is still five; a successful
        // buy is what would raise it.
        EXPECT_EQ(m_deck.getCount(), 5);
        EXPECT_FALSE(m_deck.needsRebuild());
        EXPECT_TRUE(m_deck.isSelectionKept());
        EXPECT_EQ(countEvents("spend_stars"), 0u);
    }

    TEST_F(BuySlotTest, EnoughStarsBuyTheSlotCompleteTheHintAndTheAchievement)
    {
        startAchievements();
        cTutorialManager* tutorials = getTutorialManager();
        ASSERT_NE(tutorials, nullptr);
        // Tutorial 4 is enabled and put on step 1 before the button exists, so the button's first
        // update already finds the hint waiting.
        tutorials->setEnabled(4, true);
        cTutorial* hint = tutorials->createTutorial(4);
        ASSERT_NE(hint, nullptr);
        hint->setStep(1);
        m_state->setStars(30);
        cAdditionalSlotInHeroDeck button(9, element(10, 0), "slot", 0);
        button.update(0.1f);
        EXPECT_TRUE(button.getGlow()->isEnabled()) << "the hint's first step points at the button";

        button.buy(&m_deck);
        EXPECT_EQ(m_state->getStars(), 20);
        EXPECT_EQ(cAdditionalSlotInHeroDeck::countBoughtFlags(), 1);
        // An empty profile string is written back as seven flags, each followed by a space, so the
        // trailing space is part of the expected text.
        EXPECT_STREQ(flags(), "1 0 0 0 0 0 0 ");
        EXPECT_EQ(m_deck.getCount(), 6);
        // The purchase only marks the deck: the list is rebuilt and the selection dropped on a
        // later frame, which the end of this test runs.
        EXPECT_TRUE(m_deck.needsRebuild());
        EXPECT_FALSE(m_deck.isSelectionKept());
        ASSERT_EQ(countEvents("spend_stars"), 1u);
        // Reads the last event reported, so this holds only while nothing is reported after the
        // spend event.
        const auto& parameters = m_reports->events.back().second;
        EXPECT_EQ(parameters.at("target"), "slot_0");
        EXPECT_EQ(parameters.at("summ"), "10");
        // The same purchase moves the hint from step 1 to step 2 and marks the tutorial done.
        EXPECT_EQ(hint->getStep(), 2);
        EXPECT_TRUE(tutorials->isDone(4));
        EXPECT_EQ(m_notification->getAchievementProgress(28), 100);

        // The rebuilt deck shows six slots, no selection, and one buy button left.
        m_deck.setSelection(1);
        deckFrame();
        // Six hero slots plus one buy button, since the deck has seven places in all. The
        // selection of 1 made just before the frame is gone after it.
        EXPECT_EQ(m_deck.getList()->getItemCount(), 7u);
        EXPECT_EQ(m_deck.getSelection(), -1);
    }

    TEST_F(BuySlotTest, CoinsBuyWithoutABankAndShortCoinsBuyNothing)
    {
        m_state->setCoins(20);
        // Both prices are set, so coins are charged: 20 - 15 leaves 5, and the star balance stays
        // at 0.
        cAdditionalSlotInHeroDeck button(9, element(10, 15), "slot", 0);
        ASSERT_EQ(button.getState(), cAdditionalSlotInHeroDeck::kWithCoins);
        button.buy(&m_deck);
        EXPECT_EQ(m_state->getCoins(), 5);
        EXPECT_EQ(m_state->getStars(), 0);
        EXPECT_EQ(cAdditionalSlotInHeroDeck::countBoughtFlags(), 1);
        EXPECT_EQ(m_deck.getCount(), 6);
        ASSERT_EQ(countEvents("spend_coins"), 1u);
        // Coin purchases report the target as "buy_hero_slot_0", where star purchases report
        // "slot_0".
        EXPECT_EQ(m_reports->events.back().second.at("target"), "buy_hero_slot_0");

        // Built after the first purchase, so index 1 is now the next one for sale. The 5 coins
        // left don't cover 15, so balance, flags, count and events must all stay as they were.
        cAdditionalSlotInHeroDeck next(9, element(0, 15), "slot", 1);
        next.buy(&m_deck);
        EXPECT_EQ(m_state->getCoins(), 5);
        EXPECT_EQ(cAdditionalSlotInHeroDeck::countBoughtFlags(), 1);
        EXPECT_EQ(m_deck.getCount(), 6);
        EXPECT_EQ(countEvents("spend_coins"), 1u);
    }
}
