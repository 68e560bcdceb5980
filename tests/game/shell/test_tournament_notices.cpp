// The tournament notices' queue in the shell's frame: while one of its dialogs is on screen the
// screen below waits, and the dialog goes with the back key.
#include "shelltestkit.h"

#include "events/tournamenteventinfo.h"
#include "tournament/tournamentnotificationqueue.h"

#include <algorithm>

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
