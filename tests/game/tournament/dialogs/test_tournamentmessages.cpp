// The tournament messages' "open_btn" in the message centre: the record is taken once and its
// dialog opens in the notices' queue while the centre steps aside; a reward waits for a queue;
// the tournament's notices from the default settings show their texts, not string keys.
#include "tournamentdialogskit.h"

#include "common/gamestate.h"
#include "controls/messagebox.h"
#include "controls/notification.h"
#include "gui/guitext.h"
#include "events/actionforevent.h"
#include "messagecenter/message.h"
#include "tournament/tournamenteventmanager.h"
#include "ui/configurableguiunion.h"
#include "ui/dialogsmanager.h"

#include "filesizelimit.h"

#include <climits>

namespace
{
    using namespace tournamentdialogstest;

    using TournamentMessages = TournamentDialogsTest;

    TEST_F(TournamentMessages, OpenTakesTheRecordOnceAndShowsItsDialog)
    {
        start();
        sTournamentEventData addUsers;
        addUsers.score = 5;
        addUsers.msg_text = L"New friends";
        struct sCase
        {
            const char* name;
            sTournamentEventData data;
            int state;
        };
        const sCase cases[] = {
            {"nt_tournament_ended", {}, cTournamentNotificationQueue::kEnded},
            {"nt_tournament_win", {}, cTournamentNotificationQueue::kWin},
            {"nt_tournament_lead", {}, cTournamentNotificationQueue::kLead},
            {"nt_tournament_new", {}, cTournamentNotificationQueue::kNew},
            {"nt_tournament_add_users", addUsers, cTournamentNotificationQueue::kAddUsersMessage},
            {"nt_tournament_recieved_gift", {}, cTournamentNotificationQueue::kNothing},
        };
        m_state->setStars(10);
        cMessageCenter& center = openCenter();
        for (const sCase& c : cases)
        {
            auto* event = new cTournamentEventInfo(c.name, c.data);
            m_events->postEvent(event, 0);
            m_events->flushPending();
            if (!g_dialogsManager->isOpen(&center))
                center.show();
            cMessage* row = center.findMessageByEventId(event->m_id);
            ASSERT_NE(row, nullptr) << c.name;
            EXPECT_NE(row->getChild("open_btn"), nullptr) << c.name << ": the row's button is the one its action answers";
            cActionForEvent* action = row->getAction();
            ASSERT_NE(action, nullptr) << c.name;

            action->onCommand("open_btn");
            for (int i = 0; i < 30; ++i)
                managerFrame();
            EXPECT_TRUE(event->isDone()) << c.name;
            EXPECT_EQ(m_queue->getState(), c.state) << c.name;
            EXPECT_EQ(g_dialogsManager->isOpen(&center), c.state == cTournamentNotificationQueue::kNothing)
                << c.name << ": the centre steps aside for a dialog";

            // Taken: a second press opens (and pays) nothing.
            while (queueFrame() && backFrame())
                ;
            EXPECT_EQ(m_queue->getState(), cTournamentNotificationQueue::kNothing) << c.name;
            // The row went with its record; another row of the same record opens nothing.
            cConfigurableGuiUnion again(1, nullptr, nullptr);
            again.setCommandHandler(event->createAction());
            again.getCommandHandler()->onCommand("open_btn");
            EXPECT_EQ(m_queue->getState(), cTournamentNotificationQueue::kNothing) << c.name;
        }
        EXPECT_EQ(m_state->getStars(), 15) << "the new friends' stars once";
    }

    TEST_F(TournamentMessages, ARewardWaitsForTheQueue)
    {
        start();
        m_queue.reset();
        cMessageCenter& center = openCenter();
        auto* win = new cTournamentEventInfo("nt_tournament_win", sTournamentEventData{});
        auto* ended = new cTournamentEventInfo("nt_tournament_ended", sTournamentEventData{});
        m_events->postEvent(win, 0);
        m_events->postEvent(ended, 0);
        m_events->flushPending();
        center.findMessageByEventId(win->m_id)->getAction()->onCommand("open_btn");
        center.findMessageByEventId(ended->m_id)->getAction()->onCommand("open_btn");
        EXPECT_FALSE(win->isDone()) << "nothing could pay it";
        EXPECT_TRUE(ended->isDone());
        EXPECT_TRUE(g_dialogsManager->isOpen(&center));
    }

