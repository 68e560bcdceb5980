// The message rows' command handlers over the real events store, game state and GUI widgets on the
// offscreen device: the done mark and the free-money row's texts, which commands each handler takes
// and what it does, the records' choice of handler, the descriptions the handlers fill, and what
// a handler does once its record is gone.
#include "actions/actionsmanager.h"
#include "actions/bonusactionbase.h"
#include "mainmenutestkit.h"

#include "../../common/recordingnotices.h"
#include "../../common/recordingreports.h"
#include "recordingdesktop.h"

#include "common/appsettings.h"
#include "common/shellservices.h"
#include "common/mopubmanager.h"
#include "common/purchases.h"
#include "common/tutorialmanager.h"
#include "events/actions/freemoneyaction.h"
#include "events/freemoneyeventinfo.h"
#include "events/eventsstore.h"
#include "events/recievestarseventinfo.h"
#include "events/actions/recieverewardactions.h"
#include "events/seasonalmanagers.h"
#include "events/seasonalrewardeventinfo.h"
#include "events/actions/simplemessageactions.h"
#include "events/simplemessageeventinfo.h"
#include "gui/guitext.h"
#include "ui/configurableguiunion.h"

#include "clock.h"
#include "engine/engine.h"
#include "textencoding.h"
#include "xml/xml.h"

#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <typeinfo>

namespace
{
    using namespace mainmenutest;
    using progresstest::cRecordingNotices;
    using progresstest::cScopedReports;

    // Starts with a blank because text() puts it straight after the closing quote of the tag
    // attribute.
    const char* const kText = R"( font="fonts/regular_16.fnt" texture="fonts/regular_16.png" size="180,20")";

    // The string goes into the XML unescaped, so it has to be free of double quotes, ampersands
    // and opening angle brackets. Placeholders such as %d pass through untouched for the handlers
    // to fill.
    std::string text(const char* tag, const std::string& string)
    {
        return std::string("<text tag=\"") + tag + "\"" + kText + " string=\"" + string + "\"/>";
    }

    // The tag is the name getChild() finds the image by. The tests only look at whether the image
    // is visible, so its size and colour don't matter.
    std::string image(const char* tag)
    {
        return std::string("<image tag=\"") + tag + "\" rect=\"0,0,8,8\" color=\"FFFFFFFF\"/>";
    }

    // An engine that answers only the internet test.
    class cNetworkEngine : public Engine::iEngine
    {
    public:
        Engine::iWindow* getWindowHandle() const override { return nullptr; }
        void* getInstanceHandle() const override { return nullptr; }
        bool isInternetConnected() override { return m_online; }
        // Starts offline, so a test has to switch it on before it expects anything that needs a
        // connection.
        bool m_online = false;
    };

    // The test sets the event state through m_state and reads from m_presented how often the
    // rewards were asked for; nothing is really handed out.
    class cTestHalloweenManager : public cHalloween2014Manager
    {
    public:
        int getEventState() const override { return m_state; }
        bool presentRewards() override
        {
            ++m_presented;
            return true;
        }
        int m_state = 0;
        int m_presented = 0;
    };

    // Each test gets its own store, clock and rows. The store and the clock are reached by the
    // game code through global pointers, so SetUp publishes them and TearDown withdraws them
    // before they are destroyed.
    class EventActionsTest : public MainMenuTest
    {
    protected:
        void SetUp() override
        {
            MainMenuTest::SetUp();
            // A fixed wall time, moved only by hand, keeps cool-downs from depending on how long a
            // test runs.
            m_clock.setWallSeconds(1700000000);
            Engine::setClock(&m_clock);
            // Three entries for three cases: daily_bonus pays 25 coins with a cool-down of 0.5
            // hours, no_reward has an amount but no reward type, and zero has a type but nothing
            // to pay.
            writeData("bank/free_page.xml", "<free_page><free_actions><daily_bonus amount=\"25\" reward_type=\"coins\" coldown=\"0.5\"/>"
                                            "<no_reward amount=\"25\" reward_type=\"none\"/><zero amount=\"0\" reward_type=\"stars\"/>"
                                            "</free_actions></free_page>");
            // Files the file manager indexes when the content starts.
            writeData("message_center/message_center.xml",
                      "<message_center><messages><with_action action=\"show_begginerspack and more\"/><no_action/>"
                      "<bonus_action action=\"\"/></messages></message_center>");
            // Three stars for a video, which is why two videos pay 6 in the video row's test.
            writeData("common/mopub_manager.xml", "<mopub currency=\"1\" count_reward=\"3\"/>");
            startContent();
            startState();
            // The fixture keeps ownership; setEventsStore() is only handed the raw pointer.
            m_store = std::make_unique<cEventsStore>();
            setEventsStore(m_store.get());
        }

