// The party-tournament client through the real manager, transport and loopback server, logged
// in: every request on the wire and its reply in its list; replies of every shape from scripted
// answers; session errors; requests before the services are configured.
#include "tournamenttest.h"

#include <regex>
#include <sstream>

using namespace tournamenttest;
using zbk::cPartyTournamentClient;

namespace
{
    // Each listener writes what it was told into one line of text and raises a common counter, so
    // a test can wait for any reply in the same way and compare it as a string.
    class PartyTournament : public cTournamentTest
    {
    protected:
        void SetUp() override
        {
            cTournamentTest::SetUp();
            m_party->getTournamentInfoListeners().add(zbq::delegates::newDelegate(this, &PartyTournament::hearInfo));
            m_party->getFullTournamentInfoListeners().add(zbq::delegates::newDelegate(this, &PartyTournament::hearFull));
            m_party->getScoreUpdateListeners().add(zbq::delegates::newDelegate(this, &PartyTournament::hearScore));
            m_party->getTakeRewardListeners().add(zbq::delegates::newDelegate(this, &PartyTournament::hearReward));
        }

        // Sends the request of the type (1 to 4) and waits for its reply or error.
        void request(int type)
        {
            // Both counts are taken before sending, because a refused request tells its error
            // inside the call itself. Taken later, they would already include it and the wait
            // would never see a change.
            const int before = m_heard;
            const size_t errors = m_errors.size();
            if (type == 1)
                m_party->requestTournamentInfo();
            else if (type == 2)
                m_party->requestFullTournamentInfo("party-1", 1);
            else if (type == 3)
                m_party->updateScore("party-1", 1, 50);
            else
                m_party->takeReward("t-old", 1);
            // A failed ASSERT only leaves this function, so callers wrap request() in
            // ASSERT_NO_FATAL_FAILURE to stop as well.
            ASSERT_TRUE(pump([&] { return m_heard != before || m_errors.size() != errors; }));
        }

        // The fields are id/type/party/rank/ttl/mission/start+length. A tournament with nothing
        // set therefore reads "//0/0/0/0/0+0".
        static std::string tournamentText(const cPartyTournamentClient::sTournament& t, int64_t now)
        {
            std::ostringstream out;
            out << t.tournamentId << "/" << t.type << "/" << t.partyId << "/" << t.rank << "/" << t.ttl << "/"
                << t.missionId << "/";
            // A start at the present second is written as "now", which keeps clock values out of
            // the expected strings. The test for zero keeps an unset start from passing as "now"
            // on a clock that stands at 0.
            if (t.startTime == now && t.startTime != 0)
                out << "now+" << (t.endTime - t.startTime);
            else
                out << t.startTime << "+" << (t.endTime - t.startTime);
            return out.str();
        }

    public:
        // The current tournament comes first, then the rewards, each after a space; with no
        // rewards the word "rewards" is followed directly by "skip".
        void hearInfo(const cPartyTournamentClient::sTournament& current,
                      const std::vector<cPartyTournamentClient::sTournament>& rewards, const int& skip,
                      const int& processed)
        {
            const int64_t now = m_clock.wallSeconds();
            std::ostringstream out;
            out << "info " << tournamentText(current, now) << " rewards";
            for (const auto& reward : rewards)
                out << " " << tournamentText(reward, now);
            out << " skip " << skip << " processed " << processed;
            m_said = out.str();
            ++m_heard;
        }
        void hearFull(const cPartyTournamentClient::sFullTournamentInfo& info)
        {
            std::ostringstream out;
            // The told count and the real size of the list are both written, so a count that
            // disagrees with the participants shows up in the text.
            out << "full " << info.count << "/" << info.participants.size() << "[" << info.text << "]";
            for (const auto& p : info.participants)
            {
                out << " " << p.userId << "/" << p.score << "/" << p.rank << "/";
                for (const auto& [network, account] : p.socialAccounts)
                    out << network << "=" << account << ",";
            }
            m_said = out.str();
            ++m_heard;
        }
        void hearScore(const bool& updated, const int& score)
        {
            // The bool is turned into a number: an accepted score of 50 reads "score 1 50".
            m_said = "score " + std::to_string(updated) + " " + std::to_string(score);
            ++m_heard;
        }
        void hearReward()
        {
            m_said = "reward";
            ++m_heard;
        }

    protected:
        // Holds only the latest text, whichever listener wrote it; m_heard counts the calls of all
        // four.
        std::string m_said;
        int m_heard = 0;
    };
}