    // A paying record is taken only with its payment written into the profile, and pays once: a
    // payment the full disk kept from the profile leaves the record open, the next press writes it
    // and takes the record without paying again, and a record whose taking never reached the
    // events file (the next start finds it open) pays nothing again. For a win naming its
    // tournament, a win of an older events file that does not, and the new players' stars.
    TEST_F(TournamentMessages, APayingRecordIsTakenOnlyOnceItsPaymentIsWrittenAndPaysOnce)
    {
        start();
        // A new run of the program: the game state read from the profile (a new listed one when
        // named), a new events store and queue.
        auto newRun = [&](const char* profile) {
            m_queue.reset();
            m_events->removeHandler(&m_changes);
            setEventsStore(nullptr);
            m_events.reset();
            gamestatetest::endGameState(m_state);
            if (profile)
                addProfile(profile);
            startState();
            m_events = std::make_unique<cEventsStore>();
            setEventsStore(m_events.get());
            m_events->addHandler(&m_changes);
            m_events->load();
            m_events->flushPending();
            m_queue = std::make_unique<cTournamentNotificationQueue>();
        };
        struct sCase
        {
            const char* what;
            const char* name;
            const char* tournament;
            int stars;
        };
        const sCase cases[] = {{"a win naming its tournament", "nt_tournament_win", "done-7", 25},
                               {"a win of an older events file", "nt_tournament_win", "", 25},
                               {"the new players' stars", "nt_tournament_add_users", "", 5}};
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.what);
            newRun(c.what);
            m_state->setStars(10);
            ASSERT_TRUE(m_state->save());
            sTournamentEventData data;
            data.tournament_id = c.tournament;
            data.reward.stars = c.stars;
            data.score = c.stars;
            data.msg_text = L"New players";
            m_events->postEvent(new cTournamentEventInfo(c.name, data), 0);
            m_events->flushPending();
            ASSERT_TRUE(m_events->save());
            const int32_t id = m_events->findEventByName(c.name)->m_id;
            // The record's button, the events store's delivery (its write to the events file
            // failing when asked), then the queue's frames until its dialog has closed.
            auto press = [&](bool eventsWriteFails) {
                cConfigurableGuiUnion row(1, nullptr, nullptr);
                auto* record = dynamic_cast<cTournamentEventInfo*>(m_events->findEventById(id));
                ASSERT_NE(record, nullptr);
                row.setCommandHandler(record->createAction());
                row.getCommandHandler()->onCommand("open_btn");
                if (eventsWriteFails)
                {
                    const qmtest::cFileSizeLimit fullDisk(64);
                    m_events->update(0.0f);
                }
                for (int frame = 0; frame < 600 && (queueFrame() && backFrame()); ++frame)
                    ;
                ASSERT_EQ(m_queue->getState(), cTournamentNotificationQueue::kNothing);
            };
            auto isDone = [&] { return m_events->findEventById(id)->isDone(); };

            {
                const qmtest::cFileSizeLimit fullDisk(64);
                ASSERT_NO_FATAL_FAILURE(press(false));
            }
            EXPECT_FALSE(isDone()) << "taken while its payment is not in the profile";
            // The reward (and a win's sharing bonus, its box ticked).
            const int paid = m_state->getStars();
            EXPECT_GE(paid, 10 + c.stars);
            ASSERT_NO_FATAL_FAILURE(press(true));
            EXPECT_TRUE(isDone());
            EXPECT_EQ(m_state->getStars(), paid) << "paid again when its payment was written";

            // The next start finds the record open: its taking never reached the events file.
            newRun(nullptr);
            ASSERT_NE(m_events->findEventById(id), nullptr);
            ASSERT_FALSE(isDone());
            EXPECT_EQ(m_state->getStars(), paid);
            ASSERT_NO_FATAL_FAILURE(press(false));
            EXPECT_TRUE(isDone());
            EXPECT_EQ(m_state->getStars(), paid) << "a payment the profile holds paid again";
        }
    }

    // The new players' stars are paid as a win's are: a damaged negative score pays nothing and
    // takes nothing away, and a sum past the int range stops at its top.
    TEST_F(TournamentMessages, TheNewPlayersStarsPayNoNegativeScoreAndNeverWrap)
    {
        start();
        const struct
        {
            int stars;
            int score;
            int after;
        } cases[] = {{10, 5, 15}, {10, -5, 10}, {10, INT_MIN, 10}, {INT_MAX - 3, 10, INT_MAX}, {10, INT_MAX, INT_MAX}};
        for (const auto& c : cases)
        {
            m_state->setStars(c.stars);
            sTournamentEventData data;
            data.score = c.score;
            m_queue->showAddUsersMessage(data);
            EXPECT_EQ(m_state->getStars(), c.after) << c.stars << " + " << c.score;
        }
    }

    // The default settings' texts as the player meets them: the new friends' row and its message
    // box, and the pop-ups as the tournament's end draws near.
    TEST_F(TournamentMessages, TheDefaultSettingsNoticesShowTheirTexts)
    {
        start();
        cTournamentEventManager manager;
        cMessageCenter& center = openCenter();
        manager.onFriendsList(UserList(3, sUserData(sUserData::kNetworkUser)));
        queueFrame();
        const std::wstring newFriends = L"3 new friends joined your tournament: \u00A9 30 for you!";
        cEventInfo* event = m_events->findEventByName("nt_tournament_add_users");
        ASSERT_NE(event, nullptr);
        cMessage* row = center.findMessageByEventId(event->m_id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getDescription(), newFriends);
        row->getAction()->onCommand("open_btn");
        queueFrame();
        auto* box = dynamic_cast<cMessageBox*>(m_queue->getCurrentDialog());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getText(0), newFriends);

        struct sCase
        {
            float secondsLeft;
            const wchar_t* text;
        };
        const sCase cases[] = {{3000.0f, L"The tournament ends in an hour. Improve your score now!"},
                               {500.0f, L"Only ten minutes of the tournament are left!"},
                               {30.0f, L"The tournament is over. The results are coming."}};
        // A long time left arms every notice; each case then raises one pop-up.
        manager.setTimeToFinish(5000.0f);
        manager.checkNotifications();
        for (const sCase& c : cases)
        {
            cNotification notices;
            setNotification(&notices);
            manager.setTimeToFinish(c.secondsLeft);
            manager.checkNotifications();
            // The banner is made at its first update and filled from then on.
            notices.update(0.02f);
            notices.update(0.02f);
            auto* text = dynamic_cast<guiText*>(notices.getGui().getObject(3));
            ASSERT_NE(text, nullptr) << c.secondsLeft;
            EXPECT_EQ(text->getText(), c.text) << c.secondsLeft;
            setNotification(nullptr);
        }
    }
}