        void TearDown() override
        {
            // Rows go first: they own the handlers, which look their records up in the store. The
            // global store pointer is then cleared before the store itself is freed.
            m_rows.clear();
            setEventsStore(nullptr);
            m_store.reset();
            Engine::setClock(nullptr);
            MainMenuTest::TearDown();
        }

        // The name is relative to the data folder. Missing parent folders are made, and a file of
        // the same name is replaced.
        void writeData(const std::string& name, const std::string& content)
        {
            std::filesystem::create_directories(std::filesystem::path(dataFolder() + name).parent_path());
            // The stream is a temporary, so the file is written out and closed by the end of this
            // statement and can be read by the next one.
            std::ofstream(dataFolder() + name, std::ios::trunc) << content;
        }

        // A record in the store, delivered.
        template <typename tEvent>
        tEvent* store(tEvent* event)
        {
            // Posting with 0 only queues the record; flushPending() puts it into the store.
            // Posting with 3 is how the tests take a record out again, and the pointer returned
            // here must not be used after that.
            m_store->postEvent(event, 0);
            m_store->flushPending();
            return event;
        }

        // A row of those children with the action attached to it (the row owns it).
        cConfigurableGuiUnion* row(cActionForEvent* action, int32_t eventId, const std::string& children)
        {
            // A named local, so the bytes stay alive for as long as node may read them.
            const std::string layout = "<row size=\"200,180\">" + children + "</row>";
            Engine::cXML node(reinterpret_cast<const uint8_t*>(layout.data()), layout.size());
            // Rows are numbered from 1 and kept until TearDown. They are held by pointer, so the
            // raw pointers returned for earlier rows stay valid when the vector grows.
            m_rows.push_back(std::make_unique<cConfigurableGuiUnion>(static_cast<int>(m_rows.size()) + 1, nullptr, nullptr));
            cConfigurableGuiUnion* owner = m_rows.back().get();
            owner->load(&node);
            // The id has to be set before attach(), since attaching already looks the record up to
            // fill the row's texts. With the id set later, the amount and the descriptions would
            // keep their placeholders.
            action->m_eventId = eventId;
            action->attach(owner, false);
            return owner;
        }

        // The child must exist in the row's layout: its pointer is used unchecked.
        static bool shown(cConfigurableGuiUnion* owner, const char* name) { return owner->getChild(name)->isVisible(); }
        static std::wstring textOf(cConfigurableGuiUnion* owner, const char* name) { return dynamic_cast<guiText*>(owner->getChild(name))->getText(); }

        // The "action" values of the taps reported.
        static std::vector<std::string> taps(cScopedReports& reports)
        {
            // The value is the second parameter, so reports with another parameter count are
            // passed over before params[1] is read. The order of the reports is kept, and the
            // tests compare it.
            std::vector<std::string> actions;
            for (const auto& event : reports.events())
                if (event.name == "tap_action_in_message_center" && event.params.size() == 2)
                    actions.push_back(event.params[1]);
            return actions;
        }

        // Declared ahead of the store and the rows, so it is destroyed after both.
        Engine::cManualClock m_clock;
        std::unique_ptr<cEventsStore> m_store;
        std::vector<std::unique_ptr<cConfigurableGuiUnion>> m_rows;
    };