TEST_F(PartyTournament, EveryRequestOnTheWireAndItsReplyInItsList)
{
    const int userId = m_login->getUserId();
    // Gives this user a reward still to be taken, in the tournament "t-old" that request(4) names.
    control(R"({"party_reward": "t-old", "user_id": )" + std::to_string(userId) + "}");
    // The score goes first because the later replies build on it: the rank of 1 in "party-1" and
    // the 50 points in the full list come from this request.
    ASSERT_NO_FATAL_FAILURE(request(3));
    EXPECT_EQ(m_said, "score 1 50");
    // The server's time left runs on real time: a day less a second or two.
    const std::regex ttl("8639[0-9]|86400");
    ASSERT_NO_FATAL_FAILURE(request(1));
    // The time left appears twice, as the ttl and as the length after "now+", and the replacement
    // turns both into "T". The reward carries no times, so it ends in "0/0/0+0".
    EXPECT_EQ(std::regex_replace(m_said, ttl, "T"), "info party-1/daily/1/1/T/3/now+T rewards t-old/daily/1/1/0/0/0+0 skip 0 processed 0");
    ASSERT_NO_FATAL_FAILURE(request(2));
    EXPECT_EQ(m_said, "full 1/1[] " + std::to_string(userId) + "/50/1/1=player-" + std::to_string(userId) + ",");
    ASSERT_NO_FATAL_FAILURE(request(4));
    EXPECT_EQ(m_said, "reward");
    // Asked again after the reward was taken: "t-old" must be gone from the rewards while the
    // current tournament stays.
    ASSERT_NO_FATAL_FAILURE(request(1));
    EXPECT_EQ(std::regex_replace(m_said, ttl, "T"), "info party-1/daily/1/1/T/3/now+T rewards skip 0 processed 0");
    EXPECT_TRUE(m_errors.empty());

    struct sWire
    {
        const char* method;
        const char* path;
        std::vector<std::string> names;
    };
    // In the order of the five requests above, the tournament info twice. Requests that change
    // something are POST and those that read are GET; the names are in alphabetical order.
    const std::vector<sWire> wire = {
        {"POST", "/update_score", {"party_id", "score", "sid", "sig", "tournament_id"}},
        {"GET", "/get_tournament_info", {"sid", "sig"}},
        {"GET", "/get_full_tournament_info", {"party_id", "sid", "sig", "tournament_id"}},
        {"POST", "/take_reward", {"party_id", "sid", "sig", "tournament_id"}},
        {"GET", "/get_tournament_info", {"sid", "sig"}},
    };
    std::vector<servicestest::sLogged> log;
    // The log also holds requests to other services. rfind with position 0 matches only at the
    // start of the path, so it works as a prefix test.
    for (servicestest::sLogged& entry : serverLog())
        if (entry.path.rfind(kTournamentPath, 0) == 0)
            log.push_back(entry);
    // Must stop the test on a difference, since the loop and the checks after it index log by
    // position.
    ASSERT_EQ(log.size(), wire.size());
    for (size_t i = 0; i < wire.size(); ++i)
    {
        SCOPED_TRACE(wire[i].path);
        EXPECT_EQ(log[i].method, wire[i].method);
        EXPECT_EQ(log[i].path, kTournamentPath + wire[i].path);
        EXPECT_EQ(log[i].names(), wire[i].names);
        EXPECT_EQ(log[i].value("sid"), m_login->getSessionKey());
        EXPECT_EQ(log[i].sig, "ok");
    }
    EXPECT_EQ(log[0].value("score"), "50");
    EXPECT_EQ(log[0].value("party_id"), "1");
    EXPECT_EQ(log[2].value("tournament_id"), "party-1");
    EXPECT_EQ(log[3].value("tournament_id"), "t-old");
}

