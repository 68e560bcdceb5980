// The bank's conversion page on a layout of its own: the trade items it builds, the amounts their
// buttons show, the trades against the real game state, and the battle-only trades following the
// running mission. The "Conversion" trades are clicked through SDL events.
#include "mainmenutestkit.h"

#include "bank/conversionpage.h"
#include "controls/pagedslider.h"
#include "game/currencyconversion.h"
#include "game/game.h"
#include "gui/guibutton.h"
#include "gui/guitext.h"
#include "xml/xml.h"

#include <fstream>

namespace
{
    using namespace mainmenutest;

    // A trade item whose button (60 x 40) has two captions: given and received (the second a child
    // of the first, as buttons read them).
    std::string tradeItem(const char* type, int from)
    {
        // Left open inside the position attribute, then completed to "0,0" for the given amount
        // and "0,20" for the received one. The trade's amount sits in the button's "from", not on
        // the conversion node.
        const std::string caption = "<caption font=\"fonts/regular_16.fnt\" texture=\"fonts/regular_16.png\" string=\"\" size=\"60,20\" position=\"0,";
        return "<conversion size=\"60,40\" type=\"" + std::string(type) + "\"><convertion_button tag=\"trade\" from=\"" + std::to_string(from) + "\"><button>" +
               box("out", 0, 0, 60, 40, "FF20A020") + "</button>" + caption + "0\">" + caption + "20\"/></caption></convertion_button></conversion>";
    }

    // The conversion rates and the running mission are set through free functions and outlive a
    // single test, so SetUp and TearDown both put the rates back and TearDown clears the mission.
    class ConversionPageTest : public MainMenuTest
    {
    protected:
        void SetUp() override
        {
            MainMenuTest::SetUp();
            startContent();
            startState();
            setCurrencyRates(kDefaultCoinsToStars, kDefaultStarsToMoney);
        }

        void TearDown() override
        {
            // The mission is unset before the game is destroyed, so the pointer kept for it never
            // outlives the object.
            setRunningMission(nullptr);
            m_game.reset();
            setCurrencyRates(kDefaultCoinsToStars, kDefaultStarsToMoney);
            MainMenuTest::TearDown();
        }

        // Passing false for withSlider leaves the slider node out, the one difference the last
        // test needs. The document ends with this call, so the page must be done with it when its
        // constructor returns.
        std::unique_ptr<cConvertionPage> makePage(const std::string& items, bool withSlider = true)
        {
            const std::string text = "<page>" + std::string(withSlider ? "<convertion_slider columns=\"3\" rows=\"1\"/>" : "") + items + "</page>";
            Engine::cXML document(reinterpret_cast<const uint8_t*>(text.data()), text.size());
            return std::make_unique<cConvertionPage>(7, &document);
        }

        // An item of another type becomes a null entry, so the size counts all slider items and a
        // test has to check the pointers.
        static std::vector<cConversionUnion*> itemsOf(cConvertionPage& page)
        {
            std::vector<cConversionUnion*> items;
            for (guiObject* item : page.getSlider()->getItems())
                items.push_back(dynamic_cast<cConversionUnion*>(item));
            return items;
        }

        static guiButton* buttonOf(cConversionUnion& item) { return dynamic_cast<guiButton*>(item.getChild("trade")); }

        static std::wstring caption(cConversionUnion& item, size_t index)
        {
            guiButton* button = buttonOf(item);
            return button && button->getCaption(index) ? button->getCaption(index)->getText() : L"?";
        }

        // One step as the game would run it: update, draw, flush. A click takes several frames and
        // update returns 0 when nothing was clicked, so clicked keeps the last id that was not 0.
        void frame(cConvertionPage& page, int& clicked)
        {
            const int id = page.update(1.0f / 60.0f);
            clicked = id ? id : clicked;
            page.draw();
            m_renderer->flush();
        }

        // Clicks the item's button through SDL events.
        void click(cConvertionPage& page, cConversionUnion& item)
        {
            // The position is read at the time of the click, and adding 30 and 20 hits the middle
            // of the 60 x 40 button.
            Engine::cVector2 at;
            buttonOf(item)->getAnchoredPosition(at);
            int clicked = 0;
            clickWith(static_cast<int>(at.x) + 30, static_cast<int>(at.y) + 20, [&] { frame(page, clicked); });
        }

        std::unique_ptr<cGame> m_game;
    };

    TEST_F(ConversionPageTest, KnownTradesBecomeItemsShowingTheirAmounts)
    {
        // Five nodes give three items: the unknown gold_to_lead and the node without a type are
        // skipped. At the default rates 3 coins show 12 stars and 2 stars show 20 money. Lives
        // show 0, although the trade itself grants 100.
        auto page = makePage(tradeItem("coins_to_stars", 3) + tradeItem("stars_to_money", 2) + tradeItem("stars_to_lives", 5) +
                             tradeItem("gold_to_lead", 1) + "<conversion/>");
        const auto items = itemsOf(*page);
        ASSERT_EQ(items.size(), 3u);
        const std::pair<const wchar_t*, const wchar_t*> shown[] = {{L"3", L"12"}, {L"2", L"20"}, {L"5", L"0"}};
        for (size_t i = 0; i < items.size(); ++i)
        {
            ASSERT_NE(items[i], nullptr);
            EXPECT_EQ(caption(*items[i], 0), shown[i].first);
            EXPECT_EQ(caption(*items[i], 1), shown[i].second);
        }
    }