    // The amount starts as "x" so that a text nobody touched can be told from a filled one. The
    // button is looked up by its tag, "get", which is also the command the free-money handlers
    // take.
    const std::string kFreeRow = image("check_box") + text("amount", "x") + boxButton("button", 10, 100, 180, 50, "FF20A020", " tag=\"get\"");

    TEST_F(EventActionsTest, TheFreeMoneyRowMirrorsItsRecordAndShowsItsAmount)
    {
        auto* bonus = store(new cFreeMoneyEventInfo("daily_bonus"));
        cConfigurableGuiUnion* owner = row(new cFreeMoneyAction(), bonus->m_id, kFreeRow);
        // Checked before the first update: the amount is written while the handler is attached.
        EXPECT_EQ(textOf(owner, "amount"), L"\u00AE 25") << "the coin glyph, a blank and the amount";
        owner->update(0.0f);
        EXPECT_FALSE(shown(owner, "check_box"));
        EXPECT_TRUE(shown(owner, "get"));
        EXPECT_TRUE(shown(owner, "amount"));

        bonus->markDone();
        // The store is updated before the row, because the row only mirrors what its record says
        // at that moment.
        m_store->update(0.0f);
        owner->update(0.0f);
        EXPECT_TRUE(shown(owner, "check_box"));
        EXPECT_FALSE(shown(owner, "get"));
        EXPECT_FALSE(shown(owner, "amount"));

        // The cool-down (half an hour) over, the record is new again and so is the row.
        m_clock.advanceMicroseconds(1801ull * 1000000);
        // The clock has moved 1801 seconds, one past the 0.5 hours = 1800 seconds of daily_bonus.
        // The record changes only when the store is updated, not by the passing of time itself.
        m_store->update(0.0f);
        m_store->update(0.0f);
        // An assertion that ends the test, since the row's checks below mean nothing while the
        // record is still done.
        ASSERT_FALSE(bonus->isDone());
        owner->update(0.0f);
        EXPECT_FALSE(shown(owner, "check_box"));
        EXPECT_TRUE(shown(owner, "get"));

        // Records without a reward or amount leave the text as it was.
        for (const char* name : {"no_reward", "zero"})
        {
            auto* other = store(new cFreeMoneyEventInfo(name));
            // Each name fails a different condition: no_reward has the amount 25 but the type
            // "none", zero has the type "stars" but the amount 0.
            EXPECT_EQ(textOf(row(new cFreeMoneyAction(), other->m_id, kFreeRow), "amount"), L"x") << name;
        }
    }

    TEST_F(EventActionsTest, AnActionWhoseRecordIsGoneReadsItAsDoneAndDoesNothing)
    {
        auto* note = store(new cSimpleMessageEventInfo("note"));
        // The row made on the next line owns the action; the raw pointer is kept only to read
        // m_checked and to send commands.
        auto* action = new cActionForEvent();
        cConfigurableGuiUnion* owner = row(action, note->m_id, image("check_box"));
        owner->update(0.0f);
        EXPECT_FALSE(action->m_checked);
        // Posted with 3, the record leaves the store, and the row's next update no longer finds
        // its id.
        m_store->postEvent(note, 3);
        m_store->flushPending();
        owner->update(0.0f);
        EXPECT_TRUE(action->m_checked);
        EXPECT_TRUE(shown(owner, "check_box"));
        action->onCommand("anything");
        // Still empty after the command, so the handler has not posted anything in place of the
        // missing record.
        EXPECT_EQ(m_store->getEventCount(), 0u);

        // A gift already gone pays nothing.
        auto* gift = store(new cRecieveStarsEventInfo(7));
        auto* pay = new cRecieveStarsAction(7);
        row(pay, gift->m_id, "");
        const int stars = m_state->getStars();
        pay->onCommand("getstars");
        // The first command pays 7 and takes the record, so the second finds nothing left to pay:
        // the total is stars + 7, not stars + 14.
        pay->onCommand("getstars");
        EXPECT_EQ(m_state->getStars(), stars + 7) << "paid once";
    }