TEST_F(PartyTournament, RepliesOfEveryShape)
{
    struct sCase
    {
        const char* name;
        int type;
        std::string body;
        std::string said;  // empty: no list told
        Errors errors;
    };
    const std::string none;
    // What the info listeners hear when a readable reply has nothing usable in it: they are still
    // told, with empty texts and zeros.
    const std::string defaultInfo = "info //0/0/0/0/0+0 rewards skip 0 processed 0";
    // Whole numbers are held within their ranges: ttl from 0 to 31622400 (366 days of 86400
    // seconds), mission up to 999, rank, score and skip from 0; a party id of -7 stays. Numbers
    // that are not whole or exceed an int, such as 3000000000, count as 0 instead of being held at
    // the end. List entries that are not objects are dropped and not counted. Of the account keys
    // 0, 1, 2, 5 and 6, only 1 and 5 remain: 0 and 6 lie outside the keys kept, and the value of 2
    // is not text.
    const std::vector<sCase> cases = {
        {"empty current", 1, R"({"current_tournament_info":[]})", defaultInfo, {}},
        {"negative ttl", 1, R"({"current_tournament_info":[{"ttl":-50,"current_tournament_id":"a"}]})",
         "info a//0/0/0/0/now+0 rewards skip 0 processed 0", {}},
        {"only the first current", 1,
         R"({"current_tournament_info":[{"rank":2,"type":"w","current_tournament_id":"a","party_id":3,"ttl":10,"mission_id":4},{"rank":9}],"skip_counter":5})",
         "info a/w/3/2/10/4/now+10 rewards skip 5 processed 0", {}},
        {"processed false", 1, R"({"is_processed":false})", "info //0/0/0/0/0+0 rewards skip 0 processed 1", {}},
        {"reward ignores times", 1,
         R"({"reward_info":[{"tournament_id":"r","party_id":2,"rank":3,"type":"d","ttl":99,"mission_id":7},5,{"rank":"1"}]})",
         "info //0/0/0/0/0+0 rewards r/d/2/3/0/0/0+0 //0/0/0/0/0+0 skip 0 processed 0", {}},
        {"numbers not whole or beyond int", 1,
         R"({"skip_counter":1.5,"current_tournament_info":[{"ttl":3000000000,"rank":2.5,"party_id":"3"}]})",
         "info //0/0/0/0/now+0 rewards skip 0 processed 0", {}},
        {"numbers past their ranges held at the ends", 1,
         R"({"skip_counter":-4,"current_tournament_info":[{"current_tournament_id":"a","rank":-3,"party_id":-7,"ttl":99999999,"mission_id":5000}],"reward_info":[{"rank":-1,"party_id":-2}]})",
         "info a//-7/0/31622400/999/now+31622400 rewards //-2/0/0/0/0+0 skip 0 processed 0", {}},
        {"shapes not arrays", 1, R"({"current_tournament_info":{"rank":1},"reward_info":"x"})", defaultInfo, {}},
        {"current not an object", 1, R"({"current_tournament_info":[7]})", defaultInfo, {}},
        {"top level array", 1, R"([{"skip_counter":3}])", defaultInfo, {}},
        {"full empty", 2, R"({"tournament_info":[]})", "full 0/0[]", {}},
        {"full accounts", 2,
         R"({"tournament_info":[{"user_id":4,"score":9,"rank":1,"social_accounts":{"1":"a","2":5,"6":"x","0":"y","5":"e"}},"skip",{"user_id":"5"}]})",
         "full 2/2[] 4/9/1/1=a,5=e, 0/0/0/", {}},
        {"full accounts not an object", 2, R"({"tournament_info":[{"social_accounts":["a","b"]}]})",
         "full 1/1[] 0/0/0/", {}},
        {"full negative score and rank", 2, R"({"tournament_info":[{"user_id":-4,"score":-9,"rank":-1}]})",
         "full 1/1[] -4/0/0/", {}},
        {"full without the member", 2, R"({"other":[]})", none, {}},
        {"full not an array", 2, R"({"tournament_info":{"user_id":1}})", "full 0/0[]", {}},
        {"updated", 3, R"({"is_updated":true,"score":7})", "score 1 7", {}},
        {"updated as a number", 3, R"({"is_updated":1,"score":7})", "score 0 7", {}},
        {"score not whole", 3, R"({"is_updated":true,"score":7.5})", "score 1 0", {}},
        {"negative score", 3, R"({"is_updated":true,"score":-7})", "score 1 0", {}},
        {"reward", 4, R"({})", "reward", {}},
        {"reward array", 4, R"([])", "reward", {}},
        {"error with message", 4, R"({"errorCode":3,"errorMessage":"no"})", none, {{4, 3, "no"}}},
        {"error code as text", 3, R"({"errorCode":"3","is_updated":true})", "score 1 0", {}},
        {"empty body", 2, "", none, {{2, 0, "Unknown error"}}},
        {"not JSON", 1, "<html>", none, {{1, 0, "Unknown error"}}},
        {"cut JSON", 1, R"({"skip_counter":)", none, {{1, 0, "Unknown error"}}},
        {"a bare number", 3, "5", none, {{3, 0, "Unknown error"}}},
    };
    // Indexed by request type. Types start at 1, so the first entry only fills the place of 0.
    const char* const paths[] = {"", "/get_tournament_info", "/get_full_tournament_info", "/update_score",
                                 "/take_reward"};
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_errors.clear();
        m_said.clear();
        const int before = m_heard;
        // With neither a text nor an error expected, request() would wait for something that never
        // comes. The body is handed straight to the handler instead, and the counter can be
        // checked right after the call.
        if (c.said.empty() && c.errors.empty())
        {
            handOver(&cPartyTournamentClient::responseRecieved, m_party, c.type, c.body);
            EXPECT_EQ(m_heard, before);
        }
        else
        {
            scriptBody(paths[c.type], c.body);
            ASSERT_NO_FATAL_FAILURE(request(c.type));
            // The text was cleared above, so in the error cases this also shows that no reply
            // listener was told.
            EXPECT_EQ(m_said, c.said);
        }
        EXPECT_EQ(m_errors, c.errors);
    }
}

