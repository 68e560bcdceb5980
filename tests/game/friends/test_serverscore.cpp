// The score server's client over its own transport against the loopback services server's score
// paths: tournament replies, the failure path (error object, empty body, cut transfer), two
// requests in flight; the result and scores shapes through handleReply.
#include "servicestest.h"

#include "friends/serverscore.h"
#include "debug.h"
#include "net/json.h"

#include <memory>
#include <tuple>

using namespace servicestest;

namespace
{
    class ServerScore : public cServicesTest,
                        public cServerScore::iResultListener,
                        public cServerScore::iScoresListener,
                        public cServerScore::iTournamentListener
    {
    protected:
        void SetUp() override
        {
            cServicesTest::SetUp();
            m_settings->setString("score_server", "result_url", httpsUrl("/score/result"));
            m_settings->setString("score_server", "scores_url", httpsUrl("/score/scores"));
            m_settings->setString("score_server", "tournament_url", httpsUrl("/score/tournament"));
            makeServer();
        }
        // The client over the transport settings of the moment.
        void makeServer()
        {
            // One client at a time: the old one goes first.
            m_server.reset();
            m_server = std::make_unique<cServerScore>();
            m_server->addResultListener(this);
            m_server->addScoresListener(this);
            m_server->addTournamentListener(this);
            // Held once.
            m_server->addTournamentListener(this);
        }
        void TearDown() override { m_server.reset(); }

        bool pumpUntilTold(size_t count)
        {
            return pumpUntil([this] { m_server->update(); }, [this, count] { return m_tournaments.size() >= count; });
        }

        // Parses the body and hands it to handleReply with a record of the kind.
        void reply(int kind, const std::string& body)
        {
            std::vector<uint8_t> bytes(body.begin(), body.end());
            rapidjson::Document document;
            ASSERT_TRUE(Engine::parseJsonResponse(bytes, document)) << body;
            m_server->handleReply(sScoreRequest{kind, 9}, document);
        }

    public:
        void onResult(bool ok, uint32_t key) override { m_results.emplace_back(ok, key); }
        void onScores(bool ok, const std::vector<sUserScore>& scores, uint32_t key) override
        {
            std::string text = std::to_string(ok) + ":" + std::to_string(key);
            for (const sUserScore& score : scores)
                text += " " + score.userId + "=" + std::to_string(score.score);
            m_scores.push_back(text);
        }
        void onTournament(bool ok, const sCurrentTournament& tournament, uint32_t key) override
        {
            m_tournaments.emplace_back(ok, tournament.tournamentId, tournament.secondsToFinish, key);
        }

    protected:
        std::unique_ptr<cServerScore> m_server;
        std::vector<std::pair<bool, uint32_t>> m_results;
        std::vector<std::string> m_scores;
        std::vector<std::tuple<bool, std::string, float, uint32_t>> m_tournaments;
    };
}

TEST_F(ServerScore, TournamentRepliesAndTheFailurePath)
{
    using Told = std::tuple<bool, std::string, float, uint32_t>;
    // The server's own answer: the id as a number, whole seconds as a float.
    m_server->requestTournamentInfo(1);
    ASSERT_TRUE(pumpUntilTold(1));
    EXPECT_EQ(std::get<0>(m_tournaments[0]), true);
    EXPECT_EQ(std::get<1>(m_tournaments[0]), "1");
    EXPECT_GT(std::get<2>(m_tournaments[0]), 600000.0f);
    const std::vector<sLogged> log = serverLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].method, "POST");
    EXPECT_EQ(log[0].path, "/score/tournament");
    EXPECT_TRUE(log[0].params.empty());

    struct sCase
    {
        const char* name;
        std::string answers;
        Told told;
        std::string keptId;
        bool stalls = false;  // the answer stalls on purpose: the transfer is cut after a second
    };
    const std::vector<sCase> cases = {
        {"text id", R"([{"body": "{\"tournament_id\":\"t1\",\"seconds_to_finish\":1.5}"}])", Told{true, "t1", 1.5f, 2},
         "t1"},
        {"number id", R"([{"body": "{\"tournament_id\":42,\"seconds_to_finish\":3600}"}])",
         Told{true, "42", 3600.0f, 2}, "42"},
        {"times past a year held there", R"([{"body": "{\"tournament_id\":-7,\"seconds_to_finish\":1e12}"}])",
         Told{true, "-7", 31622400.0f, 2}, "-7"},
        {"time already past", R"([{"body": "{\"tournament_id\":\"t3\",\"seconds_to_finish\":-60.5}"}])",
         Told{true, "t3", 0.0f, 2}, "t3"},
        {"error page that is JSON", R"([{"status": 500, "body": "{\"tournament_id\":\"t5\"}"}])",
         Told{true, "t5", 0.0f, 2}, "t5"},
        {"errorCode", R"([{"body": "{\"errorCode\":3,\"tournament_id\":\"x\"}"}])", Told{false, "", 0.0f, 2}, "t5"},
        {"empty body", R"([{"body": ""}])", Told{false, "", 0.0f, 2}, "t5"},
        {"cut transfer", R"([{"stall": true}])", Told{false, "", 0.0f, 2}, "t5", true},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_tournaments.clear();
        if (c.stalls)
            m_settings.cutStalls();
        script("/score/tournament", c.answers);
        m_server->requestTournamentInfo(2);
        ASSERT_TRUE(pumpUntilTold(1));
        EXPECT_EQ(m_tournaments, std::vector<Told>{c.told});
        EXPECT_EQ(m_server->getTournamentId(), c.keptId);
        EXPECT_TRUE(m_server->getPendingRequests().empty());
    }
}

