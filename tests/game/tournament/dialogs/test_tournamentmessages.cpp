// The tournament messages' "open_btn" in the message centre: the record is taken once and its
// dialog opens in the notices' queue while the centre steps aside; a reward waits for a queue.
#include "tournamentdialogskit.h"

#include "common/gamestate.h"
#include "events/actionforevent.h"
#include "messagecenter/message.h"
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
}