TEST_F(PartyTournament, SessionErrorLogsInAgainBeforeTheListenersHear)
{
    // Code 107 is one of the codes that make the client log in again; 105 further down is not.
    scriptBody("/get_tournament_info", R"({"errorCode":107,"errorMessage":"gone"})");
    ASSERT_NO_FATAL_FAILURE(request(1));
    EXPECT_EQ(m_errors, (Errors{{1, 107, "gone"}}));
    EXPECT_TRUE(m_loginsWhenTold);
    // The new session must be in place before the next request, which would otherwise be refused
    // with "User not logged" and never reach the scripted answer.
    ASSERT_TRUE(pumpLogin()) << "the login again was refused or never ended";
    EXPECT_EQ(logins(), 1u);
    // Other codes log in no more.
    m_errors.clear();
    scriptBody("/update_score", R"({"errorCode":105})");
    ASSERT_NO_FATAL_FAILURE(request(3));
    // A reply that has a code but no message is told with an empty text. "Unknown error" is kept
    // for bodies that cannot be read.
    EXPECT_EQ(m_errors, (Errors{{3, 105, ""}}));
    EXPECT_FALSE(m_loginsWhenTold);
}

TEST_F(PartyTournament, ExpiredSessionLogsInAgainAndTheNextRequestSucceeds)
{
    // Here the server itself refuses the session, with code 106, where the test above scripts its
    // answer.
    control(R"({"expire_sessions": true})");
    ASSERT_NO_FATAL_FAILURE(request(1));
    ASSERT_EQ(m_errors.size(), 1u);
    // An error is kept as type, code and message, so element 1 is the code.
    EXPECT_EQ(std::get<1>(m_errors[0]), 106);
    ASSERT_TRUE(pumpLogin()) << "the login again was refused or never ended";
    EXPECT_EQ(logins(), 1u);
    ASSERT_NO_FATAL_FAILURE(request(1));
    // Still the one error from before: the second request went through on the new session.
    EXPECT_EQ(m_errors.size(), 1u);
    // Only the start is compared, because the time left in the rest of the text changes from run
    // to run.
    EXPECT_EQ(m_said.rfind("info party-1/", 0), 0u) << m_said;
}

TEST_F(PartyTournament, WhileTheLoginWaitsForASessionRequestsAreRefusedNotSentAsNobodys)
{
    // A binding whose transfer failed empties the session; the login again waits for the countdown.
    m_login->onError(zbk::cLoginClient::kRequestBinding, 0, "Unknown error");
    ASSERT_TRUE(m_login->getSessionKey().empty());
    // Each request is refused inside the call, so request() returns at once with one more error,
    // and the errors stand in the order of the types.
    for (int type = 1; type <= 4; ++type)
        ASSERT_NO_FATAL_FAILURE(request(type));
    EXPECT_EQ(m_errors, (Errors{{1, -1, "User not logged"}, {2, -1, "User not logged"}, {3, -1, "User not logged"},
                                {4, -1, "User not logged"}}));
    EXPECT_EQ(m_heard, 0);
    for (const servicestest::sLogged& entry : serverLog())
        EXPECT_NE(entry.path.rfind(kTournamentPath, 0), 0u) << entry.path;

    // With the new session they go out again.
    zbk::loginReconnectCountdown() = 0.0f;
    zbk::updateServiceManager(0.1f);
    ASSERT_TRUE(pumpLogin());
    m_errors.clear();
    ASSERT_NO_FATAL_FAILURE(request(1));
    EXPECT_TRUE(m_errors.empty());
    EXPECT_EQ(m_said.rfind("info party-1/", 0), 0u) << m_said;
}

