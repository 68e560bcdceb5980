// The reminder's two-minute check and its gift of stars, and mail kinds completing the
// message-centre events that asked for them.
#include "progressfixture.h"
#include "recordingreports.h"

#include "common/mailkinds.h"
#include "events/eventinfo.h"
#include "events/eventsstore.h"
#include "events/recievestarseventinfo.h"
#include "events/reminder.h"

#include "mathutil.h"
#include "xml/xml.h"

#include <set>

using progresstest::cScopedReports;
using progresstest::ProgressTest;

namespace
{
    // Registers its own store as the global one for the length of a test. The destructor body runs
    // before the members are destroyed, so the global pointer is cleared while m_store still
    // exists.
    class ReminderMailTest : public ProgressTest
    {
    protected:
        ReminderMailTest() { setEventsStore(&m_store); }
        ~ReminderMailTest() override { setEventsStore(nullptr); }

        // The records queued or stored, counted by kind.
        size_t countKind(int type)
        {
            // Posted records wait in a queue; flushing first lets the search by id find one posted
            // just before the call.
            m_store.flushPending();
            size_t count = 0;
            // Probes ids 1 to 99 only, so a test that posts more records than that needs a higher
            // bound.
            for (int32_t id = 1; id < 100; ++id)
                if (cEventInfo* event = m_store.findEventById(id))
                    count += event->getEventType() == type ? 1 : 0;
            return count;
        }

        cEventsStore m_store;
    };
}

TEST_F(ReminderMailTest, ReminderGivesAGiftOnlyWhenAskedFor)
{
    dataFile("common/reminder.xml", qmtest::readFile(qmtest::sourcePath("../data/common/reminder.xml")));
    dataFile("common/messages.xml", qmtest::readFile(qmtest::sourcePath("../data/common/messages.xml")));
    startServices();
    Engine::cXML document(std::string("common/reminder.xml"));
    cReminder reminder(&document);
    EXPECT_EQ(reminder.getStars(), 5);
    EXPECT_EQ(reminder.getText(), L"MESSAGE_RECEIVE_STARS_TITLE") << "no string table: the key";

    // Ten minutes of frames: the countdown restarts every two minutes, no gift.
    int restarts = 0;
    float left = reminder.getCountdown().getTimeLeft();
    for (int second = 0; second < 600; ++second)
    {
        // The clock moves after each update, so the updates see 0 to 599 s.
        reminder.update(1.0f);
        const float now = reminder.getCountdown().getTimeLeft();
        // Time left can only rise through a restart, as the clock never moves back here.
        restarts += now > left ? 1 : 0;
        left = now;
        m_clock.advanceMicroseconds(1000000);
    }
    // Periods of 120 s leave room for four restarts after the start, at about 120, 240, 360 and
    // 480 s. The fifth rise is the first update, which sets the countdown going.
    EXPECT_EQ(restarts, 5);
    EXPECT_EQ(countKind(kEventRecieveStars), 0u);

    // The request is a flag on the class, not on one reminder. The first update gives the gift and
    // clears it, so the second update must add nothing.
    cReminder::requestGift();
    reminder.update(0.016f);
    EXPECT_FALSE(cReminder::isGiftRequested());
    reminder.update(0.016f);
    ASSERT_EQ(countKind(kEventRecieveStars), 1u) << "exactly one gift";
    EXPECT_NEAR(reminder.getCountdown().getTimeLeft(), 120.0f, 0.01f);

    std::set<std::wstring> texts;
    Engine::getRandom(7);
    // With four equally likely texts, 200 draws miss one with a chance of about 4 * 0.75^200, so
    // the full set is expected.
    for (int i = 0; i < 200; ++i)
    {
        std::wstring text;
        reminder.getMessageText(text);
        texts.insert(text);
    }
    EXPECT_EQ(texts, (std::set<std::wstring>{L"MESSAGE_STARS_EVENT_0", L"MESSAGE_STARS_EVENT_1", L"MESSAGE_STARS_EVENT_2",
                                             L"MESSAGE_STARS_EVENT_3"}));

    // A reminder without a document must still be usable and offer zero stars and an empty text.
    cReminder empty(nullptr);
    EXPECT_EQ(empty.getStars(), 0);
    EXPECT_TRUE(empty.getText().empty());
}

TEST_F(ReminderMailTest, SentMailsReportAndCompleteTheirEvents)
{
    loadState();
    cScopedReports reports;
    // A message of the mail's name (the store keeps no free-money record of it).
    auto* tell = new cEventInfo(3, "tellafriend");
    m_store.postEvent(tell, 0);
    // Delivers the record before the mail is sent, so that there is an event to complete.
    m_store.update(0.0f);

    onMailSent("tellafriend");
    EXPECT_TRUE(tell->isDone());
    EXPECT_EQ(m_store.getPendingState(tell), 2);
    onMailSent("subscribe");  // no such event: reported only
    onMailSent("Support");    // another case: nothing
    onMailSent("support");
    onMailSent(nullptr);
    cGameState::onMailResult(1, 2);
    cGameState::onMailResult(2, 7);

    std::vector<std::string> names;
    for (const auto& event : reports.events())
        names.push_back(event.name);
    // Comparing the whole list also proves that "Support", the null name and both mail results
    // reported nothing.
    EXPECT_EQ(names, (std::vector<std::string>{"mail_tellafriend", "mail_subscribe", "mail_support"}));
}