    TEST_F(ConversionPageTest, TradesMoveTheBalancesOnlyWhenAffordable)
    {
        // The After fields are full balances, while the Delta fields are added to the 50 money and
        // 3 lives each row starts with.
        struct Case
        {
            const char* name;
            cConverter* converter;
            float coinsToStars;
            int amount;
            int coins, stars;
            bool done;
            int coinsAfter, starsAfter, moneyDelta, livesDelta;
        };
        // At 2.5 the 3 coins are worth 7.5 stars, rounded up to 8. Lives do not scale with the
        // price: 7 stars bring 100, just as 2 stars do in the click test. A refused trade returns
        // false and leaves all four balances alone, and so does an amount of zero or less.
        const Case cases[] = {
            {"coins to stars at 4", new cCoinsToStars, 4.0f, 3, 10, 1, true, 7, 13, 0, 0},
            {"coins to stars at 2.5 rounds up", new cCoinsToStars, 2.5f, 3, 3, 0, true, 0, 8, 0, 0},
            {"too few coins", new cCoinsToStars, 4.0f, 3, 2, 5, false, 2, 5, 0, 0},
            {"stars to money", new cStarsToMoney, 4.0f, 2, 0, 2, true, 0, 0, 20, 0},
            {"too few stars for money", new cStarsToMoney, 4.0f, 2, 0, 1, false, 0, 1, 0, 0},
            {"stars to lives", new cStarsToLives, 4.0f, 7, 0, 9, true, 0, 2, 0, 100},
            {"too few stars for lives", new cStarsToLives, 4.0f, 7, 0, 6, false, 0, 6, 0, 0},
            {"a negative amount trades nothing", new cStarsToLives, 4.0f, -5, 0, 6, false, 0, 6, 0, 0},
            {"nor a zero one", new cCoinsToStars, 4.0f, 0, 4, 6, false, 4, 6, 0, 0},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            // The table creates the converters with new, and each row's is owned from here on. The
            // checks below do not stop the loop when they fail, so the later rows still get their
            // owner.
            std::unique_ptr<cConverter> converter(c.converter);
            setCurrencyRates(c.coinsToStars, kDefaultStarsToMoney);
            m_state->setCoins(c.coins);
            m_state->setStars(c.stars);
            m_state->setGameMoney(50);
            m_state->setLives(3);
            EXPECT_EQ(converter->convert(c.amount), c.done);
            EXPECT_EQ(m_state->getCoins(), c.coinsAfter);
            EXPECT_EQ(m_state->getStars(), c.starsAfter);
            EXPECT_EQ(m_state->getGameMoney(), 50 + c.moneyDelta);
            EXPECT_EQ(m_state->getLives(), 3 + c.livesDelta);
        }
    }

    TEST_F(ConversionPageTest, BattleTradesWorkOnlyInARunningMission)
    {
        auto page = makePage(tradeItem("coins_to_stars", 1) + tradeItem("stars_to_money", 1) + tradeItem("stars_to_lives", 1));
        const auto items = itemsOf(*page);
        ASSERT_EQ(items.size(), 3u);
        m_game = std::make_unique<cGame>();
        struct Case
        {
            bool mission;
            int state;
            bool battleTrades;
        };
        // With a mission the battle trades work in states 0, 1, 2 and 4 and are off in 3, 5 and 6.
        // Without one they are off even in state 0, which would otherwise allow them. Coins to
        // stars is not bound to a mission and stays enabled in every row.
        for (const Case c : {Case{false, 0, false}, Case{true, 0, true}, Case{true, 1, true}, Case{true, 2, true}, Case{true, 3, false},
                             Case{true, 4, true}, Case{true, 5, false}, Case{true, 6, false}})
        {
            SCOPED_TRACE(std::to_string(c.mission) + " state " + std::to_string(c.state));
            setRunningMission(c.mission ? m_game.get() : nullptr);
            m_game->setState(c.state);
            int clicked = 0;
            beginFrame();
            // The same page serves all rows, so a frame has to run after the change before its
            // buttons show the new state.
            frame(*page, clicked);
            EXPECT_TRUE(items[0]->isEnabled());
            EXPECT_EQ(items[1]->isEnabled(), c.battleTrades);
            EXPECT_EQ(items[2]->isEnabled(), c.battleTrades);
        }
    }

    TEST_F(ConversionPageTest, AClickedTradeRunsOnce)
    {
        auto page = makePage(tradeItem("coins_to_stars", 3) + tradeItem("stars_to_lives", 2));
        m_game = std::make_unique<cGame>();
        // Needed for the second click: stars to lives is disabled without a running mission.
        setRunningMission(m_game.get());
        m_state->setCoins(10);
        m_state->setStars(4);
        m_state->setLives(1);
        int clicked = 0;
        beginFrame();
        // Run ahead of the clicks so that the buttons already follow the mission set above.
        frame(*page, clicked);
        const auto items = itemsOf(*page);
        ASSERT_EQ(items.size(), 2u);
        // One run takes 3 coins and gives 12 stars: 10 becomes 7 and 4 becomes 16. A second run
        // would leave 4 coins and 28 stars.
        click(*page, *items[0]);
        EXPECT_EQ(m_state->getCoins(), 7);
        EXPECT_EQ(m_state->getStars(), 16);
        // This starts from the balance the first trade left: 16 stars less 2 is 14, and 1 life
        // plus 100 is 101.
        click(*page, *items[1]);
        EXPECT_EQ(m_state->getStars(), 14);
        EXPECT_EQ(m_state->getLives(), 101);
    }

    TEST_F(ConversionPageTest, APageWithoutItsSliderIsNeitherDrawnNorUpdated)
    {
        // The trade item is still in the XML, so the page has content but no slider to hold it.
        // The frame below must get through update and draw with that null slider and report no
        // click.
        auto page = makePage(tradeItem("coins_to_stars", 3), false);
        EXPECT_EQ(page->getSlider(), nullptr);
        int clicked = 0;
        beginFrame();
        frame(*page, clicked);
        EXPECT_EQ(clicked, 0);
    }
}
