// The bank on its default layout with the real dialog manager, game state and events store: the
// page switching with its seasonal names, the season in force and the lives page's rule, the
// bank waiting while the shell's exit confirmation is shown, the delayed page and its
// glowing counter, a tab click dropping it, the unseen-offers badge, the not-enabled notice, and
// the free page's items following the events store.
#include "mainmenutestkit.h"

#include "../common/recordingreports.h"

#include "bank/balancecommands.h"
#include "bank/bankdialog.h"
#include "bank/conversionpage.h"
#include "bank/freepage.h"
#include "common/achievementids.h"
#include "common/bankrequests.h"
#include "common/shellservices.h"
#include "common/shellstate.h"
#include "common/xmlrelease.h"
#include "controls/dialog.h"
#include "controls/pagedslider.h"
#include "events/eventsstore.h"
#include "events/seasonalmanagers.h"
#include "events/freemoneyeventinfo.h"
#include "game/animatedtext.h"
#include "shop/collection/currenciesinfobar.h"
#include "gui/guibutton.h"
#include "gui/guitext.h"
#include "ui/configurableguiunion.h"
#include "clock.h"
#include "xml/xml.h"

#include <fstream>
#include <iterator>

namespace
{
    using namespace mainmenutest;

    // The bank's tabs (120 x 44 at y 80) and close on the 960 x 640 layout.
    constexpr int kTabsY = 102, kConversionTabX = 260, kOkX = 240 + 240, kOkY = 176 + 240;

    // A free-money row: its "amount" text and "get" button.
    std::string freeAction(const std::string& name, const std::string& attributes)
    {
        // The attributes go in as raw XML, so a row may leave some out: extra_bonus has no
        // priority, which the sorting case uses. The two tags are how the row's amount text and
        // button are told apart.
        return "<" + name + " " + attributes + " size=\"200,180\"><text tag=\"amount\" font=\"fonts/regular_16.fnt\" texture=\"fonts/regular_16.png\" string=\"\" size=\"180,20\"/>" +
               boxButton("button", 10, 100, 180, 50, "FF20A020", " tag=\"get\"") + "</" + name + ">";
    }

    // Everything a bank case touches is reached through globals (store, bank, page names, season
    // managers, clock, appMode). SetUp and TearDown therefore carry the burden of keeping one
    // case's state from reaching the next.
    class BankTest : public MainMenuTest
    {
    protected:
        void SetUp() override
        {
            MainMenuTest::SetUp();
            copyGameData("bank");
            // Written after copyGameData, so that this short list replaces the copied free page
            // and not the other way round. The priorities 3, 1 and none, and the "nothing" and
            // "mopub" rows, are what the FreePageTest cases check.
            std::ofstream(dataFolder() + "bank/free_page.xml", std::ios::trunc)
                << "<free_page><free_actions>" << freeAction("daily_bonus", "amount=\"5\" reward_type=\"stars\" priority=\"1\"")
                << freeAction("weekly_bonus", "amount=\"7\" reward_type=\"coins\" priority=\"3\"") << freeAction("extra_bonus", "amount=\"2\" reward_type=\"coins\"")
                << freeAction("mopub", "amount=\"9\" reward_type=\"coins\"") << freeAction("nothing", "amount=\"0\" reward_type=\"none\"")
                << "</free_actions></free_page>";
            startContent();
            addAchievementOffer();
            startState();
            m_store = std::make_unique<cEventsStore>();
            setEventsStore(m_store.get());
            // The season case leaves these globals on whatever page was last in force, so each
            // case starts again from the plain names.
            setCurrentBuyPageName("buy_page");
            setCurrentConversionPageName("conversion_page");
        }

        void TearDown() override
        {
            // The globals are cleared before the objects behind them go. The bank is destroyed
            // before the store, since its free page follows the store's events, and the clock is
            // detached because m_clock dies with the fixture.
            setExitConfirmation(nullptr);
            setHalloween2014Manager(nullptr);
            setNewYear2015Manager(nullptr);
            Engine::setClock(nullptr);
            setBankDialog(nullptr);
            m_bank.reset();
            setEventsStore(nullptr);
            m_store.reset();
            appMode = kModeNone;
            MainMenuTest::TearDown();
        }