    TEST_F(EventActionsTest, EachFreeMoneyHandlerTakesOnlyGetAndTakesTheRecordWhenItsClassSays)
    {
        qmtest::cRecordingDesktop desktop;
        cScopedReports reports;
        m_settings->setString("network", "more_games_url", "https://example.com/games");
        const struct
        {
            // A factory and not a ready handler, because each handler is handed over to a row that
            // will own it.
            std::function<cFreeMoneyAction*()> make;
            bool takes;
            // Null where the handler is expected to report no tap at all.
            const char* tap;
        } cases[] = {
            {[] { return new cWatchPromoAction(); }, true, "WatchPromo"},
            {[] { return new cMoreOurGamesAction(); }, true, "MoreOurGames"},
            {[] { return new cRateMeAction(); }, true, "RateMe"},
            {[] { return new cSubscribeAction(); }, true, "Subscribe"},
            {[] { return new cTellAFriendAction(); }, true, "TellAFriend"},
            {[] { return new cSponsorPayAction(); }, false, nullptr},
            {[] { return new cTapjoyAction(); }, false, nullptr},
        };
        for (const auto& c : cases)
        {
            cFreeMoneyAction* action = c.make();
            // Names the handler's class in a failure, as the checks below are shared by all the
            // cases.
            SCOPED_TRACE(typeid(*action).name());
            // The handler before may have set this hint as done; without the reset the check after
            // "got" would fail for the next one.
            m_state->getTutorialManager()->setDone(10, false);
            auto* bonus = store(new cFreeMoneyEventInfo("daily_bonus"));
            row(action, bonus->m_id, kFreeRow);
            // Drops the reports of earlier handlers, so that the taps compared below belong to
            // this one alone.
            reports.events().clear();
            // A near miss of "get": the whole word has to match, and neither the record nor the
            // hint may change.
            action->onCommand("got");
            EXPECT_FALSE(bonus->isDone());
            EXPECT_FALSE(m_state->getTutorialManager()->isDone(10));
            action->onCommand("get");
            EXPECT_EQ(bonus->isDone(), c.takes);
            EXPECT_EQ(m_state->getTutorialManager()->isDone(10), c.takes) << "the bank hint is over";
            EXPECT_EQ(taps(reports), c.tap ? std::vector<std::string>{c.tap} : std::vector<std::string>{});
            // Takes the record out, so that the next handler starts with a new one that is not
            // done yet.
            m_store->postEvent(bonus, 3);
            m_store->update(0.0f);
        }
        // Compared after all the cases: exactly one address was opened, so the other handlers
        // opened none.
        EXPECT_EQ(desktop.opened, std::vector<std::string>{"https://example.com/games"});

        // Without the setting the games page opens nothing.
        m_settings->setString("network", "more_games_url", "");
        auto* bonus = store(new cFreeMoneyEventInfo("daily_bonus"));
        auto* games = new cMoreOurGamesAction();
        row(games, bonus->m_id, kFreeRow);
        games->onCommand("get");
        // The record is taken even though there was no page to open.
        EXPECT_TRUE(bonus->isDone());
        // Still the one address from the loop above.
        EXPECT_EQ(desktop.opened.size(), 1u);
    }

    TEST_F(EventActionsTest, AVideoRowShowsOnlyTheNetworkMessageOfflineAndPaysOnlineWithoutTakingTheRecord)
    {
        cNetworkEngine engine;
        auto* bonus = store(new cFreeMoneyEventInfo("daily_bonus"));
        auto* action = new cMoPubAction();
        cConfigurableGuiUnion* owner = row(action, bonus->m_id, kFreeRow);
        // The balance before any command; all the checks below are relative to it.
        const int stars = m_state->getStars();
        action->onCommand("get");
        EXPECT_EQ(m_state->getStars(), stars);
        EXPECT_FALSE(m_state->getTutorialManager()->isDone(10)) << "offline nothing else happens";

        engine.m_online = true;
        action->onCommand("get");
        EXPECT_EQ(m_state->getStars(), stars) << "no video manager, no video";
        // Constructing the manager is all it takes here for the same command to start paying.
        cMopubManager videos;
        owner->update(0.0f);
        EXPECT_TRUE(owner->getChild("get")->isEnabled());
        action->onCommand("get");
        action->onCommand("get");
        // Two commands at count_reward="3" each make 6.
        EXPECT_EQ(m_state->getStars(), stars + 6);
        EXPECT_FALSE(bonus->isDone()) << "the row can be used again";
    }

