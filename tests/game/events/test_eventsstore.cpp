// The events store over a real profile: records saved to the profile's events file and read
// back by a fresh store (done records stay done, a free bonus's cool-down continues on the wall
// clock), clearing, a damaged file, the queue's highest state, and the game state reloading and
// clearing the store.
#include "progressfixture.h"

#include "common/achievementids.h"
#include "filesizelimit.h"
#include "recordingdesktop.h"
#include "recordingmessageboxes.h"
#include "recordingnotices.h"

#include "common/savefailures.h"
#include "events/eventinfo.h"
#include "events/eventsstore.h"
#include "events/freemoneyeventinfo.h"
#include "events/eventhandler.h"
#include "events/recievestarseventinfo.h"
#include "events/seasonalrewardeventinfo.h"
#include "events/simplemessageeventinfo.h"

#include "file/filemanager.h"
#include "file/ifile.h"
#include "logic/achievements.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <cstring>

using progresstest::cRecordingNotices;
using progresstest::ProgressTest;

namespace
{
    // Holds one store at a time and keeps it installed as the global one, so records posted by
    // markDone() or by the game state reach the store under test.
    class EventsStoreTest : public ProgressTest
    {
    protected:
        EventsStoreTest()
        {
            // The achievement names decide what the allow-list refuses.
            registerAchievements();
            // The cool-down is given in hours: 0.5 becomes the 1800 seconds checked below. The
            // second bonus has no cool-down, so once taken it stays taken.
            dataFile("bank/free_page.xml", "<bank><free_actions><mopub amount=\"5\" coldown=\"0.5\" reward_type=\"coins\"/>"
                                           "<forever amount=\"2\" reward_type=\"stars\"/></free_actions></bank>");
        }
        ~EventsStoreTest() override
        {
            // The global pointer goes first, so nothing can reach the store through it while the
            // store is being destroyed.
            setEventsStore(nullptr);
            m_store.reset();
        }

        // A new store installed over the loaded game state.
        cEventsStore& newStore()
        {
            // The assignment below destroys the previous store, so the global pointer must let go
            // of it before that. References and record pointers obtained from the earlier store
            // are invalid after this call.
            setEventsStore(nullptr);
            m_store = std::make_unique<cEventsStore>();
            setEventsStore(m_store.get());
            return *m_store;
        }

        // The test clock counts microseconds.
        void advanceSeconds(uint64_t seconds) { m_clock.advanceMicroseconds(seconds * 1000000); }

        std::unique_ptr<cEventsStore> m_store;
    };
}

TEST_F(EventsStoreTest, RecordsComeBackFromTheEventsFileStillDone)
{
    cGameState& state = loadState();
    cRecordingNotices notices;
    cEventsStore& store = newStore();
    auto* bonus = new cFreeMoneyEventInfo("mopub");
    auto* forever = new cFreeMoneyEventInfo("forever");
    auto* message = new cEventInfo(5, "cup");
    store.postEvent(bonus, 0);
    store.postEvent(forever, 0);
    store.postEvent(new cRecieveStarsEventInfo(7), 0);
    store.postEvent(message, 0);
    store.postEvent(new cAchievementEventInfo("VictoryRush"), 0);
    // An update delivers the queue and then writes the events file, so the five records are on
    // disk from here on.
    store.update(0.0f);
    const int coins = state.getCoins();
    // markDone() pays at once and queues the change; the done state reaches the file only with the
    // next update.
    bonus->markDone();
    forever->markDone();
    message->markDone();
    store.update(0.0f);
    EXPECT_EQ(state.getCoins(), coins + 5) << "taking the bonus pays it";
    EXPECT_EQ(state.getStars(), 2);
    EXPECT_EQ(notices.m_notified, (std::vector<std::pair<int, int>>{{54, 5}, {53, 2}}));

    // What a restart finds.
    cGameState& again = restart();
    // The old store goes away here with the records it owned, so bonus, forever and message must
    // not be used from this point on.
    cEventsStore& fresh = newStore();
    fresh.load();
    fresh.update(0.0f);
    ASSERT_EQ(fresh.getEventCount(), 5u);
    auto* restored = dynamic_cast<cFreeMoneyEventInfo*>(fresh.findEventByName("mopub"));
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(restored->isDone()) << "a collected bonus stays collected";
    EXPECT_EQ(restored->m_amount, 5);
    // A cool-down of 0.5 hours is 1800 seconds. The tolerance of one second leaves room for
    // rounding when the finish time is saved and read.
    EXPECT_NEAR(restored->m_countdown.getTimeLeft(), 1800.0f, 1.0f);
    EXPECT_TRUE(fresh.findEventByName("cup")->isDone());
    EXPECT_EQ(fresh.findEventByName("cup")->getEventType(), 5);
    EXPECT_FALSE(fresh.findEventByName("VictoryRush")->isDone());
    auto* stars = dynamic_cast<cRecieveStarsEventInfo*>(fresh.findEventByName(""));
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->m_stars, 7);
    EXPECT_EQ(again.getCoins(), coins + 5);

    // The cool-down runs on the wall clock: half an hour after taking it the bonus is new again,
    // a bonus without a cool-down stays taken.
    advanceSeconds(1799);
    fresh.update(0.0f);
    EXPECT_TRUE(restored->isDone());
    // 1799 + 2 = 1801 seconds, just past the 1800 of the cool-down; the check before it stands one
    // second short of the end.
    advanceSeconds(2);
    fresh.update(0.0f);
    EXPECT_FALSE(restored->isDone());
    // The end of the cool-down puts the record back in the queue with state 0, so handlers will
    // hear of it as new.
    EXPECT_EQ(fresh.getPendingState(restored), 0);
    EXPECT_TRUE(fresh.findEventByName("forever")->isDone());
}

