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
