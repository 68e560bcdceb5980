// The bank's pages of packs on layouts of their own and a purchases catalogue of the case: the
// offers built, their keys mapped through the payments group, the texts they show, the buy
// command, and the goods offers of lives and battle money.
#include "mainmenutestkit.h"

#include "../common/recordingreports.h"

#include "bank/buyoffers.h"
#include "common/purchases.h"
#include "engine/engine.h"
#include "common/shellservices.h"
#include "controls/pagedslider.h"
#include "gui/guibutton.h"
#include "gui/guitext.h"
#include "ui/configurableguiunion.h"
#include "xml/xml.h"

#include <fstream>

namespace
{
    using namespace mainmenutest;

    // An offer item with its "buy" button of two captions (the second a child of the first).
    std::string offer(const std::string& key, const std::string& inner = "")
    {
        // The string stops inside the position attribute: the uses below complete it to "0,0" and
        // "0,20". The first caption is left open so that the second nests in it, and both are
        // closed at the end. The inner text lands beside the button, as a direct child of the
        // offer.
        const std::string caption = "<caption font=\"fonts/regular_16.fnt\" texture=\"fonts/regular_16.png\" string=\"\" size=\"80,20\" position=\"0,";
        return "<btn_buy size=\"80,40\" purchase_key=\"" + key + "\"><button tag=\"buy\"><button>" + box("out", 0, 0, 80, 40, "FF20A020") + "</button>" +
               caption + "0\">" + caption + "20\"/></caption></button>" + "<text tag=\"no_ads\" font=\"fonts/regular_16.fnt\" texture=\"fonts/regular_16.png\" string=\"AD\"/>" +
               inner + "</btn_buy>";
    }

    // Tests build a page with makePage and then look at it through offersOf, handlerOf and
    // caption, which pass a null along instead of failing on it.
    class BuyPagesTest : public MainMenuTest
    {
    protected:
        void SetUp() override
        {
            MainMenuTest::SetUp();
            startContent();
            // The catalogue replaces the one in the data folder and has to be on disk before
            // cPurchases is built below. The price holds the UTF-8 bytes of the full-width yen
            // sign twice; the literal is split before 120 because a hex escape would otherwise
            // take those digits as part of itself.
            std::ofstream(dataFolder() + "common/purchases.xml", std::ios::trunc)
                << "<purchases><payments>"
                   "<payment purchase_key=\"yen_pack\" currency=\"coins\" amount=\"500\" default_price=\"\xEF\xBF\xA5" "120 \xEF\xBF\xA5\"/>"
                   "<payment purchase_key=\"plain_pack\" currency=\"stars\" amount=\"500\" default_price=\"$1\"/>"
                   "</payments><groups><group group=\"B\"><map src=\"listed_pack\" dst=\"yen_pack\"/></group></groups></purchases>";
            startState();
            m_purchases = std::make_unique<cPurchases>();
            setPurchases(m_purchases.get());
            // The engine owns the report system it is given.
            m_reports = new progresstest::cRecordingReports();
            // From here m_reports is only a view for reading the recorded events. It must not be
            // used once TearDown has set the report system to null.
            Engine::setReportSystem(m_reports);
        }

        void TearDown() override
        {
            Engine::setReportSystem(nullptr);
            setPurchases(nullptr);
            MainMenuTest::TearDown();
        }

        // The text and the document are locals that end with this call, so a page has to take what
        // it needs from the XML inside its constructor. Page may be any type built from an id and
        // a document.
        template <typename Page>
        std::unique_ptr<Page> makePage(const std::string& items)
        {
            const std::string text = "<page><buy_slider icons_scheme=\"3,1\"/>" + items + "</page>";
            Engine::cXML document(reinterpret_cast<const uint8_t*>(text.data()), text.size());
            return std::make_unique<Page>(5, &document);
        }

        // Each slider item gets one entry, null if it is of another type, so the size still tells
        // how many items the page made.
        static std::vector<cConfigurableGuiUnion*> offersOf(cBankPage& page)
        {
            std::vector<cConfigurableGuiUnion*> offers;
            for (guiObject* item : page.getSlider()->getItems())
                offers.push_back(dynamic_cast<cConfigurableGuiUnion*>(item));
            return offers;
        }