TEST_F(ServerScore, TwoRequestsInFlightEachRemovedByItsOwnCompletion)
{
    // The first answer waits at the server until the test releases it through the control path,
    // after the second was told: the order never hangs on a delay.
    makeServer();
    script("/score/tournament",
           R"([{"hold": "first", "body": "{\"tournament_id\":\"slow\"}"}, {"body": "{\"tournament_id\":\"fast\"}"}])");
    m_server->requestTournamentInfo(10);
    // The second goes once the first has reached the server, so it takes the second answer.
    ASSERT_TRUE(pumpUntil([this] { m_server->update(); }, [this] { return serverLog().size() == 1; }));
    m_server->requestTournamentInfo(20);
    ASSERT_EQ(m_server->getPendingRequests().size(), 2u);
    ASSERT_TRUE(pumpUntilTold(1));
    EXPECT_EQ(std::get<1>(m_tournaments[0]), "fast");
    EXPECT_EQ(std::get<3>(m_tournaments[0]), 20u);
    ASSERT_EQ(m_server->getPendingRequests().size(), 1u);
    EXPECT_EQ(m_server->getPendingRequests()[0]->key, 10u);
    control(R"({"release": "first"})");
    ASSERT_TRUE(pumpUntilTold(2));
    EXPECT_EQ(std::get<1>(m_tournaments[1]), "slow");
    EXPECT_TRUE(m_server->getPendingRequests().empty());
    // A request still on its way when the client goes is dropped with it.
    m_server->requestTournamentInfo(30);
    m_server.reset();
    EXPECT_EQ(m_tournaments.size(), 2u);
}

TEST_F(ServerScore, ResultAndScoresShapes)
{
    const std::vector<std::pair<std::string, bool>> results = {
        {R"({"rs":1})", true}, {R"({"rs":0})", false}, {R"({"rs":2})", false}, {R"({})", false},
        {R"({"rs":true})", false}, {R"({"rs":1.0})", false}, {R"([{"rs":1}])", false}};
    for (const auto& [body, ok] : results)
    {
        SCOPED_TRACE(body);
        m_results.clear();
        reply(cServerScore::kKindResult, body);
        EXPECT_EQ(m_results, (std::vector<std::pair<bool, uint32_t>>{{ok, 9}}));
    }
    const std::vector<std::pair<std::string, std::string>> scores = {
        {R"([])", "1:9"},
        {R"({"score":5,"user_id":"a"})", "1:9"},
        {R"([{"score":5,"user_id":"a"},{"score":7,"user_id":"b"}])", "1:9 a=5 b=7"},
        {R"([{"score":5.5,"user_id":"a"},{"score":3000000000,"user_id":"b"},{"score":1,"user_id":2},4,{"score":6,"user_id":"c"}])",
         "1:9 c=6"},
        {R"([{"score":-5,"user_id":"d"},{"score":2147483647,"user_id":"e"}])", "1:9 d=0 e=2147483647"},
    };
    for (const auto& [body, text] : scores)
    {
        SCOPED_TRACE(body);
        m_scores.clear();
        reply(cServerScore::kKindScores, body);
        EXPECT_EQ(m_scores, std::vector<std::string>{text});
    }
    // The failure of each kind.
    m_results.clear();
    m_scores.clear();
    m_server->handleFailure(sScoreRequest{cServerScore::kKindResult, 4});
    m_server->handleFailure(sScoreRequest{cServerScore::kKindScores, 5});
    EXPECT_EQ(m_results, (std::vector<std::pair<bool, uint32_t>>{{false, 4}}));
    EXPECT_EQ(m_scores, std::vector<std::string>{"0:5"});
    // A score without a tournament or party is not sent anywhere.
    m_server->sendPartyScore(5);
    EXPECT_TRUE(serverLog().empty());
}

// Run by the game_friends_trace test, which sets QUILLMARCH_TRACE: a failed request names its
// address; a party score without a tournament says it was not sent.
TEST_F(ServerScore, TraceNamesTheFailedAddress)
{
    if (!Engine::isTraceEnabled())
        GTEST_SKIP() << "needs QUILLMARCH_TRACE";
    testing::internal::CaptureStderr();
    script("/score/tournament", R"([{"body": "{\"errorCode\":1}"}])");
    m_server->requestTournamentInfo(1);
    ASSERT_TRUE(pumpUntilTold(1));
    m_server->sendPartyScore(5);
    const std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_NE(trace.find("url: " + httpsUrl("/score/tournament")), std::string::npos) << trace;
    EXPECT_NE(trace.find("sendPartyScore"), std::string::npos) << trace;
}
