// The events store's handlers and default achievements: the replay on registration, delivery at
// the update in registration order (a handler leaving during a delivery is not told again), the
// defaults' achievement records with their rewards, and an achievement paid once.
#include "progressfixture.h"
#include "recordingnotices.h"

#include "common/achievementids.h"
#include "events/eventhandler.h"
#include "events/eventinfo.h"
#include "events/eventsstore.h"

#include <string>
#include <vector>

using progresstest::cRecordingNotices;
using progresstest::ProgressTest;

namespace
{
    // Writes each change it hears as "name:record:state" into a log that several handlers share,
    // so one vector shows both what was told and in which order.
    class cRecordingHandler : public iEventHandler
    {
    public:
        explicit cRecordingHandler(std::vector<std::string>& log, const char* name) : m_log(log), m_name(name) {}
        void onEvent(cEventInfo* event, int state) override
        {
            m_log.push_back(m_name + ":" + event->getUniqueName() + ":" + std::to_string(state));
            // A record posted with state 3 is being removed. With m_leaveWith left null the
            // handler only records; m_other has to be set along with it.
            if (m_leaveWith && state == 3)
                m_leaveWith->removeHandler(m_other);
        }
        std::vector<std::string>& m_log;
        std::string m_name;
        cEventsStore* m_leaveWith = nullptr;
        iEventHandler* m_other = nullptr;
    };

    class EventHandlersTest : public ProgressTest
    {
    protected:
        EventHandlersTest()
        {
            // The names have to be registered before a store loads its defaults, because a default
            // achievement outside that table is dropped.
            registerAchievements();
            dataFile("common/notifications.xml", "<notifications><items><item name=\"VictoryRush\" reward_type=\"stars\" amount=\"5\"/>"
                                                 "<item name=\"BurnBabyBurn\" reward_type=\"coins\" amount=\"7\"/>"
                                                 "<item name=\"LineEmUp\" reward_type=\"gems\" amount=\"9\"/></items></notifications>");
            // Six entries leave three records: VictoryRush is listed twice, TweetyBird is refused
            // and Nobody is not a registered name.
            dataFile("game/default_events.xml", "<default_events><achievements><a name=\"VictoryRush\"/><a name=\"BurnBabyBurn\"/>"
                                                "<a name=\"LineEmUp\"/><a name=\"TweetyBird\"/><a name=\"Nobody\"/>"
                                                "<a name=\"VictoryRush\"/></achievements></default_events>");
        }
        // Members are destroyed after this body has run, so the global pointer is cleared while
        // m_store still exists.
        ~EventHandlersTest() override { setEventsStore(nullptr); }

        cEventsStore m_store;
        std::vector<std::string> m_log;
    };
}

TEST_F(EventHandlersTest, HandlersHearTheReplayThenEachDeliveryInOrder)
{
    loadState();
    setEventsStore(&m_store);
    // Stored before a handler exists, so that the first registration has something to replay. The
    // store owns a record it has accepted.
    m_store.postEvent(new cEventInfo(3, "a"), 0);
    m_store.update(0.0f);
    // Both handlers live on the stack while the store belongs to the fixture, so each must be off
    // the store's list before the test returns.
    cRecordingHandler first(m_log, "1"), second(m_log, "2");
    m_store.addHandler(&first);
    EXPECT_EQ(m_log, (std::vector<std::string>{"1:a:0"})) << "the stored record replayed at once";
    m_store.addHandler(&second);
    // Drops the line that the second handler's own replay of "a" has just added.
    m_log.clear();

    cEventInfo* b = new cEventInfo(3, "b");
    m_store.postEvent(b, 0);
    EXPECT_TRUE(m_log.empty()) << "nothing before the update";
    m_store.update(0.0f);
    EXPECT_EQ(m_log, (std::vector<std::string>{"1:b:0", "2:b:0"}));

    // The first handler takes the second off while it hears the removal.
    m_log.clear();
    first.m_leaveWith = &m_store;
    first.m_other = &second;
    // The removal ends the store's hold on b, so the pointer must not be used after the next
    // update.
    m_store.postEvent(b, 3);
    m_store.update(0.0f);
    EXPECT_EQ(m_log, (std::vector<std::string>{"1:b:3"}));
    m_store.removeHandler(&first);
    m_log.clear();
    m_store.postEvent(new cEventInfo(3, "c"), 0);
    m_store.update(0.0f);
    EXPECT_TRUE(m_log.empty());
}

TEST_F(EventHandlersTest, DefaultAchievementsCarryTheirRewardsAndPayOnce)
{
    cGameState& state = loadState();
    cRecordingNotices notices;
    setEventsStore(&m_store);
    m_store.load();
    m_store.update(0.0f);
    // Once each; not the achievements the store keeps out, nor a name outside the table.
    EXPECT_EQ(m_store.getEventCount(), 3u);
    EXPECT_EQ(m_store.findEventByName("TweetyBird"), nullptr);
    auto* rush = dynamic_cast<cAchievementEventInfo*>(m_store.findEventByName("VictoryRush"));
    auto* burn = dynamic_cast<cAchievementEventInfo*>(m_store.findEventByName("BurnBabyBurn"));
    auto* line = dynamic_cast<cAchievementEventInfo*>(m_store.findEventByName("LineEmUp"));
    // The casts give null for a missing record or one of another kind, so the test stops here
    // before reading any field.
    ASSERT_TRUE(rush && burn && line);
    EXPECT_EQ(rush->m_rewardType, 1);
    EXPECT_EQ(rush->m_amount, 5);
    EXPECT_EQ(burn->m_rewardType, 2);
    EXPECT_EQ(line->m_rewardType, 0) << "an unknown reward word pays nothing";
    EXPECT_TRUE(rush->m_isOld);
    EXPECT_NE(rush->getNotificationNode(), nullptr);
    // The test's notifications file has only an items section, so a lookup in menu_notifications
    // finds no node.
    EXPECT_EQ(rush->getNotificationNode("menu_notifications"), nullptr);

    // Balances are read first, so the checks below measure only what the achievements paid.
    const int stars = state.getStars(), coins = state.getCoins();
    rush->markDone();
    rush->markDone();
    // Posting state 2 pays burn at once: the coins are checked before the next update.
    m_store.postEvent(burn, 2);
    EXPECT_EQ(state.getStars(), stars + 5);
    EXPECT_EQ(state.getCoins(), coins + 7);
    // Notice 53 comes with stars and 54 with coins. The second markDone() on rush adds neither
    // stars nor a notice.
    EXPECT_EQ(notices.m_notified, (std::vector<std::pair<int, int>>{{53, 5}, {54, 7}}));

    // A new store over the saved file: still done, and the defaults add nothing twice.
    m_store.update(0.0f);
    setEventsStore(nullptr);
    cEventsStore again;
    setEventsStore(&again);
    again.load();
    again.update(0.0f);
    EXPECT_EQ(again.getEventCount(), 3u);
    EXPECT_TRUE(again.findEventByName("VictoryRush")->isDone());
    EXPECT_FALSE(again.findEventByName("LineEmUp")->isDone());
    // The local store ends with this test, before the fixture's destructor runs, so the global
    // pointer has to be cleared here.
    setEventsStore(nullptr);
}