        // Free-money events stored before anything follows the store.
        void storeFreeMoney(std::initializer_list<const char*> names)
        {
            for (const char* name : names)
                m_store->postEvent(new cFreeMoneyEventInfo(name), 0);
            // postEvent only queues an event; it enters the store at the flush. Without this line
            // a bank or page made next would find nothing stored.
            m_store->flushPending();
        }

        // The achievement whose free-page row has a command handler (free-money rows of the
        // names the store keeps have none).
        static constexpr const char* kAchievement = "HeroOfEpisode1";
        void storeAchievement()
        {
            registerAchievements();
            m_store->postEvent(new cAchievementEventInfo(std::string(kAchievement)), 0);
            m_store->flushPending();
        }

        // The achievement's item in the copied notices gains a free-page row.
        void addAchievementOffer()
        {
            const std::string path = dataFolder() + "common/notifications.xml";
            std::ifstream in(path);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const std::string item = std::string("<item name=\"") + kAchievement + "\"";
            // The inner find locates the item and the outer one the end of its opening tag, so the
            // row becomes the item's first child. If the item is missing, the inner result is
            // npos, the outer search from there is npos too, and the one assertion below covers
            // both.
            const size_t at = text.find('>', text.find(item));
            ASSERT_NE(at, std::string::npos);
            text.insert(at + 1, "<free_page size=\"200,180\">" + boxButton("button", 10, 100, 180, 50, "FF20A020", " tag=\"get\"") + "</free_page>");
            std::ofstream(path, std::ios::trunc) << text;
        }

        // Registers the bank before showing it, so that the free functions of bankrequests and
        // balancecommands reach this same object, then runs 30 frames to let it settle. The
        // reference holds until TearDown resets m_bank.
        cBankDialog& openBank()
        {
            m_bank = std::make_unique<cBankDialog>();
            setBankDialog(m_bank.get());
            m_bank->show();
            for (int i = 0; i < 30; ++i)
                managerFrame();
            return *m_bank;
        }

        // The pages shown, by name.
        std::vector<std::string> activePages()
        {
            // Returns every visible page and not just the first, so comparing it with a one-name
            // list also proves that the previous page was hidden. An empty list means that no page
            // is shown.
            std::vector<std::string> shown;
            for (int i = 0; i < kBankPageNameCount; ++i)
                if (guiObject* page = m_bank->getChild(getBankPageName(i)); page && page->isVisible())
                    shown.push_back(getBankPageName(i));
            return shown;
        }

        // Gives null when the child is missing or is not an animated text.
        const cAnimatedText* counter(const char* name) { return dynamic_cast<cAnimatedText*>(m_bank->getChild(name)); }

        bool visible(const char* name)
        {
            // A missing child counts as hidden.
            guiObject* child = m_bank->getChild(name);
            return child && child->isVisible();
        }

        // Declared before m_bank, so that even plain member destruction, which runs in reverse
        // order, takes the bank down first.
        std::unique_ptr<cEventsStore> m_store;
        std::unique_ptr<cBankDialog> m_bank;
        // The clock the seasons read, once a case installs it.
        Engine::cManualClock m_clock;
    };

