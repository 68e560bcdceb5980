// The tournament manager's score against the loopback services server: a failed update is sent
// again exactly once per score, and a confirmation clears the pending score.
#include "tournamentserverkit.h"

namespace
{
    class TournamentScores : public tournamentservertest::TournamentServerTest
    {
    protected:
        size_t scoreUpdates() { return requestsTo("/update_score").size(); }
    };

    TEST_F(TournamentScores, AFailingServerHearsTheScoreTwiceAtMost)
    {
        // The login client's user id is the player's.
        EXPECT_EQ(m_manager->m_player.id, m_login->getUserId());
        const std::string failure = servicestest::answer(R"({"errorCode":105})");
        const std::string once = failure.substr(1, failure.size() - 2);
        script(tournamenttest::kTournamentPath + "/update_score", "[" + once + "," + once + "]");
        m_manager->sendScore(300);
        ASSERT_TRUE(pump([this] { return m_errors.size() >= 2; }));
        // A little longer: no third request follows.
        pumpService(*zbk::getServiceManager(), [this] { return scoreUpdates() >= 3; }, std::chrono::milliseconds(1500));
        EXPECT_EQ(scoreUpdates(), 2u);
        EXPECT_EQ(m_errors.size(), 2u);
        EXPECT_EQ(m_state->getInt("tournament_score_for_send", 0), 300);

        // The next score goes out once more and, confirmed, is no longer pending.
        const size_t before = m_errors.size();
        m_manager->sendScore(200);
        ASSERT_TRUE(pump([this] { return m_state->getInt("tournament_score_for_send", -1) == 0; }));
        EXPECT_EQ(m_errors.size(), before);
        EXPECT_EQ(scoreUpdates(), 3u);
    }
}
