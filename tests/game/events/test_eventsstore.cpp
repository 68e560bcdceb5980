// The events store over a real profile: records saved to the profile's events file and read
// back by a fresh store (done records stay done, a free bonus's cool-down continues on the wall
// clock), clearing, a damaged file, the queue's highest state, and the game state reloading and
// clearing the store.
#include "progressfixture.h"
#include "recordingnotices.h"

#include "events/eventinfo.h"
#include "events/eventsstore.h"
#include "events/freemoneyeventinfo.h"
#include "events/recievestarseventinfo.h"

#include "file/ifile.h"

#include <cstring>

using progresstest::cRecordingNotices;
using progresstest::ProgressTest;

namespace
{
    class EventsStoreTest : public ProgressTest
    {
    protected:
        EventsStoreTest()
        {
            dataFile("bank/free_page.xml", "<bank><free_actions><mopub amount=\"5\" coldown=\"0.5\" reward_type=\"coins\"/>"
                                           "<forever amount=\"2\" reward_type=\"stars\"/></free_actions></bank>");
        }
        ~EventsStoreTest() override
        {
            setEventsStore(nullptr);
            m_store.reset();
        }

        // A new store installed over the loaded game state.
        cEventsStore& newStore()
        {
            setEventsStore(nullptr);
            m_store = std::make_unique<cEventsStore>();
            setEventsStore(m_store.get());
            return *m_store;
        }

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
    store.update(0.0f);
    const int coins = state.getCoins();
    bonus->markDone();
    forever->markDone();
    message->markDone();
    store.update(0.0f);
    EXPECT_EQ(state.getCoins(), coins + 5) << "taking the bonus pays it";
    EXPECT_EQ(state.getStars(), 2);
    EXPECT_EQ(notices.m_notified, (std::vector<std::pair<int, int>>{{54, 5}, {53, 2}}));

    // What a restart finds.
    cGameState& again = restart();
    cEventsStore& fresh = newStore();
    fresh.load();
    fresh.update(0.0f);
    ASSERT_EQ(fresh.getEventCount(), 5u);
    auto* restored = dynamic_cast<cFreeMoneyEventInfo*>(fresh.findEventByName("mopub"));
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(restored->isDone()) << "a collected bonus stays collected";
    EXPECT_EQ(restored->m_amount, 5);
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
    advanceSeconds(2);
    fresh.update(0.0f);
    EXPECT_FALSE(restored->isDone());
    EXPECT_EQ(fresh.getPendingState(restored), 0);
    EXPECT_TRUE(fresh.findEventByName("forever")->isDone());
}

TEST_F(EventsStoreTest, QueueKeepsTheHighestStateAndClearingEmptiesTheFile)
{
    loadState();
    cEventsStore& store = newStore();
    auto* event = new cEventInfo(3, "hello");
    store.postEvent(event, 2);
    store.postEvent(event, 0);
    EXPECT_EQ(store.getPendingState(event), 2);
    EXPECT_TRUE(event->isDone());
    store.postEvent(new cEventInfo(3, "second"), 1);
    store.update(0.0f);
    EXPECT_EQ(store.findEventById(event->m_id), event);
    EXPECT_EQ(store.getFreeId(), 3);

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
    for (const sCase& c : {sCase{"not xml at all <<<", 0},
                           sCase{"<main><event id=\"4\" event_type=\"3\" unique_name=\"a\"/><event id=\"4\" event_type=\"3\" unique_name=\"b\"/>"
                                 "<other id=\"-7\" event_type=\"2\" stars=\"x\"/><event event_type=\"99\"/><event event_type=\"-1\"/>"
                                 "<event event_type=\"0\" unique_name=\"mopub\" is_done=\"1\" finish_time=\"nan\"/></main>", 4}})
    {
        {
            std::unique_ptr<Engine::iFile> file(m_files->createFile(name, true));
            ASSERT_TRUE(file);
            file->write(c.text, std::strlen(c.text));
        }
        cEventsStore& store = newStore();
        store.load();
        store.update(0.0f);
        EXPECT_EQ(store.getEventCount(), c.records) << c.text;
    }
    EXPECT_NE(m_store->findEventByName("a"), nullptr);
    EXPECT_NE(m_store->findEventByName("b"), nullptr) << "a record whose id was taken gets another";
    m_store->update(0.0f);
    EXPECT_FALSE(m_store->findEventByName("mopub")->isDone()) << "no usable finish time: the cool-down is over";
}

TEST_F(EventsStoreTest, GameStateReloadsTheStoreAndItsResetClearsIt)
{
    loadState();
    cEventsStore& store = newStore();
    store.postEvent(new cEventInfo(3, "kept"), 0);
    store.update(0.0f);
    getGameState()->load();
    store.update(0.0f);
    EXPECT_NE(store.findEventByName("kept"), nullptr) << "reloaded from the profile's file";
    getGameState()->resetProfile();
    EXPECT_EQ(store.getEventCount(), 0u);
    EXPECT_EQ(store.findEventByName("kept"), nullptr);

    setEventsStore(nullptr);
    cEventsStore orphan;
    orphan.postEvent(new cEventInfo(3, "x"), 0);
    Engine::cProfile::getInstance()->setReadOnly(true);
    delete Engine::cProfile::getInstance();
    orphan.update(0.0f);
    EXPECT_FALSE(orphan.save()) << "no profile: nothing is written";
}