    TEST_F(EventActionsTest, RecordsChooseTheirRowsHandler)
    {
        const struct
        {
            // The last three rows test the lookup itself. with_action gets its handler from its
            // action attribute in message_center.xml, which need not match in full
            // ("show_begginerspack and more"). no_action has no such attribute and Bonus_action
            // differs in case, so both get the plain handler. bonus_action is chosen by its name,
            // its attribute being empty.
            const char* name;
            const std::type_info& type;
        } messages[] = {
            {"bonus_action", typeid(cActionForStartBonusActionEvent)},
            {"show_begginerspack", typeid(cActionShowBegginersPackActionEvent)},
            {"start_effective_defense_action", typeid(cActionEffectiveDefenceActionEvent)},
            {"new_world_event_action", typeid(cNewWorldEventAction)},
            {"rescue_deer_action", typeid(cRescueDeerAction)},
            {"with_action", typeid(cActionShowBegginersPackActionEvent)},
            {"no_action", typeid(cActionForEvent)},
            {"Bonus_action", typeid(cActionForEvent)},
        };
        for (const auto& m : messages)
        {
            // These records never enter the store, so the id is set by hand, and the test owns the
            // handler because no row takes it.
            cSimpleMessageEventInfo message(m.name);
            message.m_id = 5;
            std::unique_ptr<cActionForEvent> action(message.createAction());
            // typeid compares the exact class, so a handler derived from the expected one would
            // fail as well.
            EXPECT_EQ(typeid(*action), m.type) << m.name;
            EXPECT_EQ(action->m_eventId, 5) << m.name;
        }

        const struct
        {
            const char* name;
            // Null where the record makes no handler at all, as for rateme; the assertion in the
            // loop compares just that before the type is looked at.
            const std::type_info* type;
        } bonuses[] = {{"watchpromo", &typeid(cWatchPromoAction)}, {"moreourgames", &typeid(cMoreOurGamesAction)}, {"rateme", nullptr}};
        for (const auto& b : bonuses)
        {
            cFreeMoneyEventInfo bonus(b.name);
            bonus.m_id = 9;
            std::unique_ptr<cActionForEvent> action(bonus.createAction());
            ASSERT_EQ(action != nullptr, b.type != nullptr) << b.name;
            if (action)
            {
                EXPECT_EQ(typeid(*action), *b.type) << b.name;
                EXPECT_EQ(action->m_eventId, 9);
            }
        }

        cRecieveStarsEventInfo gift(4);
        gift.m_id = 3;
        std::unique_ptr<cActionForEvent> pay(gift.createAction());
        // Ends the test on a wrong type, which is what makes the static_cast below valid.
        ASSERT_EQ(typeid(*pay), typeid(cRecieveStarsAction));
        EXPECT_EQ(static_cast<cRecieveStarsAction*>(pay.get())->m_stars, 4);
        EXPECT_EQ(pay->m_eventId, 3);
        // The record and its handler are temporaries that live until the end of the statement,
        // long enough for typeid to read the handler's real class.
        EXPECT_EQ(typeid(*std::unique_ptr<cActionForEvent>(cRecieveHalloweenEventInfo().createAction())), typeid(cRecieveHalloweenRewardsAction));
        EXPECT_EQ(typeid(*std::unique_ptr<cActionForEvent>(cRecieveNewYear2015EventInfo().createAction())), typeid(cRecieveNewYear2015RewardsAction));
    }