TEST_F(EventsStoreTest, QueueKeepsTheHighestStateAndClearingEmptiesTheFile)
{
    loadState();
    cEventsStore& store = newStore();
    auto* event = new cEventInfo(3, "hello");
    store.postEvent(event, 2);
    // The lower state neither replaces the queued 2 nor takes back the done mark that posting 2
    // has set.
    store.postEvent(event, 0);
    EXPECT_EQ(store.getPendingState(event), 2);
    EXPECT_TRUE(event->isDone());
    store.postEvent(new cEventInfo(3, "second"), 1);
    store.update(0.0f);
    EXPECT_EQ(store.findEventById(event->m_id), event);
    // Ids start at 1 and the two stored records hold 1 and 2.
    EXPECT_EQ(store.getFreeId(), 3);

    // Clearing takes effect without an update, and the event pointer is no longer valid
    // afterwards.
    store.clear(true);
    EXPECT_EQ(store.getEventCount(), 0u);
    EXPECT_EQ(store.findEventByName("hello"), nullptr);
    cEventsStore& fresh = newStore();
    fresh.load();
    fresh.update(0.0f);
    EXPECT_EQ(fresh.getEventCount(), 0u) << "the cleared file holds no record";
}

TEST_F(EventsStoreTest, DamagedOrHostileFilesGiveWhatCanBeRead)
{
    loadState();
    const std::string name = cEventsStore::getEventsFileName();
    ASSERT_FALSE(name.empty());
    struct sCase { const char* text; size_t records; };
    // The first text yields nothing. The second has six elements and yields four records, so
    // damage to one element does not cost its neighbours; a, b and mopub are looked up by name
    // after the loop.
    for (const sCase& c : {sCase{"not xml at all <<<", 0},
                           sCase{"<main><event id=\"4\" event_type=\"3\" unique_name=\"a\"/><event id=\"4\" event_type=\"3\" unique_name=\"b\"/>"
                                 "<other id=\"-7\" event_type=\"2\" stars=\"x\"/><event event_type=\"99\"/><event event_type=\"-1\"/>"
                                 "<event event_type=\"0\" unique_name=\"mopub\" is_done=\"1\" finish_time=\"nan\"/></main>", 4}})
    {
        {
            // The inner block destroys the file object before the store opens the same file for
            // reading.
            std::unique_ptr<Engine::iFile> file(m_files->createFile(name, true));
            ASSERT_TRUE(file);
            file->write(c.text, std::strlen(c.text));
        }
        cEventsStore& store = newStore();
        store.load();
        store.update(0.0f);
        EXPECT_EQ(store.getEventCount(), c.records) << c.text;
    }
    // The loop's last store is still held by the fixture, so these checks look at the records of
    // the second text.
    EXPECT_NE(m_store->findEventByName("a"), nullptr);
    EXPECT_NE(m_store->findEventByName("b"), nullptr) << "a record whose id was taken gets another";
    // mopub was read as done, but its finish time is not a number. This update lets the cool-down
    // end instead of leaving the bonus taken for good.
    m_store->update(0.0f);
    EXPECT_FALSE(m_store->findEventByName("mopub")->isDone()) << "no usable finish time: the cool-down is over";
}

TEST_F(EventsStoreTest, GameStateReloadsTheStoreAndItsResetClearsIt)
{
    loadState();
    cEventsStore& store = newStore();
    store.postEvent(new cEventInfo(3, "kept"), 0);
    store.update(0.0f);
    // Loading the game state makes the installed store read its file again. The records pass
    // through the queue, so the update that follows is what puts them back in the store.
    getGameState()->load();
    store.update(0.0f);
    EXPECT_NE(store.findEventByName("kept"), nullptr) << "reloaded from the profile's file";
    // The reset clears the store at once; the count is already zero without another update.
    getGameState()->resetProfile();
    EXPECT_EQ(store.getEventCount(), 0u);
    EXPECT_EQ(store.findEventByName("kept"), nullptr);

    setEventsStore(nullptr);
    // This store is never installed as the global one. It holds a queued record when the profile
    // disappears, so the update has something it would otherwise save.
    cEventsStore orphan;
    orphan.postEvent(new cEventInfo(3, "x"), 0);
    Engine::cProfile::getInstance()->setReadOnly(true);
    delete Engine::cProfile::getInstance();
    orphan.update(0.0f);
    EXPECT_FALSE(orphan.save()) << "no profile: nothing is written";
}

