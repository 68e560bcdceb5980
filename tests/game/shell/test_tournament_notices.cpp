// The tournament notices' queue in the shell's frame: while one of its dialogs is on screen the
// screen below waits, and the dialog goes with the back key. A won tournament's reward, taken
// from the message centre, is paid once whether its dialog closes or the game ends under it;
// notices still waiting when the game ends reach the message centre of the next start.
#include "shelltestkit.h"

#include "controls/dialog.h"
#include "controls/suppliescontrol.h"
#include "events/actionforevent.h"
#include "events/actions/messageactions.h"
#include "events/eventsstore.h"
#include "events/tournamenteventinfo.h"
#include "messagecenter/message.h"
#include "messagecenter/messagecenter.h"
#include "tournament/tournamentnotificationqueue.h"
#include "ui/configurableguiunion.h"

#include <algorithm>
#include <filesystem>

using namespace shelltest;

TEST_F(ShellTest, TournamentNoticeHoldsTheScreenUntilItCloses)
{
    ASSERT_NO_FATAL_FAILURE(startToMainMenu());
    setAppMode(kModeSelection, true);
    installScreen(kModeSelection, "selection");
    ASSERT_TRUE(runUntilLoaded(kModeSelection));
    // Without a services address the shell made no queue; this one is the shell's until it ends.
    ASSERT_EQ(cTournamentNotificationQueue::getInstance(), nullptr);
    auto* queue = new cTournamentNotificationQueue();
    sTournamentEventData data;
    data.msg_text = L"No network";
    queue->push(data, 7);

    m_log.clear();
    frame();
    frame();
    EXPECT_EQ(queue->getState(), cTournamentNotificationQueue::kQueuedMessage);
    const auto updates = [this] { return std::count(m_log.begin(), m_log.end(), "selection update"); };
    const auto before = updates();
    frame();
    frame();
    EXPECT_EQ(updates(), before) << "the screen waits for the notice";

    onCharTyped(27, nullptr);
    frame();
    EXPECT_EQ(queue->getState(), cTournamentNotificationQueue::kNothing);
    frame();
    EXPECT_GT(updates(), before);
}

TEST_F(ShellTest, NoticesWaitingBehindAMessageWhenTheGameEndsReachTheNextStartsMessageCentre)
{
    const std::string folder = m_dir + "/home/quillmarch/profiles/";
    qmtest::writeFile(folder + "profiles.xml", kTesterProfiles);
    qmtest::writeFile(folder + "00000001.xml", kTesterProperties);
    ASSERT_NO_FATAL_FAILURE(startToMainMenu());
    // Without a services address the shell made no queue; this one is the shell's until it ends.
    auto* queue = new cTournamentNotificationQueue();
    sTournamentEventData message;
    message.msg_text = L"No network";
    sTournamentEventData friends;
    friends.score = 6;
    friends.msg_text = L"2 new friends";
    sTournamentEventData won;
    won.place = 1;
    won.reward.stars = 25;
    // The server handed the reward over and the new friends are counted; the message box holds
    // the queue.
    queue->push(message, 7);
    queue->push(friends, 4);
    queue->push(won, 1);
    frame();
    ASSERT_EQ(queue->getState(), cTournamentNotificationQueue::kQueuedMessage);
    ASSERT_EQ(queue->getPending().size(), 2u);
    stopEngine();

    ASSERT_NO_FATAL_FAILURE(startToMainMenu());
    auto* added = dynamic_cast<cTournamentEventInfo*>(getEventsStore()->findEventByName("nt_tournament_add_users"));
    ASSERT_NE(added, nullptr);
    EXPECT_FALSE(added->isDone());
    EXPECT_EQ(added->getData().score, 6);
    auto* win = dynamic_cast<cTournamentEventInfo*>(getEventsStore()->findEventByName("nt_tournament_win"));
    ASSERT_NE(win, nullptr);
    EXPECT_FALSE(win->isDone());
    EXPECT_EQ(win->getData().reward.stars, 25);
}

TEST_F(ShellTest, ATournamentWinIsPaidOnceWhetherItsDialogClosesOrTheGameEndsUnderIt)
{
    // The reward dialog's share box and take button (game/tournament_notification.xml).
    constexpr int kShareBoxX = 60, kShareBoxY = 400;
    constexpr int kTakeX = 486, kTakeY = 406;
    const std::string folder = m_dir + "/home/quillmarch/profiles/";
    sTournamentEventData won;
    won.urank = 3;
    won.place = 1;
    won.reward.stars = 25;
    won.reward.coins = 300;
    won.reward.supply[0] = 2;
    // The message rows take the actions their records make, as in the program.
    installMessageActions();
    for (const bool closed : {true, false})
    {
        SCOPED_TRACE(closed ? "closed with its take button" : "the game ends in the frame the dialog opened in");
        std::filesystem::remove_all(folder);
        qmtest::writeFile(folder + "profiles.xml", kTesterProfiles);
        qmtest::writeFile(folder + "00000001.xml", kTesterProperties);
        ASSERT_NO_FATAL_FAILURE(startToMainMenu());
        // Without a services address the shell made no queue; this one is the shell's until it ends.
        auto* queue = new cTournamentNotificationQueue();
        auto* win = new cTournamentEventInfo("nt_tournament_win", won);
        getEventsStore()->postEvent(win, 0);
        frame();
        cMessageCenter* center = getMessageCenter();
        center->show();
        cMessage* row = center->findMessageByEventId(win->m_id);
        ASSERT_NE(row, nullptr);
        ASSERT_NE(row->getAction(), nullptr);

        // Taking the record opens the dialog and pays at once.
        const int repairs = getSupplyCount(0);
        row->getAction()->onCommand("open_btn");
        ASSERT_EQ(queue->getState(), cTournamentNotificationQueue::kWin);
        cGameState* state = getGameState();
        EXPECT_EQ(state->getStars(), 55 + 25);
        EXPECT_EQ(state->getCoins(), 4321 + 300);
        const int repairsPaid = getSupplyCount(0);
        EXPECT_EQ(repairsPaid, std::max(repairs, 0) + 2);
        if (closed)
        {
            frame();
            const Engine::cVector2 corner = queue->getCurrentDialog()->getPosition();
            // Unticked, nothing is shared and no bonus paid.
            clickAt(corner, kShareBoxX, kShareBoxY);
            clickAt(corner, kTakeX, kTakeY);
            EXPECT_EQ(queue->getState(), cTournamentNotificationQueue::kNothing);
            EXPECT_EQ(state->getStars(), 55 + 25);
        }
        stopEngine();

        // The next start has the reward once, and the record taken: its button pays nothing again.
        ASSERT_NO_FATAL_FAILURE(startToMainMenu());
        state = getGameState();
        EXPECT_EQ(state->getStars(), 55 + 25);
        EXPECT_EQ(state->getCoins(), 4321 + 300);
        EXPECT_EQ(getSupplyCount(0), repairsPaid);
        auto* kept = dynamic_cast<cTournamentEventInfo*>(getEventsStore()->findEventByName("nt_tournament_win"));
        ASSERT_NE(kept, nullptr);
        EXPECT_TRUE(kept->isDone());
        queue = new cTournamentNotificationQueue();
        cConfigurableGuiUnion again(1, nullptr, nullptr);
        again.setCommandHandler(kept->createAction());
        again.getCommandHandler()->onCommand("open_btn");
        EXPECT_EQ(queue->getState(), cTournamentNotificationQueue::kNothing);
        EXPECT_EQ(state->getStars(), 55 + 25);
        stopEngine();
    }
    setMessageActionMaker(nullptr);
}