    TEST_F(EventActionsTest, DescriptionsAreFilledWhenAttached)
    {
        // Deer rescue: three boxes of ten found.
        const std::string settingsText = "<a><common_settings APP_SETTINGS_HOLIDAY_4_PRIZE_BOX_COUNT=\"10\"/></a>";
        std::unique_ptr<Engine::cXML> settings(new Engine::cXML(reinterpret_cast<const uint8_t*>(settingsText.data()), settingsText.size()));
        readAppSettingsFrom(settings.get());
        // 0x25 is 100101 in binary: three bits set, one for each box found.
        m_state->setPrizeBoxWord1(0x25);
        // Only the first %dc is replaced, so the second stays in the text; %dt becomes the 10 from
        // the settings.
        EXPECT_EQ(textOf(row(new cRescueDeerAction(), 1, text("description", "%dc of %dt, %dc")), "description"), L"3 of 10, %dc");
        // Puts the settings back, so that the prize box count doesn't reach later checks.
        resetAppSettings();

        // Beginners pack: the price, then coins, stars and the extra count.
        writeData("game/beginers_pack_dialog.xml", "<d purchase_key=\"coins_pack_medium\" packstars=\"100\" packcoins=\"500\" packaddcount=\"2\"/>");
        cPurchases purchases;
        setPurchases(&purchases);
        // The order is fixed by the handler and not by the file, where packstars comes first: %s
        // is the price, then 500 coins, 100 stars and 2 more. A fourth %d has no value and stays.
        EXPECT_EQ(textOf(row(new cActionShowBegginersPackActionEvent(), 1, text("description", "%s: %d coins, %d stars, %d more, %d")), "description"),
                  L"$1.99: 500 coins, 100 stars, 2 more, %d");
        // The manager is a local of this test, so the global pointer must not outlive it.
        setPurchases(nullptr);

        // A gift of stars: its amount, the sender's icon hidden; nothing without the record.
        auto* gift = store(new cRecieveStarsEventInfo(12));
        const std::string giftRow = text("description", "Take %d stars") + image("sender_icon");
        cConfigurableGuiUnion* owner = row(new cRecieveStarsAction(12), gift->m_id, giftRow);
        EXPECT_EQ(textOf(owner, "description"), L"Take 12 stars");
        EXPECT_FALSE(shown(owner, "sender_icon"));
        // No record has the id 99, so the text keeps its %d although the handler itself knows the
        // amount 12.
        EXPECT_EQ(textOf(row(new cRecieveStarsAction(12), 99, giftRow), "description"), L"Take %d stars");

        // The bonus promotions' rows: unchanged without the actions, then filled from them.
        const std::string defenceRow = text("description", "Money x%d");
        // The last percent sign is plain text: "+%d%" with 30 becomes "+30%".
        const std::string bonusRow = text("description", "%s left: +%d%");
        EXPECT_EQ(textOf(row(new cActionEffectiveDefenceActionEvent(), 1, defenceRow), "description"), L"Money x%d");
        cConfigurableGuiUnion* bonusOwner = row(new cActionForStartBonusActionEvent(), 1, bonusRow);
        bonusOwner->update(0.0f);
        EXPECT_EQ(textOf(bonusOwner, "description"), L"%s left: +%d%");
        const char* kActions = "<actions><action tag=\"bonusaction\"><action percent=\"30\" time=\"86400\"/></action>"
                               "<action tag=\"effective_defence\"><action bonus_money_multiplier=\"2\"/></action></actions>";
        std::unique_ptr<Engine::cXML> document(new Engine::cXML(reinterpret_cast<const uint8_t*>(kActions), std::strlen(kActions)));
        installActionsManager(buildActions(document.get()));
        // Only the bonus action is started. The defence row below shows its multiplier 2 without
        // that.
        getActionsManager()->getAction(kActionBonus)->start();
        EXPECT_EQ(textOf(row(new cActionEffectiveDefenceActionEvent(), 1, defenceRow), "description"), L"Money x2");
        // New rows are made once the actions are there, rather than refreshing the ones attached
        // without them.
        bonusOwner = row(new cActionForStartBonusActionEvent(), 1, bonusRow);
        bonusOwner->update(0.0f);
        const std::wstring bonusText = textOf(bonusOwner, "description");
        // The remaining time's wording is left open: it is enough that the %s is gone and the 30
        // percent follow it.
        EXPECT_EQ(bonusText.find(L"%s"), std::wstring::npos) << Engine::wideToUtf8(bonusText);
        EXPECT_NE(bonusText.find(L"left: +30%"), std::wstring::npos) << Engine::wideToUtf8(bonusText);
        // Withdraws the actions, so that later tests start without a manager again.
        installActionsManager(nullptr);
    }