    TEST_F(BankTest, PagesSwitchToThePlainSeasonAndTheLivesPageNeedsPermission)
    {
        // The recorder is in place before the bank opens, and the checks read only the newest
        // report, the one sent by the latest showPage.
        progresstest::cScopedReports reports;
        cBankDialog& bank = openBank();
        EXPECT_EQ(activePages(), std::vector<std::string>{"buy_page"});
        EXPECT_FALSE(visible("buy")) << "the buy tab is hidden when the bank is built";
        EXPECT_FALSE(visible("free"));

        // No season manager is set, so a seasonal name resolves to the plain page, both on the
        // screen and in the current-name global.
        bank.showPage("buy_page_newyear");
        EXPECT_EQ(activePages(), std::vector<std::string>{"buy_page"});
        EXPECT_STREQ(getCurrentBuyPageName(), "buy_page");
        bank.showPage("conversion_page_halloween");
        EXPECT_EQ(activePages(), std::vector<std::string>{"conversion_page"});
        // The report carries the resolved name, not the "conversion_page_halloween" that was asked
        // for.
        EXPECT_EQ(reports.events().back().params, (std::vector<std::string>{"tab", "conversion_page"}));
        EXPECT_FALSE(visible("btn_buy_coins"));

        // A refused page still closes the one before it: the conversion page goes and nothing
        // takes its place.
        bank.showPage("buy_healths_page");
        EXPECT_TRUE(activePages().empty()) << "lives cannot be bought now: no page";
        EXPECT_TRUE(visible("btn_buy_coins"));
        EXPECT_TRUE(visible("btn_buy_stars"));
        // In the battle lives are sold.
        appMode = kModeMission;
        m_state->setResumedFromSave(false);
        bank.showPage("buy_healths_page");
        EXPECT_EQ(activePages(), std::vector<std::string>{"buy_healths_page"});
        // The lives tab is refreshed by the bank's update, so each change of appMode needs a frame
        // before the tab is checked.
        managerFrame();
        EXPECT_TRUE(visible("buy_healths"));
        appMode = kModeSelection;
        managerFrame();
        EXPECT_FALSE(visible("buy_healths"));
        // An unknown name behaves like a refused page: the last page is closed and none opens.
        bank.showPage("no_such_page");
        EXPECT_TRUE(activePages().empty());
    }

    TEST_F(BankTest, ADelayedPageComesBackAfterItsDelayWhileTheRightCounterGlows)
    {
        cBankDialog& bank = openBank();
        // With true the page is opened at once and is also due again after the delay; with false,
        // as further down, the page on screen stays until the delay ends.
        bank.showPageDelayed("buy_page", true);
        EXPECT_EQ(activePages(), std::vector<std::string>{"buy_page"});
        EXPECT_EQ(bank.getDelayedPage().m_counter, counter("info_coins"));
        // Switching pages from code leaves the pending page alone. Only then can the test see it
        // come back; a click on a tab would drop it.
        bank.showPage("conversion_page");
        // The delay is 0.7 s. Six frames of 0.1 s make 0.6 s, so the page is still pending, and
        // the further 0.15 s brings the total to 0.75 s and shows it.
        for (int i = 0; i < 6; ++i)
            managerFrame(0.1f);
        EXPECT_TRUE(bank.getDelayedPage().isPending());
        EXPECT_EQ(activePages(), std::vector<std::string>{"conversion_page"});
        managerFrame(0.15f);
        EXPECT_FALSE(bank.getDelayedPage().isPending());
        EXPECT_EQ(activePages(), std::vector<std::string>{"buy_page"});
        // The counter's speed must return to 1 when the delay ends, or it would go on counting at
        // the glow's speed.
        EXPECT_FLOAT_EQ(counter("info_coins")->getCountingSpeed(), 1.0f);

        bank.showPageDelayed("conversion_page", false);
        EXPECT_EQ(activePages(), std::vector<std::string>{"buy_page"}) << "not opened first";
        // The counter is chosen by the target page: coins for the buy page, stars for the
        // conversion page.
        EXPECT_EQ(bank.getDelayedPage().m_counter, counter("info_stars"));
    }

    TEST_F(BankTest, ATabClickDropsThePendingPage)
    {
        cBankDialog& bank = openBank();
        bank.showPageDelayed("buy_page", false);
        ASSERT_TRUE(bank.getDelayedPage().isPending());
        clickWith(kConversionTabX, kTabsY, [&] { managerFrame(); });
        EXPECT_FALSE(bank.getDelayedPage().isPending());
        EXPECT_EQ(activePages(), std::vector<std::string>{"conversion_page"});
        // Ten frames of 0.1 s make a full second, well past the 0.7 s after which a page still
        // pending would have replaced this one.
        for (int i = 0; i < 10; ++i)
            managerFrame(0.1f);
        EXPECT_EQ(activePages(), std::vector<std::string>{"conversion_page"}) << "the dropped page never shows";
    }