namespace
{
    // Every change the store delivers, in order; optionally posts a record from inside onEvent.
    class cStoreRecordingHandler : public iEventHandler
    {
    public:
        void onEvent(cEventInfo* event, int state) override
        {
            // The name and id are copied and no pointer is kept, because a record told with state
            // 3 is deleted once the delivery is over.
            m_seen.emplace_back(event->getUniqueName(), state);
            m_ids.push_back(event->m_id);
            if (m_postFromHandler && getEventsStore())
            {
                // Cleared before posting, so the handler posts a single record however many
                // changes follow.
                m_postFromHandler = false;
                getEventsStore()->postEvent(new cEventInfo(3, "from_handler"), 0);
            }
        }
        // Counted apart from the changes: one delivery may tell of several records but ends once.
        void onEventsDelivered() override { ++m_deliveries; }
        std::vector<std::pair<std::string, int>> m_seen;
        int m_deliveries = 0;
        std::vector<int32_t> m_ids;
        bool m_postFromHandler = false;
    };

    // Reads a whole user file into a string. A missing file gives an empty string, so a test that
    // searches for absent text should also look for something that must be there.
    std::string readUserFile(Engine::iFileManager* files, const std::string& name)
    {
        std::unique_ptr<Engine::iFile> file(files->openFile(name));
        if (!file)
            return std::string();
        std::string text(file->getSize(), '\0');
        file->read(text.data(), static_cast<uint32_t>(text.size()));
        return text;
    }
}

TEST_F(EventsStoreTest, AllowListRefusesSharingOffersAndSharingAchievements)
{
    struct sCase { int type; const char* name; bool allowed; };
    // The refusal depends on kind and name together: "twitter" is refused as a bonus of type 0 but
    // accepted as a message of type 3.
    for (const sCase& c : {sCase{0, "twitter", false}, sCase{0, "rateme", false}, sCase{0, "watchpromo", false}, sCase{0, "mopub", true},
                           sCase{0, "", true}, sCase{1, "TweetyBird", false}, sCase{1, "HonorableDefender", false},
                           sCase{1, "VictoryRush", true}, sCase{1, "", false}, sCase{3, "twitter", true}})
    {
        // A fresh store each time also disposes of the record the previous round's store accepted.
        cEventsStore& store = newStore();
        auto* event = new cEventInfo(c.type, c.name);
        EXPECT_EQ(isEventAllowed(event), c.allowed) << c.type << " " << c.name;
        // A refused post leaves the record with its caller; a taken one belongs to the store.
        store.postEvent(event, 0);
        // A state of -1 means the record is not in the queue. Nothing has been delivered yet, so
        // here it can only mean that the post was refused.
        const bool taken = store.getPendingState(event) != -1;
        EXPECT_EQ(taken, c.allowed) << c.type << " " << c.name;
        if (!taken)
            delete event;
    }
}