    TEST_F(EventActionsTest, RewardMessagesPayAndTakeTheirRecords)
    {
        cScopedReports reports;
        cRecordingNotices notices;
        auto* gift = store(new cRecieveStarsEventInfo(12));
        auto* pay = new cRecieveStarsAction(12);
        row(pay, gift->m_id, "");
        const int stars = m_state->getStars();
        // The gift listens to "getstars" and not to the "get" of the free-money rows, so this
        // changes nothing.
        pay->onCommand("get");
        EXPECT_FALSE(gift->isDone());
        pay->onCommand("getstars");
        EXPECT_TRUE(gift->isDone());
        EXPECT_EQ(m_state->getStars(), stars + 12);
        // A single notice, number 53, carrying the 12 stars paid.
        EXPECT_EQ(notices.m_notified, (std::vector<std::pair<int, int>>{{53, 12}}));

        // Halloween: any command takes the record; the manager presents the rewards only when its
        // event is over.
        cTestHalloweenManager manager;
        setHalloween2014Manager(&manager);
        for (int state : {0, 2})
        {
            // The count is never reset between the passes: it stays 0 after state 0 and reaches 1
            // after state 2. The record is taken in both.
            manager.m_state = state;
            auto* record = store(new cRecieveHalloweenEventInfo());
            auto* action = new cRecieveHalloweenRewardsAction();
            cConfigurableGuiUnion* owner = row(action, record->m_id, image("sender_icon"));
            EXPECT_FALSE(shown(owner, "sender_icon"));
            action->onCommand("accept_btn");
            EXPECT_TRUE(record->isDone());
            EXPECT_EQ(manager.m_presented, state == 2 ? 1 : 0);
        }
        // Cleared before the local manager goes out of scope.
        setHalloween2014Manager(nullptr);
        auto* newYear = store(new cRecieveNewYear2015EventInfo());
        auto* action = new cRecieveNewYear2015RewardsAction();
        row(action, newYear->m_id, "");
        action->onCommand("x");
        EXPECT_TRUE(newYear->isDone()) << "without a manager only the record is taken";
        // Covers the whole test in order. The ignored "get" has left no report, while Halloween
        // reports both times, even when no rewards are presented.
        EXPECT_EQ(taps(reports), (std::vector<std::string>{"RecieveStars", "recieve_halloween_rewards", "recieve_halloween_rewards",
                                                           "recieve_newyear_2015_rewards"}));
    }