    // A season's manager whose collecting period holds the clock's date (state 1), or one whose
    // period is long past (state 0 for a profile that never took part).
    template <typename tManager>
    std::unique_ptr<tManager> season(bool running)
    {
        // The running period spans 2030, around the manual clock's date in June; the other one
        // ended in February 2020. Both start times are equal, so no stage lies between them.
        const std::string dates = running ? "start_time=\"2030-01-01 00:00:00\" start_time_2=\"2030-01-01 00:00:00\" "
                                            "reward_time=\"2030-12-31 00:00:00\" end_time=\"2030-12-31 00:00:00\""
                                          : "start_time=\"2020-01-01 00:00:00\" start_time_2=\"2020-01-01 00:00:00\" "
                                            "reward_time=\"2020-02-01 00:00:00\" end_time=\"2020-02-01 00:00:00\"";
        const std::string text = "<season><survival_selector " + dates + "/></season>";
        Engine::cXML document(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        // The document dies when this function returns, so the manager has to take what it needs
        // from it while being constructed.
        return std::make_unique<tManager>(&document);
    }

    TEST_F(BankTest, TheBuyAndConversionPagesFollowTheSeasonThatCollects)
    {
        // Noon UTC: 1893456000 is the start of 2030, and 13608000 s more are 157.5 days. It lies
        // months from either end of the running period, so a time zone offset cannot move it
        // outside.
        m_clock.setWallSeconds(1907064000); // 2030-06-07
        Engine::setClock(&m_clock);
        // kNone sets no manager at all, while kOver sets one that exists but no longer collects.
        // Both must lead to the plain pages.
        enum eSeason
        {
            kNone,
            kRunning,
            kOver
        };
        // Halloween wins when both seasons collect, as in the fourth row. The fifth shows that it
        // is collecting that counts and not having a manager: a Halloween that is over gives way
        // to New Year, so the pages end in "_newyear".
        struct sCase
        {
            eSeason halloween, newYear;
            const char* suffix;
        } cases[] = {
            {kNone, kNone, ""},           {kRunning, kNone, "_halloween"}, {kNone, kRunning, "_newyear"},
            {kRunning, kRunning, "_halloween"}, {kOver, kRunning, "_newyear"}, {kOver, kOver, ""},
        };
        progresstest::cScopedReports reports;
        cBankDialog& bank = openBank();
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(testing::Message() << "Halloween " << c.halloween << ", New Year " << c.newYear);
            std::unique_ptr<cHalloween2014Manager> halloween;
            std::unique_ptr<cNewYear2015Manager> newYear;
            if (c.halloween != kNone)
                halloween = season<cHalloween2014Manager>(c.halloween == kRunning);
            if (c.newYear != kNone)
                newYear = season<cNewYear2015Manager>(c.newYear == kRunning);
            // For kNone get() gives null, which also clears the manager of the case before. The
            // bank is already open by now, so the pages follow only if the season is looked up at
            // each showPage and not once when the bank is built.
            setHalloween2014Manager(halloween.get());
            setNewYear2015Manager(newYear.get());

            const std::string buy = std::string("buy_page") + c.suffix;
            const std::string conversion = std::string("conversion_page") + c.suffix;
            // Any name of the buy page stands for the one in force.
            bank.showPage("buy_page_newyear");
            EXPECT_EQ(activePages(), std::vector<std::string>{buy});
            EXPECT_EQ(getCurrentBuyPageName(), buy);
            EXPECT_EQ(reports.events().back().params, (std::vector<std::string>{"tab", buy}));
            // The plain name is resolved too: in the second case it opens
            // "conversion_page_halloween".
            bank.showPage("conversion_page");
            EXPECT_EQ(activePages(), std::vector<std::string>{conversion});
            EXPECT_EQ(getCurrentConversionPageName(), conversion);
            bank.showPage("free_page");
            EXPECT_EQ(activePages(), std::vector<std::string>{"free_page"}) << "the free page has no season";
        }
    }