        // Null comes back for a null offer as well as for a handler of another type, so one check
        // by the caller covers both.
        static cBuyCommandHandler* handlerOf(cConfigurableGuiUnion* offer)
        {
            return offer ? dynamic_cast<cBuyCommandHandler*>(offer->getCommandHandler()) : nullptr;
        }

        // Index 0 is the price and 1 the amount. "?" stands for a missing offer, button or
        // caption, a text no test expects.
        static std::wstring caption(cConfigurableGuiUnion* offer, size_t index)
        {
            auto* button = offer ? dynamic_cast<guiButton*>(offer->getChild("buy")) : nullptr;
            return button && button->getCaption(index) ? button->getCaption(index)->getText() : L"?";
        }

        std::unique_ptr<cPurchases> m_purchases;
        progresstest::cRecordingReports* m_reports = nullptr;
    };

    TEST_F(BuyPagesTest, RealMoneyOffersShowTheirMappedPurchase)
    {
        // This purchase is not in the XML. It is added before the page is built, so the offer
        // finds it by key just like the listed ones.
        sPurchaseInfo bonus;
        bonus.m_priceText = L"$2";
        bonus.m_amount = 500;
        bonus.m_bonusAmount = 50;
        m_purchases->addPurchase("bonus_pack", bonus);
        auto page = makePage<cBuyPage>(offer("listed_pack") + offer("plain_pack") + offer("bonus_pack"));
        // Group B is the only group in the catalogue; its map is what turns listed_pack into
        // yen_pack in the first row below.
        EXPECT_EQ(getPaymentGroup(), "B");
        const auto offers = offersOf(*page);
        ASSERT_EQ(offers.size(), 3u);
        struct Shown
        {
            const char* key;
            const wchar_t* price;
            const wchar_t* amount;
        };
        // Only the leading full-width yen sign becomes U+00A5; the one after 120 stays U+FFE5. A
        // bonus is shown next to the amount, not summed: 500 and 50 give "500+50", not 550.
        const Shown shown[] = {{"yen_pack", L"\u00A5" L"120 \uFFE5", L"500"}, {"plain_pack", L"$1", L"500"}, {"bonus_pack", L"$2", L"500+50"}};
        for (size_t i = 0; i < offers.size(); ++i)
        {
            SCOPED_TRACE(shown[i].key);
            ASSERT_NE(handlerOf(offers[i]), nullptr);
            EXPECT_EQ(handlerOf(offers[i])->getPurchaseKey(), shown[i].key);
            EXPECT_EQ(caption(offers[i], 0), shown[i].price);
            EXPECT_EQ(caption(offers[i], 1), shown[i].amount);
        }
    }

    TEST_F(BuyPagesTest, TheNoAdsSignFollowsTheProfile)
    {
        // The page is built anew after each change of the setting, so what is checked is the sign
        // of a fresh page, not of one already open.
        for (int disabled : {0, 1})
        {
            m_state->setInt("ads_disabled", disabled);
            auto page = makePage<cBuyPage>(offer("plain_pack"));
            const auto offers = offersOf(*page);
            ASSERT_EQ(offers.size(), 1u);
            ASSERT_NE(offers[0]->getChild("no_ads"), nullptr);
            EXPECT_EQ(offers[0]->getChild("no_ads")->isVisible(), disabled == 0);
        }
    }

    TEST_F(BuyPagesTest, GoodsOffersNeedPriceAndItemAndReportOnlyAnExactBuy)
    {
        const std::string price = "<price price=\"15\" type=\"1\"/>";
        // Five items go in and three offers come out: no_item and no_price are dropped. An unknown
        // type such as gold does not drop an offer.
        auto page = makePage<cBuyHealthsPage>(offer("lives", price + "<item amount=\"3\" type=\"healths\"/>") +
                                              offer("money", price + "<item amount=\"250\" type=\"game_money\"/>") +
                                              offer("odd", price + "<item amount=\"7\" type=\"gold\"/>") + offer("no_item", price) +
                                              offer("no_price", "<item amount=\"3\" type=\"healths\"/>"));
        const auto offers = offersOf(*page);
        ASSERT_EQ(offers.size(), 3u);
        // Each pair is kind and amount: healths give 1, game_money gives 2, and the unknown gold
        // gives 0 but keeps its amount of 7.
        const std::pair<int, int> goods[] = {{1, 3}, {2, 250}, {0, 7}};
        for (size_t i = 0; i < offers.size(); ++i)
        {
            auto* handler = dynamic_cast<cBuyHealthsOrGameMoney*>(handlerOf(offers[i]));
            ASSERT_NE(handler, nullptr);
            EXPECT_EQ(handler->getKind(), goods[i].first);
            EXPECT_EQ(handler->getAmount(), goods[i].second);
            EXPECT_EQ(caption(offers[i], 1), std::to_wstring(goods[i].second));
        }
        std::wstring priceText;
        // The expected text comes from the same formatter, given the type 1 and price 15 of the
        // XML, so the test does not depend on how a price is written.
        sPrice(1, 15).formatText(priceText);
        EXPECT_EQ(caption(offers[0], 0), priceText);

        // The first four commands differ from "buy" by a trailing space, an added letter, a
        // capital or by being empty. The exact one comes last, and the single event expected below
        // is for all five calls.
        for (const char* command : {"buy ", "buyx", "Buy", "", "buy"})
            handlerOf(offers[0])->onCommand(command);
        ASSERT_EQ(m_reports->m_events.size(), 1u);
        EXPECT_EQ(m_reports->m_events[0].name, "buy_healths_or_game_money_clicked");
    }