TEST_F(EventsStoreTest, DeliveryIdsRemovalAndReplay)
{
    cGameState& state = loadState();
    cEventsStore& store = newStore();
    cStoreRecordingHandler handler;
    store.addHandler(&handler);

    // 2 then 0 before an update: delivered once with 2; a free bonus posted done pays at once.
    auto* twice = new cEventInfo(3, "twice");
    store.postEvent(twice, 2);
    store.postEvent(twice, 0);
    // Read before the bonus is posted, since the payment happens inside postEvent().
    const int coins = state.getCoins();
    auto* bonus = new cFreeMoneyEventInfo("mopub");
    store.postEvent(bonus, 2);
    EXPECT_TRUE(bonus->isDone());
    EXPECT_EQ(state.getCoins(), coins + 5) << "paid at the post, not at the flush";
    store.update(0.0f);
    // Three posts about two records give two changes: the queue holds one entry for each record.
    ASSERT_EQ(handler.m_seen.size(), 2u);
    EXPECT_EQ(handler.m_deliveries, 1) << "told once that the delivery ended";
    store.update(0.0f);
    EXPECT_EQ(handler.m_deliveries, 1) << "an empty queue delivers nothing";
    EXPECT_EQ(std::count(handler.m_seen.begin(), handler.m_seen.end(), std::make_pair(std::string("twice"), 2)), 1);
    EXPECT_EQ(std::count(handler.m_seen.begin(), handler.m_seen.end(), std::make_pair(std::string("mopub"), 2)), 1);

    // Records 2 and 3 stored, 1 removed: 1 is free again; with 1 queued the next id is 4.
    auto* third = new cEventInfo(3, "third");
    // An id set by the caller is kept. The first two records were given 1 and 2, so the stored ids
    // are now 1, 2 and 3.
    third->m_id = 3;
    store.postEvent(third, 0);
    store.update(0.0f);
    store.postEvent(twice, 3);
    store.update(0.0f);
    EXPECT_EQ(store.findEventById(1), nullptr) << "removed and deleted";
    // The handler hears of the removal while the record still exists, so it can read the name.
    EXPECT_EQ(handler.m_seen.back(), std::make_pair(std::string("twice"), 3));
    EXPECT_EQ(store.getFreeId(), 1);
    store.postEvent(new cEventInfo(3, "one"), 0);
    // Queued records hold their ids too: 1 is queued, 2 and 3 are stored, which makes 4 the
    // smallest free one.
    EXPECT_EQ(store.getFreeId(), 4);

    // A post from inside onEvent waits for the next flush.
    handler.m_postFromHandler = true;
    store.update(0.0f);
    // findEventById() sees stored records only, whereas findEventByName() also searches the queue.
    // That difference is what shows the record is still waiting.
    EXPECT_EQ(store.findEventById(4), nullptr);
    EXPECT_NE(store.findEventByName("from_handler"), nullptr);
    EXPECT_EQ(store.getPendingState(store.findEventByName("from_handler")), 0);
    store.update(0.0f);
    EXPECT_NE(store.findEventById(store.findEventByName("from_handler")->m_id), nullptr);

    // A late handler learns every stored record at once, in id order.
    cStoreRecordingHandler late;
    store.addHandler(&late);
    EXPECT_EQ(late.m_ids, (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(late.m_deliveries, 1) << "the replay ends like a delivery";
    // Both handlers are locals and the store outlives them, so they are taken off before they go
    // out of scope.
    store.removeHandler(&late);
    store.removeHandler(&handler);
}

TEST_F(EventsStoreTest, EveryKindRoundTripsThroughTheEventsFile)
{
    // Only the first word of an action attribute counts: "show_begginerspack and more" gives
    // show_begginerspack. A message without the attribute uses its own name.
    dataFile("message_center/message_center.xml",
             "<mc><messages><deer action=\"rescue_deer_action now\"/><bonus_action/><with_action action=\"show_begginerspack and more\"/></messages></mc>");
    loadState();
    cEventsStore& store = newStore();
    auto* message = new cSimpleMessageEventInfo("with_action");
    ASSERT_NE(message->getMessageLayout(), nullptr);
    EXPECT_EQ(message->getActionName(), "show_begginerspack");
    auto* plain = new cSimpleMessageEventInfo("bonus_action");
    ASSERT_NE(plain->getMessageLayout(), nullptr);
    EXPECT_EQ(plain->getActionName(), "bonus_action") << "no \"action\": the unique name";
    auto* deer = new cSimpleMessageEventInfo("deer");
    deer->getMessageLayout();
    EXPECT_FALSE(deer->canShow());
    auto* halloween = new cRecieveHalloweenEventInfo();
    EXPECT_EQ(halloween->getMessageLayout(), nullptr);
    store.postEvent(new cFreeMoneyEventInfo("mopub"), 0);
    store.postEvent(new cAchievementEventInfo("VictoryRush"), 0);
    store.postEvent(new cRecieveStarsEventInfo(9), 0);
    store.postEvent(message, 0);
    store.postEvent(plain, 0);
    store.postEvent(deer, 0);
    store.postEvent(halloween, 0);
    store.postEvent(new cRecieveNewYear2015EventInfo(), 0);
    store.postEvent(new cEventInfo(3, "two words"), 0);
    // Done and old are both set before the update that writes the file, so one save has to carry
    // the two flags.
    halloween->markDone();
    halloween->m_isOld = true;
    store.update(0.0f);
    EXPECT_NE(store.findEventByName("deer"), nullptr) << "kept in the store while the program runs";
    const std::string text = readUserFile(m_files.get(), cEventsStore::getEventsFileName());
    // A message that cannot be shown stays in memory but is left out of the file. The next check,
    // for text that must be present, proves that the file was really read.
    EXPECT_EQ(text.find("deer"), std::string::npos) << text;
    EXPECT_NE(text.find("action=\"show_begginerspack\""), std::string::npos) << text;
    // Copied now, because the record is gone once newStore() replaces the store.
    const int32_t halloweenId = halloween->m_id;

    restart();
    cEventsStore& fresh = newStore();
    fresh.load();
    fresh.update(0.0f);
    // Nine records were posted and deer was not written, which leaves eight.
    EXPECT_EQ(fresh.getEventCount(), 8u);
    std::map<int, int> kinds;
    // The nine posts took ids 1 to 9. One of them belonged to deer and is now a gap, so a lookup
    // that finds nothing is skipped.
    for (int32_t id = 1; id <= 9; ++id)
        if (cEventInfo* event = fresh.findEventById(id))
            ++kinds[event->getEventType()];
    // The three of type 3 are with_action, bonus_action and "two words"; the other five kinds
    // appear once each, eight records in all.
    EXPECT_EQ(kinds, (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}, {3, 3}, {7, 1}, {8, 1}}));
    EXPECT_NE(fresh.findEventByName("two words"), nullptr) << "a name with a blank comes back whole";
    auto* read = dynamic_cast<cSimpleMessageEventInfo*>(fresh.findEventByName("with_action"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_action, "show_begginerspack");
    auto* seasonal = dynamic_cast<cRecieveHalloweenEventInfo*>(fresh.findEventById(halloweenId));
    ASSERT_NE(seasonal, nullptr) << "the same id";
    EXPECT_TRUE(seasonal->isDone());
    EXPECT_TRUE(seasonal->m_isOld);
    EXPECT_EQ(dynamic_cast<cRecieveStarsEventInfo*>(fresh.findEventByName(""))->m_stars, 9);
}

TEST_F(EventsStoreTest, DefaultsAreAddedOnceAndRefusedNamesNever)
{
    // Eight names are listed and four survive. watchpromo, moreourgames and TweetyBird are
    // refused, and NoSuchThing is not a registered achievement.
    dataFile("game/default_events.xml", "<d><free_money><a name=\"mopub\"/><b name=\"watchpromo\"/><c name=\"moreourgames\"/></free_money>"
                                        "<achievements><a name=\"VictoryRush\"/><b name=\"TweetyBird\"/><c name=\"NoSuchThing\"/></achievements>"
                                        "<notification_messages><m name=\"welcome_message\"/><n name=\"two words\"/></notification_messages></d>");
    loadState();
    // The first run adds the defaults to an empty profile. The second finds them in the events
    // file and must recognise them by name rather than add them again.
    for (int run = 0; run < 2; ++run)
    {
        restart();
        cEventsStore& store = newStore();
        cStoreRecordingHandler handler;
        store.addHandler(&handler);
        store.load();
        store.update(0.0f);
        EXPECT_EQ(store.getEventCount(), 4u) << "run " << run;
        for (const char* name : {"mopub", "VictoryRush", "welcome_message", "two words"})
            EXPECT_NE(store.findEventByName(name), nullptr) << name;
        EXPECT_EQ(dynamic_cast<cSimpleMessageEventInfo*>(store.findEventByName("welcome_message"))->getEventType(), 3);
        // The handler is registered before the load, so a default posted on top of a record from
        // the file would show up here as an extra change.
        EXPECT_EQ(handler.m_seen.size(), 4u) << "nothing posted twice";
        // The handler ends with this pass of the loop, but the store lives until the next
        // newStore().
        store.removeHandler(&handler);
    }
}

TEST_F(EventsStoreTest, LoadRescalesOldMercenariesCommanderValues)
{
    loadState();
    Engine::setAchievementsSystem(new Engine::cAchievementsSystem());
    Engine::getAchievementsSystem()->addName("MercenariesComander");
    Engine::getAchievementsSystem()->synchronize();
    // 20, 40 and 60 become value * 100 / 60 rounded down: 33, 66 and 100. By the same rule 80
    // would give 133 and is held at 100, while 50 is left as it is.
    for (const auto& [before, after] : std::vector<std::pair<int, int>>{{20, 33}, {40, 66}, {60, 100}, {80, 100}, {50, 50}, {100, 100}})
    {
        Engine::getAchievementsSystem()->setValue("MercenariesComander", before);
        // The rescaling is done by load() itself; no update is needed before the value is read
        // back.
        newStore().load();
        EXPECT_EQ(Engine::getAchievementsSystem()->getValue("MercenariesComander"), after) << before;
    }
    Engine::setAchievementsSystem(nullptr);
}

TEST_F(EventsStoreTest, EventRewardsPayStarsOrCoinsWithTheirNotice)
{
    cGameState& state = loadState();
    cRecordingNotices notices;
    const int coins = state.getCoins();
    const int stars = state.getStars();
    grantEventReward(1, 4);
    grantEventReward(2, 7);
    // Type 1 pays stars and type 2 pays coins. Type 0 pays nothing and shows no notice, which is
    // why only two notices are expected.
    grantEventReward(0, 9);
    EXPECT_EQ(state.getStars(), stars + 4);
    EXPECT_EQ(state.getCoins(), coins + 7);
    EXPECT_EQ(notices.m_notified, (std::vector<std::pair<int, int>>{{53, 4}, {54, 7}}));
}

TEST_F(EventsStoreTest, TakingSharingAndRatingBonusesStampsAndPays)
{
    // Replaces the fixture's bonus page for this test, so the amounts and the cool-down come from
    // here.
    dataFile("bank/free_page.xml", "<bank><free_actions><facebookpost amount=\"3\" reward_type=\"stars\"/><twitter amount=\"4\" reward_type=\"coins\"/>"
                                   "<rateme amount=\"6\" reward_type=\"stars\" coldown=\"0.5\"/></free_actions></bank>");
    cGameState& state = loadState();
    state.setInt("rateme_no", 1);
    cRecordingNotices notices;
    cEventsStore& store = newStore();
    const int coins = state.getCoins();
    // The store refuses these records: taking one is its owner's affair.
    std::vector<std::unique_ptr<cFreeMoneyEventInfo>> bonuses;
    for (const char* name : {"facebookpost", "twitter", "rateme"})
    {
        bonuses.push_back(std::make_unique<cFreeMoneyEventInfo>(name));
        bonuses.back()->markDone();
        // A repeated markDone() on a bonus already taken must add neither a payment nor a notice.
        bonuses.back()->markDone();
        EXPECT_EQ(store.getPendingState(bonuses.back().get()), -1);
    }
    EXPECT_EQ(state.getLong("last_facebook_posted", 0), static_cast<int32_t>(progresstest::kWallSeconds));
    EXPECT_EQ(state.getLong("last_twitted", 0), static_cast<int32_t>(progresstest::kWallSeconds));
    // Taking facebookpost gives notice 19 before its 3 stars and twitter gives 20 before its 4
    // coins; rateme gives only the notice for its 6 stars.
    EXPECT_EQ(notices.m_notified, (std::vector<std::pair<int, int>>{{19, 0}, {53, 3}, {20, 0}, {54, 4}, {53, 6}})) << "each paid once";
    // 3 stars from facebookpost and 6 from rateme; the twitter bonus pays in coins.
    EXPECT_EQ(state.getStars(), 9);
    EXPECT_EQ(state.getCoins(), coins + 4);
    EXPECT_NEAR(bonuses[2]->m_countdown.getTimeLeft(), 1800.0f, 1.0f);
}

TEST_F(EventsStoreTest, AFileFarLargerThanAnEventsFileIsKeptAsideUnread)
{
    loadState();
    const std::string name = cEventsStore::getEventsFileName();
    ASSERT_FALSE(name.empty());
    const std::string record = "<event id=\"4\" event_type=\"3\" unique_name=\"a\"/>";
    std::string text = "<main>" + record;
    // Blanks pad the text to 9 MiB, 9437184 characters. The XML stays well formed, so its size is
    // the only ground for refusing it.
    text.resize(9u << 20, ' ');
    text += "</main>";
    {
        std::unique_ptr<Engine::iFile> file(m_files->createFile(name, true));
        ASSERT_TRUE(file);
        ASSERT_EQ(file->write(text.data(), static_cast<uint32_t>(text.size())), text.size());
    }
    cEventsStore& store = newStore();
    store.load();
    store.update(0.0f);
    EXPECT_EQ(store.findEventByName("a"), nullptr);
    // The oversized file is renamed, not deleted: its old name is free for the next save and the
    // contents stay available under the .damaged name.
    EXPECT_FALSE(m_files->fileExists(name));
    EXPECT_TRUE(m_files->fileExists(name + ".damaged"));
}

// The program is asked to quit while a large events file is read: the reading stops soon, and the
// records read so far never replace the whole file. The next load reads it whole again.
TEST_F(EventsStoreTest, AQuitDuringTheReadKeepsTheEventsFileAsItWas)
{
    loadState();
    const std::string name = cEventsStore::getEventsFileName();
    ASSERT_FALSE(name.empty());
    // Well above the 2000 checked below, so the reader may take some records before it notices the
    // request to quit and the test can still tell that it stopped early.
    constexpr int kRecords = 5000;
    std::string text = "<main>";
    for (int i = 1; i <= kRecords; ++i)
        text += "<event id=\"" + std::to_string(i) + "\" event_type=\"3\" unique_name=\"m" + std::to_string(i) + "\"/>";
    text += "</main>";
    {
        std::unique_ptr<Engine::iFile> file(m_files->createFile(name, true));
        ASSERT_TRUE(file);
        ASSERT_EQ(file->write(text.data(), static_cast<uint32_t>(text.size())), text.size());
    }
    const std::string before = readUserFile(m_files.get(), name);
    qmtest::cRecordingDesktop desktop;
    // Set before the load, so the request is already waiting when the reading starts.
    desktop.quitPending = true;
    cEventsStore& store = newStore();
    store.load();
    store.update(0.0f);
    EXPECT_LT(store.getEventCount(), 2000u) << "the reading stopped";
    // After a partial read the store refuses to save, because writing the records it holds would
    // lose the rest of the file.
    EXPECT_FALSE(store.save());
    // Comparing inside EXPECT_TRUE keeps a failure from printing both long texts.
    EXPECT_TRUE(readUserFile(m_files.get(), name) == before) << "the file is as it was";

    desktop.quitPending = false;
    // The same store loads again. A complete read also lifts the refusal to save, as the rewritten
    // file below shows.
    store.load();
    store.update(0.0f);
    EXPECT_NE(store.findEventByName("m5000"), nullptr) << "read whole";
    const std::string after = readUserFile(m_files.get(), name);
    // rfind with position 0 asks whether the text starts with the declaration. The test's own text
    // had none, so finding it proves that the store wrote the file.
    EXPECT_EQ(after.rfind("<?xml", 0), 0u) << "written again by the store";
    EXPECT_NE(after.find("\"m5000\""), std::string::npos);
}

// A write of the events file that fails (a full disk) is told as a failed profile save is: once,
// with the old file whole; the next written save clears the state.
TEST_F(EventsStoreTest, AFailedWriteOfTheEventsFileIsToldOnceAndTheOldFileStays)
{
    cGameState& state = loadState();
    const noticetest::cRecordingMessageBoxes notices;
    cEventsStore& store = newStore();
    auto* message = new cSimpleMessageEventInfo("hello");
    store.postEvent(message, 0);
    store.update(0.0f);
    const std::string name = cEventsStore::getEventsFileName();
    // Taken after a successful save; this is the content that must survive the failed ones.
    const std::string before = readUserFile(m_files.get(), name);
    ASSERT_NE(before.find("\"hello\""), std::string::npos);
    {
        // The limit lasts as long as this object. The block ends it before the third message is
        // posted, so that save can succeed.
        const qmtest::cFileSizeLimit fullDisk(64);
        message->markDone();
        store.update(0.0f);
        // A second change forces a second write under the limit, which shows that the notice is
        // not repeated.
        store.postEvent(new cSimpleMessageEventInfo("second"), 0);
        store.update(0.0f);
    }
    EXPECT_TRUE(state.getSaveFailures().isFailing());
    EXPECT_EQ(notices.texts().size(), 1u) << "two failed writes, one notice";
    EXPECT_TRUE(readUserFile(m_files.get(), name) == before) << "the old file is whole";

    // This save has to succeed for the failing state to clear; until then the store keeps its
    // changes in memory only.
    store.postEvent(new cSimpleMessageEventInfo("third"), 0);
    store.update(0.0f);
    EXPECT_FALSE(state.getSaveFailures().isFailing());
    EXPECT_NE(readUserFile(m_files.get(), name).find("\"third\""), std::string::npos);
}

// Records read from a file just within the size a start reads can take more room written out
// (here a name of apostrophes, each written as a reference): that text would be set aside as
// damaged at the next start, so it is never written. The file stays as it was, reads back whole,
// and the refused save is told.
TEST_F(EventsStoreTest, AStoreThatWouldWriteMoreThanAStartReadsKeepsItsFileAndTellsIt)
{
    cGameState& state = loadState();
    const noticetest::cRecordingMessageBoxes notices;
    const std::string name = cEventsStore::getEventsFileName();
    // 1500000 apostrophes take one character each here. Written out as &apos; they take six,
    // 9000000 in all, more than the 8388608 that 8 MiB allows.
    std::string text = "<main><event id=\"1\" event_type=\"3\" unique_name=\"" + std::string(1500000, '\'') +
                       "\"/><event id=\"2\" event_type=\"3\" unique_name=\"kept\"/>";
    // 8388608 - 16 + 7 for the closing tag makes 8388599 characters, nine short of 8 MiB, so this
    // file is still read.
    text.resize((8u << 20) - 16, ' ');
    text += "</main>";
    {
        std::unique_ptr<Engine::iFile> file(m_files->createFile(name, true));
        ASSERT_TRUE(file);
        ASSERT_EQ(file->write(text.data(), static_cast<uint32_t>(text.size())), text.size());
    }
    cEventsStore& store = newStore();
    store.load();
    // Delivering the records leads to a save. The store finds the text too long and leaves the
    // file alone, although nothing is wrong with the disk.
    store.update(0.0f);
    ASSERT_NE(store.findEventByName("kept"), nullptr);
    EXPECT_TRUE(readUserFile(m_files.get(), name) == text) << "the file is as it was";
    EXPECT_TRUE(state.getSaveFailures().isFailing());
    EXPECT_EQ(notices.texts().size(), 1u);

    // The former store is destroyed here, and the new one has only the file to go by.
    cEventsStore& next = newStore();
    next.load();
    EXPECT_NE(next.findEventByName("kept"), nullptr) << "the next start reads it";
    EXPECT_FALSE(m_files->fileExists(name + ".damaged"));
}

TEST_F(EventsStoreTest, NamesAndIdsAreFoundAndGivenByIndexAtAnySize)
{
    loadState();
    cEventsStore& store = newStore();
    // Delivered without saving: the file of so many records is not what this case is about.
    constexpr int kRecords = 100000;
    // The ids are given in order, so record "E500" has id 500. Later checks rely on this.
    for (int i = 1; i <= kRecords; ++i)
        store.postEvent(new cEventInfo(3, "E" + std::to_string(i)), 0);
    // Two of one name: the first found is the stored one of the lower id; a queued one is
    // found while none of its name is stored.
    auto* later = new cEventInfo(3, "twin");
    // The id lies beyond the numbers given so far, leaving a gap from 100001 to 100006 that the id
    // search must find.
    later->m_id = kRecords + 7;
    store.postEvent(later, 0);
    EXPECT_EQ(store.findEventByName("twin"), later) << "found while queued";
    // flushPending() delivers the queue as update() does but writes no file.
    store.flushPending();
    auto* earlier = new cEventInfo(3, "twin");
    earlier->m_id = kRecords + 3;
    store.postEvent(earlier, 0);
    EXPECT_EQ(store.findEventByName("twin"), later) << "a stored record before a queued one";
    store.flushPending();
    EXPECT_EQ(store.findEventByName("twin"), earlier) << "the lower id first";
    // Ids 1 to 100000 are all taken and the twins sit at 100003 and 100007, so 100001 is the
    // smallest free one.
    EXPECT_EQ(store.getFreeId(), kRecords + 1);

    // Removed records free their names and ids; the smallest free id is given first, also when
    // removals and posts alternate deep inside the numbers.
    store.postEvent(earlier, 3);
    store.postEvent(store.findEventByName("E500"), 3);
    store.postEvent(store.findEventByName("E70000"), 3);
    store.flushPending();
    EXPECT_EQ(store.findEventByName("twin"), later);
    EXPECT_EQ(store.findEventByName("E500"), nullptr);
    // 500 and 70000 come from the removals. 100003 is free again because the earlier twin is gone,
    // so the run continues through it; 100007 is still held by the later twin.
    for (int32_t expected : {500, 70000, kRecords + 1, kRecords + 2, kRecords + 3, kRecords + 4})
    {
        auto* added = new cEventInfo(3, "added");
        store.postEvent(added, 0);
        EXPECT_EQ(added->m_id, expected);
    }
    store.flushPending();
    for (int round = 0; round < 1000; ++round)
    {
        // Steps of 97 reach from id 1 to 1 + 999 * 97 = 96904, so every round removes a record
        // that exists.
        cEventInfo* gone = store.findEventById(1 + round * 97);
        ASSERT_NE(gone, nullptr);
        store.postEvent(gone, 3);
        store.flushPending();
        auto* added = new cEventInfo(3, "again");
        store.postEvent(added, 0);
        // No lower id is free, so the one just released must be given again at once.
        EXPECT_EQ(added->m_id, 1 + round * 97);
        store.flushPending();
    }
    // 100000 records and two twins, less three removed, plus six added make 100005. Each of the
    // 1000 rounds removes one and adds one.
    EXPECT_EQ(store.getEventCount(), static_cast<size_t>(kRecords + 5));
}

TEST_F(EventsStoreTest, ADeliveryStoresTheFirstRecordOfAnIdAndRemovesWhatWasPostedGone)
{
    loadState();
    cEventsStore& store = newStore();
    cStoreRecordingHandler handler;
    store.addHandler(&handler);
    // Into the empty store: a record posted and removed before the delivery is told once, is
    // gone, and frees its name and id.
    auto* kept = new cEventInfo(3, "kept");
    auto* gone = new cEventInfo(3, "gone");
    store.postEvent(kept, 0);
    store.postEvent(gone, 0);
    // The queue keeps the higher state, so the handler hears only the removal and never that the
    // record was new.
    store.postEvent(gone, 3);
    store.flushPending();
    EXPECT_EQ(handler.m_seen, (std::vector<std::pair<std::string, int>>{{"kept", 0}, {"gone", 3}}));
    EXPECT_EQ(store.getEventCount(), 1u);
    EXPECT_EQ(store.findEventByName("gone"), nullptr);
    EXPECT_EQ(store.getFreeId(), 2);

    // Records posted on an id a queued or a stored record holds: found while queued, then
    // dropped unheard; the first posted of an id is stored, and a stored record posted again
    // keeps its place.
    handler.m_seen.clear();
    // Takes id 2, the one that "gone" has released.
    auto* second = new cEventInfo(3, "second");
    store.postEvent(second, 0);
    auto* onSecond = new cEventInfo(3, "on_second");
    // An id set by the caller is not checked when the record is posted; the clash is settled at
    // delivery.
    onSecond->m_id = second->m_id;
    auto* onKept = new cEventInfo(3, "on_kept");
    onKept->m_id = kept->m_id;
    store.postEvent(onSecond, 0);
    store.postEvent(onKept, 0);
    store.postEvent(kept, 1);
    // Until the delivery a clashing record can still be found by name. Afterwards on_second and
    // on_kept are dropped, so their pointers must not be used again.
    EXPECT_EQ(store.findEventByName("on_second"), onSecond);
    store.flushPending();
    // Sorted, so the check does not depend on the order in which the two records are told.
    std::sort(handler.m_seen.begin(), handler.m_seen.end());
    EXPECT_EQ(handler.m_seen, (std::vector<std::pair<std::string, int>>{{"kept", 1}, {"second", 0}}));
    EXPECT_EQ(store.findEventById(kept->m_id), kept);
    EXPECT_EQ(store.findEventById(second->m_id), second);
    EXPECT_EQ(store.findEventByName("on_second"), nullptr);
    EXPECT_EQ(store.findEventByName("on_kept"), nullptr);
    EXPECT_EQ(store.getEventCount(), 2u);
    // The dropped records hold no ids: kept has 1 and second has 2, which leaves 3 as the next.
    EXPECT_EQ(store.getFreeId(), 3);
    store.removeHandler(&handler);
}