    TEST_F(BankTest, WhileTheShellsExitConfirmationIsShownTheBankWaits)
    {
        cBankDialog& bank = openBank();
        bank.showPageDelayed("conversion_page", false);
        cDialog confirmation;
        confirmation.show(true);
        setExitConfirmation(&confirmation);
        // The bank is updated directly here and not through managerFrame, so that its result can
        // be checked: 0 while the confirmation holds it back.
        clickWith(kConversionTabX, kTabsY, [&] { EXPECT_EQ(bank.update(1.0f / 60.0f), 0); });
        // A full second passes, more than the 0.7 s delay, so a timer that still ran would have
        // opened the conversion page.
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(bank.update(0.1f), 0);
        EXPECT_TRUE(bank.getDelayedPage().isPending()) << "the delay does not run";
        EXPECT_EQ(activePages(), std::vector<std::string>{"buy_page"}) << "the tab click went unseen";

        confirmation.show(false);
        // The confirmation is still registered here, only hidden, so what blocks the bank is its
        // being shown. This frame counts the first 0.1 s of the delay; the seven below bring it to
        // 0.8 s and the page opens.
        managerFrame(0.1f);
        EXPECT_TRUE(bank.getDelayedPage().isPending()) << "a hidden confirmation blocks nothing";
        setExitConfirmation(nullptr);
        for (int i = 0; i < 7; ++i)
            managerFrame(0.1f);
        EXPECT_FALSE(bank.getDelayedPage().isPending());
        EXPECT_EQ(activePages(), std::vector<std::string>{"conversion_page"});
    }

    TEST_F(BankTest, TheBadgeCountsUnseenOffersOnlyWhileTheFreePageIsHidden)
    {
        // Stored before the bank is built, so its free page has to pick up what is already there.
        // Three offers are stored, yet the badge says 1, because the two free-money rows have no
        // handler.
        storeFreeMoney({"daily_bonus", "weekly_bonus"});
        storeAchievement();
        cBankDialog& bank = openBank();
        EXPECT_TRUE(visible("number"));
        EXPECT_TRUE(visible("number_back"));
        EXPECT_EQ(dynamic_cast<guiText*>(bank.getChild("number"))->getText(), L"1") << "only rows with a handler count";
        EXPECT_EQ(countBankNewFreeOffers(), 1);
        bank.showPage("free_page");
        // Showing the page is not enough: the offers are marked as seen by its update, which needs
        // this frame.
        managerFrame();
        EXPECT_FALSE(visible("number"));
        EXPECT_EQ(countBankNewFreeOffers(), 0);
        bank.showPage("buy_page");
        managerFrame();
        EXPECT_FALSE(visible("number")) << "seen once, the offer is no longer new";
    }

    TEST_F(BankTest, TheDeveloperCommandShowsTheNotEnabledNoticeAndOkHidesIt)
    {
        cBankDialog& bank = openBank();
        EXPECT_TRUE(runBalanceCommand("open_notenabled_ads"));
        // The notice gets its frames to appear before the click and again to disappear after it.
        // The bank must stay open, as OK closes only the notice.
        for (int i = 0; i < 30; ++i)
            managerFrame();
        ASSERT_TRUE(bank.getNoenableDialog()->isVisible());
        clickWith(kOkX, kOkY, [&] { managerFrame(); });
        for (int i = 0; i < 30; ++i)
            managerFrame();
        EXPECT_FALSE(bank.getNoenableDialog()->isVisible());
        EXPECT_TRUE(bank.isVisible());
    }

    TEST_F(BankTest, ABankThatCannotOpenStillAnswersPageRequests)
    {
        // Without a dialog manager the bank cannot open: asking for a page must not ask again
        // and again.
        cDialogsManager* manager = g_dialogsManager;
        // The manager is put back before the bank leaves its scope and before TearDown, both of
        // which come after the last check.
        g_dialogsManager = nullptr;
        cBankDialog bank;
        bank.showPage("free_page");
        bank.show();
        g_dialogsManager = manager;
        EXPECT_FALSE(bank.isVisible());
    }

    TEST_F(BankTest, WithoutABankRequestsDoNothing)
    {
        setBankDialog(nullptr);
        showBankBuyPage(0);
        showBankPage("free_page");
        EXPECT_EQ(countBankNewFreeOffers(), 0);
        EXPECT_EQ(getBankDialog(), nullptr);
    }

    // ---- the free page ----

    class FreePageTest : public BankTest
    {
    protected:
        // Builds a page by itself, without a bank around it. Its document holds just the slider
        // and the "no_free" text; the offers' rows are not in it.
        std::unique_ptr<cFreePage> makePage()
        {
            const std::string text = "<free_page><supply_slider icons_scheme=\"3,1\"/><text tag=\"no_free\" font=\"fonts/regular_16.fnt\" "
                                     "texture=\"fonts/regular_16.png\" string=\"none\"/></free_page>";
            Engine::cXML document(reinterpret_cast<const uint8_t*>(text.data()), text.size());
            return std::make_unique<cFreePage>(7, &document);
        }