TEST_F(PartyTournament, RequestsBeforeConfigureOrWithoutOwnerSendNothing)
{
    // Each client lacks one of the two things a request needs: the first has a manager but no
    // addresses, the second has addresses but no manager.
    cPartyTournamentClient unconfigured;
    unconfigured.setService(zbk::getServiceManager());
    cPartyTournamentClient unowned;
    unowned.configure(zbk::getServiceManager()->getValues());
    for (cPartyTournamentClient* client : {&unconfigured, &unowned})
    {
        client->requestTournamentInfo();
        client->requestFullTournamentInfo("t", 1);
        client->updateScore("t", 1, 2);
        client->takeReward("t", 1);
    }
    EXPECT_TRUE(unconfigured.getUrls().empty());
    // Configuring alone builds the addresses, with no owner needed. There are five for four kinds
    // of request here: the first, for the settings, is not asked for in these tests.
    EXPECT_EQ(unowned.getUrls().size(), 5u);
    EXPECT_EQ(unowned.getUrls()[0], httpsUrl(kTournamentPath + "/get_tournament_settings"));
    // The manager's own request goes out and is answered; nothing of the two went before it.
    ASSERT_NO_FATAL_FAILURE(request(4));
    for (const servicestest::sLogged& entry : serverLog())
    {
        if (entry.path.rfind(kTournamentPath, 0) == 0)
        {
            EXPECT_EQ(entry.path, kTournamentPath + "/take_reward");
        }
    }
}

TEST_F(PartyTournament, ARequestThatIsNotSentIsToldToTheErrorListenersAtOnce)
{
    zbk::ServiceValues plain = zbk::getServiceManager()->getValues();
    // Only the tournament address is replaced, by one with plain http; the other values stay as
    // the manager has them.
    plain["tournamentService"] = L"http://127.0.0.1:1/tournament";
    // An address that is not https, no configuration, no owner: nothing can go out.
    cPartyTournamentClient refused;
    refused.setService(zbk::getServiceManager());
    refused.configure(plain);
    cPartyTournamentClient unconfigured;
    unconfigured.setService(zbk::getServiceManager());
    cPartyTournamentClient unowned;
    unowned.configure(zbk::getServiceManager()->getValues());
    Errors expected;
    for (cPartyTournamentClient* client : {&refused, &unconfigured, &unowned})
    {
        // Added before the requests, because the errors are told within the calls. Nothing is
        // pumped in this test, so an error told later would be missing from m_errors.
        client->getErrorListeners().add(zbq::delegates::newDelegate(this, &cTournamentTest::hearError));
        client->requestTournamentInfo();
        client->requestFullTournamentInfo("t", 1);
        client->updateScore("t", 1, 2);
        client->takeReward("t", 1);
        // Four errors for each of three clients, in the order of the calls; with the one from the
        // other tournament client below, 13 are expected in all.
        for (int type = 1; type <= 4; ++type)
            expected.emplace_back(type, zbk::kErrorNotSent, zbk::kNotSentMessage);
    }
    // The other tournament client alike.
    zbk::cTournamentClient plainScores;
    plainScores.setService(zbk::getServiceManager());
    plainScores.configure(plain);
    plainScores.getErrorListeners().add(zbq::delegates::newDelegate(this, &cTournamentTest::hearError));
    plainScores.requestTournament();
    expected.emplace_back(zbk::cTournamentClient::kRequestTournament, zbk::kErrorNotSent, zbk::kNotSentMessage);
    EXPECT_EQ(m_errors, expected);
    EXPECT_FALSE(m_loginsWhenTold) << "no login is asked for";
    for (const servicestest::sLogged& entry : serverLog())
        EXPECT_NE(entry.path.rfind(kTournamentPath, 0), 0u) << entry.path;
}

TEST_F(PartyTournament, ReplyOfAnUnknownTypeTellsNobody)
{
    // The body would be a good reply to a score update, type 3, so it is the type 9 alone that
    // keeps the listeners from hearing it.
    handOver(&cPartyTournamentClient::responseRecieved, m_party, 9, R"({"is_updated":true})");
    EXPECT_EQ(m_heard, 0);
    EXPECT_TRUE(m_errors.empty());
    cPartyTournamentClient::sParticipant participant;
    participant.socialAccounts[1] = "a";
    // Looking up a missing key gives an empty text and must not add the key, as operator[] on a
    // map would; the size of 1 on the next line checks that.
    EXPECT_EQ(participant.findStringByKey(2), "");
    EXPECT_EQ(participant.socialAccounts.size(), 1u);
    EXPECT_EQ(participant.findStringByKey(1), "a");
}
