// The tournament notices' queue: one notice handed on per frame (to the message centre's store or
// as a message box that holds the queue), the single new-tournament event, the dialogs it shows
// and the stars of new participants; and dialogs whose layout is missing.
#include "tournamentdialogskit.h"

#include "common/gamestate.h"
#include "controls/messagebox.h"
#include "tournament/tournamentlead.h"

namespace
{
    using namespace tournamentdialogstest;

    using NotificationQueue = TournamentDialogsTest;

    // Only the text and the score are filled in; the other fields keep the defaults of
    // sTournamentEventData.
    sTournamentEventData message(const wchar_t* text, int score = 0)
    {
        sTournamentEventData data;
        data.msg_text = text;
        data.score = score;
        return data;
    }

    // The frame helpers return whether a dialog is on screen afterwards, so false means that a
    // notice went to the store, was dropped, or that the box has just closed.
    TEST_F(NotificationQueue, HandsOnOneNoticePerFrameAndHoldsForAMessage)
    {
        start();
        EXPECT_FALSE(queueFrame()) << "an empty queue has nothing on screen";
        EXPECT_EQ(m_queue->getCurrentDialog(), nullptr);
        EXPECT_TRUE(m_changes.take().empty());

        // Kinds 0 and 4 become store events, 7 becomes a message box, and 8 and -1 match nothing.
        // The expectations below follow this push order, so changing it shifts every frame after
        // it.
        m_queue->push(sTournamentEventData{}, 0);
        m_queue->push(message(L"No network"), 7);
        m_queue->push(message(L"Two new friends", 20), 4);
        m_queue->push(sTournamentEventData{}, 8);
        m_queue->push(sTournamentEventData{}, -1);

        EXPECT_FALSE(queueFrame());
        EXPECT_EQ(m_changes.take(), std::vector<std::string>{"nt_tournament_ended:0"});
        EXPECT_TRUE(queueFrame()) << "the plain message is on screen";
        EXPECT_EQ(m_queue->getState(), cTournamentNotificationQueue::kQueuedMessage);
        auto* box = dynamic_cast<cMessageBox*>(m_queue->getCurrentDialog());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getText(0), L"No network");
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(queueFrame()) << "the others wait for the box";
        // Five notices were pushed and two are gone (the event and the box), so 5 - 2 = 3 stay
        // pending however many frames pass while the box is open.
        EXPECT_EQ(m_queue->getPending().size(), 3u);
        EXPECT_TRUE(m_changes.take().empty());