        // Turns the slider's items back into event names. A row is a child named by its event's
        // id, so ids 0 to 63 are tried until the child is the same object as the item. The outer
        // loop follows the slider, so the result keeps the order on screen, which the sorting case
        // depends on.
        static std::vector<std::string> listed(cFreePage& page)
        {
            std::vector<std::string> names;
            cEventsStore* store = getEventsStore();
            for (guiObject* item : page.getSlider()->getItems())
                for (size_t id = 0; id < 64; ++id)
                    if (page.getChild(std::to_string(id)) == item)
                        names.push_back(store->findEventById(static_cast<int32_t>(id))->getUniqueName());
            return names;
        }

        static bool noFreeShown(cFreePage& page) { return page.getChild("no_free")->isVisible(); }
    };

    TEST_F(FreePageTest, StoredOffersAreListedAtOnceSortedByPriorityAndRefusedOnesNever)
    {
        // Six events are posted and three are listed, by falling priority: weekly_bonus with 3,
        // daily_bonus with 1, then extra_bonus with none. "nothing" gives no reward, "unknown" has
        // no row in the layout, and "mopub" is refused although its row has an amount.
        storeFreeMoney({"daily_bonus", "extra_bonus", "mopub", "weekly_bonus", "nothing", "unknown"});
        auto page = makePage();
        page->update(0.0f);
        EXPECT_EQ(listed(*page), (std::vector<std::string>{"weekly_bonus", "daily_bonus", "extra_bonus"}));
        EXPECT_FALSE(noFreeShown(*page));
    }

    TEST_F(FreePageTest, ItemsFollowTheStoreAndTheLastRemovedShowsNoFree)
    {
        auto page = makePage();
        EXPECT_TRUE(noFreeShown(*page));
        // The page exists already this time, so the flush itself must add the item: no update runs
        // before the checks.
        storeFreeMoney({"daily_bonus"});
        EXPECT_EQ(listed(*page), std::vector<std::string>{"daily_bonus"});
        EXPECT_FALSE(noFreeShown(*page));
        cEventInfo* event = m_store->findEventByName("daily_bonus");
        // Marking the event done does not remove it yet; the flush does, and the page drops its
        // item in the same step.
        event->markDone();
        m_store->flushPending();
        EXPECT_TRUE(listed(*page).empty());
        EXPECT_TRUE(noFreeShown(*page));
        // One more update goes over the page after its last item was removed.
        page->update(0.0f);
    }

    TEST_F(FreePageTest, UnseenOffersFallToZeroAfterOneVisibleUpdateEachPostedOnce)
    {
        storeAchievement();
        auto page = makePage();
        EXPECT_EQ(page->countNewFreeOffers(), 1);
        page->setVisible(false);
        page->update(0.0f);
        EXPECT_EQ(page->countNewFreeOffers(), 1) << "a hidden page sees nothing";
        page->setVisible(true);
        page->update(0.0f);
        EXPECT_EQ(page->countNewFreeOffers(), 0);
        cEventInfo* event = m_store->findEventByName(kAchievement);
        // Seeing the offer queues its event once more with state 1. After the flush nothing is
        // pending, which reads as -1, and another visible update must not queue it again.
        EXPECT_EQ(m_store->getPendingState(event), 1);
        m_store->flushPending();
        page->update(0.0f);
        EXPECT_EQ(m_store->getPendingState(event), -1) << "posted once";
    }
}

namespace
{
    // A point of the game screen (in steps of 4) that the widget's own hit test takes.
    bool pointOn(guiObject* widget, int& x, int& y)
    {
        // The scan goes row by row from the top left, with the caller's x and y as loop variables,
        // so on success they hold the first point hit. On failure they are left at 960 and 640,
        // off the screen.
        for (y = 0; y < 640; y += 4)
            for (x = 0; x < 960; x += 4)
                if (widget->isInside(Engine::cVector2(static_cast<float>(x), static_cast<float>(y))))
                    return true;
        return false;
    }