    // An engine that answers only the internet test, counting the no-network signals it raises.
    class cNetworkEngine : public Engine::iEngine
    {
    public:
        // The object listens to its own signal, so m_signals counts what is raised on this very
        // engine.
        cNetworkEngine() { noInternetSignal.connect(this, &cNetworkEngine::onNoInternet); }
        Engine::iWindow* getWindowHandle() const override { return nullptr; }
        void* getInstanceHandle() const override { return nullptr; }
        bool isInternetConnected() override { return m_online; }
        void onNoInternet(std::uint32_t) { ++m_signals; }
        bool m_online = false;
        int m_signals = 0;
    };

    TEST_F(BuyPagesTest, ARealMoneyBuyOnlyAsksForTheNetworkAndGrantsNothing)
    {
        auto page = makePage<cBuyPage>(offer("plain_pack"));
        cBuyCommandHandler* handler = handlerOf(offersOf(*page).at(0));
        ASSERT_NE(handler, nullptr);
        // The handler is never given this engine, so the test relies on its mere construction to
        // make it the one the handler asks.
        cNetworkEngine engine;
        const int stars = m_state->getStars(), coins = m_state->getCoins();
        for (bool online : {false, true})
        {
            SCOPED_TRACE(online);
            engine.m_online = online;
            // Reset in each pass, so the 1 expected offline cannot carry over into the online
            // pass, which expects 0.
            engine.m_signals = 0;
            handler->onCommand("buy");
            EXPECT_EQ(engine.m_signals, online ? 0 : 1);
            EXPECT_EQ(m_state->getStars(), stars);
            EXPECT_EQ(m_state->getCoins(), coins);
            // Unlike the goods offers, this buy leaves no event in the report system, online or
            // offline.
            EXPECT_TRUE(m_reports->m_events.empty());
        }
        // Disconnected while both the signal and its listener, members of the same object, are
        // still alive.
        engine.noInternetSignal.disconnect(&engine, &cNetworkEngine::onNoInternet);
    }

    TEST_F(BuyPagesTest, TheAmountGoesIntoTheFirstPlaceholderOnly)
    {
        // Only the last argument, the amount of 42, should show up in the texts below.
        cBuyHealthsOrGameMoney pack("k", sPrice(1, 1), 1, 42);
        struct Case
        {
            const wchar_t* text;
            const wchar_t* shown;
        };
        const std::string layout = "<text font=\"fonts/regular_16.fnt\" texture=\"fonts/regular_16.png\" string=\"\"/>";
        Engine::cXML node(reinterpret_cast<const uint8_t*>(layout.data()), layout.size());
        // The second %d stays as it is, and %s is neither filled nor counted as the first
        // placeholder: "%s %d" becomes "%s 42". A text without a placeholder comes back unchanged.
        for (const Case c : {Case{L"Get %d lives", L"Get 42 lives"}, Case{L"%d and %d", L"42 and %d"}, Case{L"%s %d", L"%s 42"}, Case{L"none", L"none"}})
        {
            guiText text(1, &node);
            text.setText(c.text);
            putAmountIntoText(&text, &pack);
            EXPECT_EQ(text.getText(), c.shown);
        }
        // A null text must be accepted; there is nothing to compare, the call just has to return.
        putAmountIntoText(nullptr, &pack);
    }
}