        EXPECT_FALSE(backFrame()) << "the back key closes the box";
        EXPECT_FALSE(queueFrame());
        EXPECT_EQ(m_changes.take(), std::vector<std::string>{"nt_tournament_add_users:0"});
        EXPECT_EQ(m_state->getStars(), 0) << "the stars come when the message is opened";
        // Kinds 8 and -1 use up one frame each, like valid notices, which is why two frames are
        // needed to empty the queue.
        EXPECT_FALSE(queueFrame());
        EXPECT_FALSE(queueFrame());
        EXPECT_TRUE(m_queue->getPending().empty()) << "kinds outside the table go without effect";
        EXPECT_TRUE(m_changes.take().empty());
    }

    TEST_F(NotificationQueue, NewTournamentEventStaysSingle)
    {
        start();
        m_queue->push(sTournamentEventData{}, 6);
        queueFrame();
        EXPECT_EQ(m_changes.take(), std::vector<std::string>{"nt_tournament_new:0"});
        // The pointer is kept for the whole test: the steps below change this event directly, and
        // the end compares it with a new lookup to prove that the same object was reused.
        cEventInfo* event = m_events->findEventByName("nt_tournament_new");
        ASSERT_NE(event, nullptr);

        // Pending and not yet read: left as it is.
        m_queue->push(sTournamentEventData{}, 6);
        queueFrame();
        // No entry in the change log means the repeated notice did not even touch the unread
        // event.
        EXPECT_TRUE(m_changes.take().empty());

        // Pending and read: new again.
        event->m_isOld = true;
        m_queue->push(sTournamentEventData{}, 6);
        queueFrame();
        EXPECT_FALSE(event->m_isOld);
        // The suffix tells the two cases apart: 1 when a pending event turns new again, 0 when an
        // event starts, as it did at first and does again below.
        EXPECT_EQ(m_changes.take(), std::vector<std::string>{"nt_tournament_new:1"});

        // Done: it starts again instead of a second event.
        event->markDone();
        m_events->update(0.0f);
        // Whatever the finished event logged is thrown away here, so the last check sees the
        // restart alone.
        m_changes.take();
        m_queue->push(sTournamentEventData{}, 6);
        queueFrame();
        EXPECT_FALSE(event->isDone());
        EXPECT_EQ(m_events->findEventByName("nt_tournament_new"), event);
        EXPECT_EQ(m_changes.take(), std::vector<std::string>{"nt_tournament_new:0"});
        // Four notices of kind 6 were pushed in all, yet the store still holds one event.
        EXPECT_EQ(m_events->getEventCount(), 1u);
    }

    // The store is detached from the game but m_events still owns it, so its count can be read
    // afterwards. The notice leaves the queue all the same; it is not kept for a later store.
    TEST_F(NotificationQueue, WithoutAStoreNoticesGoWithoutEffect)
    {
        start();
        setEventsStore(nullptr);
        m_queue->push(sTournamentEventData{}, 1);
        EXPECT_FALSE(queueFrame());
        EXPECT_TRUE(m_queue->getPending().empty());
        EXPECT_EQ(m_events->getEventCount(), 0u);
    }

    // Both dialogs are shown directly, not through push(), so no frame is needed before the state
    // changes. The queue holds one current dialog, and the later call wins.
    TEST_F(NotificationQueue, MessageReplacesTheLeadDialog)
    {
        start();
        sTournamentEventData lead;
        lead.users.push_back(participant("Ann", 2, 100));
        m_queue->showLeadDialog(lead);
        EXPECT_EQ(m_queue->getState(), cTournamentNotificationQueue::kLead);
        EXPECT_TRUE(m_queue->isDialogShown());
        m_queue->showMessage(message(L"Hello"));
        EXPECT_EQ(m_queue->getState(), cTournamentNotificationQueue::kMessage);
        EXPECT_NE(dynamic_cast<cMessageBox*>(m_queue->getCurrentDialog()), nullptr);
        EXPECT_TRUE(queueFrame());
        // The box's button closes it; the lead dialog does not come back.
        EXPECT_FALSE(clickQueueAt(240 + 150 + 90, 176 + 212 + 28));
        EXPECT_EQ(m_queue->getState(), cTournamentNotificationQueue::kNothing);
        EXPECT_FALSE(queueFrame());
    }

    // Unlike a pushed notice of kind 4, which merely adds an event, this direct call pays at once:
    // 10 stars + 5 from the score = 15, before the box is closed.
    TEST_F(NotificationQueue, AddUsersMessagePaysTheStarsAndSaves)
    {
        start();
        m_state->setStars(10);
        m_queue->showAddUsersMessage(message(L"Five stars for new friends", 5));
        EXPECT_EQ(m_queue->getState(), cTournamentNotificationQueue::kAddUsersMessage);
        EXPECT_EQ(dynamic_cast<cMessageBox*>(m_queue->getCurrentDialog())->getText(0), L"Five stars for new friends");
        EXPECT_EQ(m_state->getStars(), 15);
        // Loading replaces the stars in memory with those on disk, so 15 after it can only come
        // from a saved profile.
        m_state->load();
        EXPECT_EQ(m_state->getStars(), 15) << "the profile was saved";
        EXPECT_FALSE(backFrame());

        // Without a game state the box shows and nothing is paid.
        setGameState(nullptr);
        m_queue->showAddUsersMessage(message(L"Again", 5));
        EXPECT_TRUE(queueFrame());
        // The fixture's state is put back before the test ends; it was detached, not destroyed, so
        // it still has the 15 stars from the first payment.
        setGameState(m_state.get());
        EXPECT_EQ(m_state->getStars(), 15);
    }

    TEST_F(NotificationQueue, DialogsWithoutTheirLayoutCloseOnTheFirstStep)
    {
        // The layout root has no dialog elements at all. It is set before start(), as the lead
        // dialog's test does with its own layout.
        m_layout = "<tournament_notification/>";
        start();
        sTournamentEventData data;
        // A participant is present, so an empty list cannot be the reason why the dialogs close.
        data.users.push_back(participant("Ann", 1, 10));
        using tShow = void (cTournamentNotificationQueue::*)(const sTournamentEventData&);
        // The four show methods share one signature, so one loop covers them. Each still becomes
        // the current dialog first (the state is not kNothing), and the next frame finishes it and
        // clears the state; a missing layout therefore cannot block the queue.
        for (tShow show : {&cTournamentNotificationQueue::showEndedDialog, &cTournamentNotificationQueue::showLeadDialog,
                           &cTournamentNotificationQueue::showNewDialog, &cTournamentNotificationQueue::showOvertakeDialog})
        {
            (m_queue.get()->*show)(data);
            EXPECT_NE(m_queue->getState(), cTournamentNotificationQueue::kNothing);
            EXPECT_FALSE(queueFrame());
            EXPECT_EQ(m_queue->getState(), cTournamentNotificationQueue::kNothing);
        }
    }
}