    TEST_F(EventActionsTest, MessageButtonsTakeTheirCommandsOnly)
    {
        qmtest::cRecordingDesktop desktop;
        cScopedReports reports;

        // The web page: "watch" only, http or https only.
        auto* page = store(new cSimpleMessageEventInfo("page"));
        auto* watch = new cWatchSomethingInInternetAction("https://example.com/news");
        row(watch, page->m_id, "");
        // Not this handler's command, so the message stays and no page is opened.
        watch->onCommand("get");
        EXPECT_FALSE(page->isDone());
        watch->onCommand("watch");
        EXPECT_TRUE(page->isDone());
        EXPECT_EQ(desktop.opened, std::vector<std::string>{"https://example.com/news"});

        // The holiday world: "accept_btn" on a row only; without a message centre it only takes
        // the message.
        auto* world = store(new cSimpleMessageEventInfo("new_world"));
        // Never given to a row, so the test has to own it and set the id itself.
        auto loose = std::make_unique<cNewWorldEventAction>();
        loose->m_eventId = world->m_id;
        loose->onCommand("accept_btn");
        EXPECT_FALSE(world->isDone()) << "no row";
        auto* open = new cNewWorldEventAction();
        row(open, world->m_id, "");
        open->onCommand("decline_btn");
        EXPECT_FALSE(world->isDone());
        const int worldIndex = m_state->getCurrentWorld();
        open->onCommand("accept_btn");
        EXPECT_TRUE(world->isDone());
        // The message is gone but the player is still in the world where the command was given.
        EXPECT_EQ(m_state->getCurrentWorld(), worldIndex);

        // Bank pages and the beginners pack leave their messages; without a bank only the report.
        auto* offer = store(new cSimpleMessageEventInfo("offer"));
        // The three handlers share one message, which works only because none of them takes it;
        // each is owned by its row from the first line of the body on.
        for (cActionForEvent* action : std::initializer_list<cActionForEvent*>{new cOpenBankMessageAction("free_page"), new cActionForStartBonusActionEvent(),
                                                                               new cActionShowBegginersPackActionEvent()})
        {
            row(action, offer->m_id, "");
            action->onCommand("accept_btn");
        }
        EXPECT_FALSE(offer->isDone());
        // The effective-defence and deer messages are taken by any command.
        for (cActionForEvent* action : std::initializer_list<cActionForEvent*>{new cActionEffectiveDefenceActionEvent(), new cRescueDeerAction()})
        {
            // A new message for each handler, since these two do take theirs.
            auto* message = store(new cSimpleMessageEventInfo("message"));
            row(action, message->m_id, "");
            action->onCommand("anything");
            EXPECT_TRUE(message->isDone());
        }
        // Four entries only: the holiday world, effective-defence and deer handlers take their
        // messages without reporting a tap.
        EXPECT_EQ(taps(reports), (std::vector<std::string>{"https://example.com/news", "free_page", "BonusAction", "ShowBegginersPack"}));
    }

    TEST_F(EventActionsTest, ABankOffersOpenButtonShowsOnlyWhileThereIsABank)
    {
        // The bonus offer's "Open" opens the bank: without one (the game offers none) it is not
        // shown, so no row shows a button that does nothing.
        auto* offer = store(new cSimpleMessageEventInfo("start_bonus_action"));
        const std::string offerRow = boxButton("button", 10, 100, 180, 50, "FF20A020", " tag=\"open_btn\"");
        // Only its address is used, as a bank pointer that is not null. It is no dialog, so
        // nothing the rows do here may read through it, and no command is sent to them.
        int bankStandIn = 0;
        // The last pass goes back to no bank, so the button has to follow the present pointer and
        // not the fact that a bank once existed.
        for (bool bank : {false, true, false})
        {
            setBankDialog(bank ? reinterpret_cast<cBankDialog*>(&bankStandIn) : nullptr);
            for (cActionForEvent* action : std::initializer_list<cActionForEvent*>{new cActionForStartBonusActionEvent(), new cOpenBankMessageAction("free_page")})
            {
                cConfigurableGuiUnion* owner = row(action, offer->m_id, offerRow);
                // Without an update the button would not yet reflect whether there is a bank.
                owner->update(0.0f);
                EXPECT_EQ(shown(owner, "open_btn"), bank);
            }
        }
        setBankDialog(nullptr);
    }

    TEST_F(EventActionsTest, TheRewardTextTakesTheAmountAtItsFirstPlaceholderOrWhole)
    {
        const struct
        {
            const char* text;
            const wchar_t* shown;
        } cases[] = {{"Got %d stars, %d", L"Got 25 stars, %d"}, {"Reward", L"25"}};
        for (const auto& c : cases)
        {
            // The plain handler leaves the description alone, so formatRewardText() gets the text
            // exactly as written in the case. The fixture keeps the row, which keeps the control
            // valid.
            auto* control = dynamic_cast<guiText*>(row(new cActionForEvent(), 0, text("description", c.text))->getChild("description"));
            formatRewardText(control, 25);
            EXPECT_EQ(control->getText(), c.shown) << c.text;
        }
        // A row may have no description text: a null control has to be accepted and ignored.
        formatRewardText(nullptr, 25);
    }
}