    // A trade of coins the player lacks: the coins counter glows for 0.7 s, then the bank turns to
    // its buy page; the balances stay.
    TEST_F(BankTest, CoinsShortForATradeShowTheBuyPageAfterTheCountersGlow)
    {
        m_state->setCoins(50);
        m_state->setStars(3);
        cBankDialog& bank = openBank();
        bank.showPage("conversion_page");
        managerFrame();
        auto* page = dynamic_cast<cConvertionPage*>(bank.getChild("conversion_page"));
        ASSERT_NE(page, nullptr);
        ASSERT_FALSE(page->getSlider()->getItems().empty());
        // The slider is typed on plain gui objects, so the cast also proves that the page's first
        // item is a trade. Its button has no name to look up and is found by type among the
        // children; the last one found is used.
        auto* trade = dynamic_cast<cConversionUnion*>(page->getSlider()->getItems().front());
        ASSERT_NE(trade, nullptr);
        guiButton* button = nullptr;
        for (guiObject* child : trade->getChildren().getObjects())
            if (auto* found = dynamic_cast<guiButton*>(child))
                button = found;
        ASSERT_NE(button, nullptr);
        int x = 0, y = 0;
        ASSERT_TRUE(pointOn(button, x, y));

        // The point found lies on the button's topmost row, so the click goes 8 pixels further
        // right and down, away from the edge.
        clickWith(x + 8, y + 8, [&] { managerFrame(); });
        EXPECT_EQ(activePages(), std::vector<std::string>{"conversion_page"}) << "not at once";
        ASSERT_TRUE(bank.getDelayedPage().isPending());
        EXPECT_EQ(bank.getDelayedPage().m_counter, counter("info_coins"));
        EXPECT_FLOAT_EQ(counter("info_coins")->getCountingSpeed(), sDelayedBankPage::kCountingSpeed);
        // As with any delayed page, 0.6 s is too short and 0.75 s is past the 0.7 s. In between
        // the player still sees the conversion page with the coins counter glowing.
        for (int i = 0; i < 6; ++i)
            managerFrame(0.1f);
        EXPECT_EQ(activePages(), std::vector<std::string>{"conversion_page"});
        managerFrame(0.15f);
        EXPECT_FALSE(bank.getDelayedPage().isPending());
        EXPECT_EQ(activePages(), std::vector<std::string>{"buy_page"});
        EXPECT_FLOAT_EQ(counter("info_coins")->getCountingSpeed(), 1.0f);
        // The refused trade takes no coins and gives no stars.
        EXPECT_EQ(m_state->getCoins(), 50);
        EXPECT_EQ(m_state->getStars(), 3);
    }
}

namespace
{
    // The currencies bar of the collections screens counts the bank's new free offers on its
    // badge, shown only while there are some; without a bank there are none, so no dead badge.
    TEST_F(BankTest, TheCurrenciesBarsBadgeCountsTheBanksNewFreeOffers)
    {
        storeAchievement();
        Engine::iXML* document = getExistingXml("game/collections_edit_view.xml");
        Engine::iXML* node = nullptr;
        ASSERT_TRUE(document && document->getChild("currencies_info_bar", node) && node);
        cCurrenciesInfoBar bar;
        // The node points into the document, so the document is released only after the bar has
        // loaded from it.
        bar.load(node);
        releaseXml(document);
        auto* badge = dynamic_cast<guiButton*>(bar.getChild("free_action"));
        ASSERT_NE(badge, nullptr);
        ASSERT_NE(badge->getCaption(0), nullptr);
        // The offer is already stored, so the hidden badge is due to the missing bank and not to a
        // lack of offers.
        bar.update(1.0f / 60.0f);
        EXPECT_FALSE(badge->isVisible()) << "no bank, nothing to open";

        cBankDialog& bank = openBank();
        // The bar asks for the count in its own update, so it must be updated after every change
        // in the bank before the badge is read.
        bar.update(1.0f / 60.0f);
        EXPECT_TRUE(badge->isVisible());
        EXPECT_EQ(badge->getCaption(0)->getText(), L"1");
        bank.showPage("free_page");
        // This frame lets the free page mark the offer as seen; the bar's next update then finds a
        // count of 0 and hides the badge.
        managerFrame();
        bank.showPage("buy_page");
        managerFrame();
        bar.update(1.0f / 60.0f);
        EXPECT_FALSE(badge->isVisible()) << "the offer was seen";
    }
}
