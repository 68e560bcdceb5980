// The tournament manager's score against the loopback services server: a failed update is sent
// again exactly once per score, and a confirmation clears the pending score.
#include "progressfixture.h"
#include "tournamenttest.h"

#include "tournament/tournamenteventmanager.h"
#include "tournament/tournamentnotificationqueue.h"

#include <memory>

namespace
{
    // The progress tests' content files, written before the services fixture starts its file
    // manager over the same game folder.
    struct sStateFiles
    {
        sStateFiles()
        {
            for (const char* file : {"common/app_settings.xml", "game/complexity.xml", "game/mission_score_ranges.xml",
                                     "game/game_configs.xml", "game/worlds.xml", "game/towers_hierarchy.xml", "common/bots.xml"})
                qmtest::writeFile(qmtest::caseDir() + "/app/data/" + file, qmtest::readFile(qmtest::sourcePath(std::string("../data/") + file)));
        }
    };

    class TournamentScores : private sStateFiles, public tournamenttest::cTournamentTest
    {
    protected:
        void SetUp() override
        {
            m_constants = std::make_unique<Engine::cConstants>("sys/constants.xml");
            readAppSettings();
            m_ownState = std::make_unique<cGameState>();
            setGameState(m_ownState.get());
            m_ownState->load();
            m_state = m_ownState.get();
            cTournamentTest::SetUp();
            m_queue = std::make_unique<cTournamentNotificationQueue>();
            m_manager = std::make_unique<cTournamentEventManager>();
        }
        void TearDown() override
        {
            m_manager.reset();
            m_queue.reset();
            cTournamentTest::TearDown();
            gamestatetest::endGameState(m_ownState);
            m_constants.reset();
            resetAppSettings();
        }

        size_t scoreUpdates()
        {
            size_t count = 0;
            for (const servicestest::sLogged& entry : serverLog())
                count += entry.path == tournamenttest::kTournamentPath + "/update_score";
            return count;
        }

        std::unique_ptr<Engine::cConstants> m_constants;
        std::unique_ptr<cGameState> m_ownState;
        cGameState* m_state = nullptr;
        std::unique_ptr<cTournamentNotificationQueue> m_queue;
        std::unique_ptr<cTournamentEventManager> m_manager;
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
