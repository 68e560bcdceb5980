// The tournament client through the real manager, transport and loopback server, logged in: its
// nine requests on the wire and their replies in their lists; replies of every shape; session
// errors; a delegate leaving the rating list during the walk.
#include "tournamenttest.h"

#include "debug.h"

#include <sstream>

using namespace tournamenttest;
using zbk::cTournamentClient;

namespace
{
    // Turns every reply into one line of text: each hear method formats what its list was told and
    // passes it to said, so a test compares m_said with a single string. Errors go to m_errors
    // through the base fixture instead.
    class TournamentClient : public cTournamentTest
    {
    protected:
        // The base SetUp has to come first, since it creates the manager and sets m_tournament,
        // whose lists are used right after.
        void SetUp() override
        {
            cTournamentTest::SetUp();
            using zbq::delegates::newDelegate;
            m_tournament->getScoresListeners().add(newDelegate(this, &TournamentClient::hearScores));
            m_tournament->getScoreUpdateListeners().add(newDelegate(this, &TournamentClient::hearUpdate));
            m_tournament->getTournamentListeners().add(newDelegate(this, &TournamentClient::hearTournament));
            m_tournament->getProfilesListeners().add(newDelegate(this, &TournamentClient::hearProfiles));
            m_tournament->getProfileUpdateListeners().add(newDelegate(this, &TournamentClient::hearProfile));
            m_tournament->getRatingPageListeners().add(newDelegate(this, &TournamentClient::hearPage));
            m_tournament->getUserRatingListeners().add(newDelegate(this, &TournamentClient::hearUserRating));
            m_tournament->getLevelScoresListeners().add(newDelegate(this, &TournamentClient::hearLevel));
        }

        // Runs the request and waits for what it sets off.
        void run(const std::function<void()>& request)
        {
            // Both counts are taken before the request goes out, so an answer given during the
            // call itself is noticed too.
            const int before = m_heard;
            const size_t errors = m_errors.size();
            request();
            // Either a told list or a new error ends the wait. A reply that causes neither would
            // keep it pumping without result, so such replies need another way of waiting.
            ASSERT_TRUE(pump([&] { return m_heard != before || m_errors.size() != errors; }));
        }

        // Each pair ends with a comma, the last one too: u1 with 30 and u2 with 50 give
        // "u1=30,u2=50,", and no scores give an empty text.
        static std::string scoresText(const cTournamentClient::Scores& scores)
        {
            std::string out;
            for (const auto& [user, score] : scores)
                out += user + "=" + std::to_string(score) + ",";
            return out;
        }
        // Gives the tournament number, the participants, then user/rank/score for each entry in
        // the order received, as in "page 1 2 u2/1/50 u1/2/30".
        static std::string ratingText(const char* name, const cTournamentClient::sRatingPage& rating)
        {
            std::ostringstream out;
            out << name << " " << rating.tournamentNum << " " << rating.participants;
            for (const auto& entry : rating.entries)
                out << " " << entry.userId << "/" << entry.rank << "/" << entry.score;
            return out.str();
        }
        // Keeps only the latest text, but counts every call, so run also notices a reply whose
        // text equals the one before.
        void said(std::string text)
        {
            m_said = std::move(text);
            ++m_heard;
        }

    public:
        void hearScores(const cTournamentClient::Scores& scores) { said("scores " + scoresText(scores)); }
        void hearUpdate(const bool& ok, const int32_t& score)
        {
            // The bool is written as a number, so success reads "1" and failure "0".
            said("update " + std::to_string(ok) + " " + std::to_string(score));
        }
        void hearTournament(const cTournamentClient::sTournamentInfo& info)
        {
            std::ostringstream out;
            // The start is compared with the fixture's clock and the finish is shown as its
            // distance from the start, so the expected texts need no absolute time: a start now
            // with 60 seconds left gives "now+60".
            out << "tournament " << info.tournamentId << " " << info.participants << " " << info.secondsToFinish
                << " " << (info.startTime == m_clock.wallSeconds() ? "now" : "then") << "+"
                << (info.finishTime - info.startTime);
            said(out.str());
        }
        void hearProfiles(const cTournamentClient::Profiles& profiles)
        {
            std::ostringstream out;
            out << "profiles";
            for (const auto& p : profiles)
                out << " " << p.userId << "/" << p.exp << "/" << p.maxScore << "/" << p.tournamentGames << "/"
                    << p.firstPlaces << "/" << p.secondPlaces << "/" << p.thirdPlaces;
            said(out.str());
        }
        void hearProfile(const bool& ok) { said("profile " + std::to_string(ok)); }
        void hearPage(const cTournamentClient::sRatingPage& rating) { said(ratingText("page", rating)); }
        void hearUserRating(const cTournamentClient::sRatingPage& rating) { said(ratingText("user", rating)); }
        void hearLevel(const std::string& level, const cTournamentClient::Scores& scores)
        {
            said("level " + level + " " + scoresText(scores));
        }

    protected:
        std::string m_said;
        int m_heard = 0;
    };

    // A rating delegate that leaves the list on its first call.
    struct sLeaver
    {
        cTournamentClient* client = nullptr;
        // The pointer that was given to add; remove needs the same one to find this delegate.
        zbq::delegates::IDelegate<cTournamentClient::sRatingPage>* self = nullptr;
        int calls = 0;
        void hear(const cTournamentClient::sRatingPage&)
        {
            ++calls;
            // Runs while the list is still calling its delegates, which is the situation under
            // test.
            client->getRatingPageListeners().remove(self);
        }
    };
    struct sCounter
    {
        int calls = 0;
        void hear(const cTournamentClient::sRatingPage&) { ++calls; }
    };
}

TEST_F(TournamentClient, NineRequestsOnTheWireAndTheirRepliesInTheirLists)
{
    cTournamentClient& t = *m_tournament;
    run([&] { t.updateScore("u1", 30); });
    EXPECT_EQ(m_said, "update 1 30");
    run([&] { t.updateScore("u2", 50); });
    // The doubled space must not produce an empty user: the request carries exactly three user_id
    // values, and u3, who has no score yet, comes back with 0.
    run([&] { t.readScores("u1 u2  u3", 0); });
    EXPECT_EQ(m_said, "scores u1=30,u2=50,u3=0,");
    // No users and a shift of 2: the request then has tournament_shift and no user_id. With the
    // shift 0 above, the parameter is left out.
    run([&] { t.readScores("", 2); });
    EXPECT_EQ(m_said, "scores ");
    run([&] { t.requestTournament(); });
    // Only the beginning is compared, which leaves the last digits of the remaining seconds open.
    EXPECT_EQ(m_said.rfind("tournament 1 2 6047", 0), 0u) << m_said;
    run([&] { t.updateProfile("u1", 10, 2, 1, 0, 0); });
    EXPECT_EQ(m_said, "profile 1");
    run([&] { t.readProfiles("u1 u2"); });
    // The 30 and the 50 are the scores sent by updateScore above; updateProfile supplied only the
    // 10 and the game and place counts. u2 never had a profile update and reads as zeros apart
    // from its score.
    EXPECT_EQ(m_said, "profiles u1/10/30/2/1/0/0 u2/0/50/0/0/0/0");
    run([&] { t.getRatingPage(0, 10, 0); });
    EXPECT_EQ(m_said, "page 1 2 u2/1/50 u1/2/30");
    // Pages count from 0, so page 1 with one entry per page holds the second place, u1. The
    // tournament number 3 is sent and comes back in the reply, whereas a 0 is not sent at all.
    run([&] { t.getRatingPage(1, 1, 3); });
    EXPECT_EQ(m_said, "page 3 2 u1/2/30");
    run([&] { t.getUserRating("u1", 1, 0, 0); });
    // The rating around u1 includes the better placed u2 as well.
    EXPECT_EQ(m_said, "user 1 2 u2/1/50 u1/2/30");
    t.setLevelScore("L1", "u1", 7);
    // Its reply tells nobody: the read goes once the server has the score.
    ASSERT_TRUE(pump([this] {
        // The method has to be checked too, because reading level scores uses the same path with
        // GET.
        for (const servicestest::sLogged& entry : serverLog())
            if (entry.method == "POST" && entry.path == kTournamentPath + "/level")
                return true;
        return false;
    }));
    run([&] { t.getLevelScores("L1", {"u1", "u2"}); });
    // u2 has no score on this level and is missing from the reply, unlike u3 in readScores, who
    // was listed with 0.
    EXPECT_EQ(m_said, "level L1 u1=7,");
    EXPECT_TRUE(m_errors.empty());

    struct sWire
    {
        const char* method;
        const char* path;
        std::vector<std::string> names;
    };
    // One row for each request above, in the order sent. Parameter names are listed alphabetically
    // and repeated as often as they occur, so two users mean two user_id entries.
    const std::vector<sWire> wire = {
        {"POST", "/score_update", {"score", "sid", "sig", "user_id"}},
        {"POST", "/score_update", {"score", "sid", "sig", "user_id"}},
        {"POST", "/score_read", {"sid", "sig", "user_id", "user_id", "user_id"}},
        {"POST", "/score_read", {"sid", "sig", "tournament_shift"}},
        {"POST", "/tournament", {"sid", "sig"}},
        {"POST", "/profile_update",
         {"exp", "first_places", "second_places", "sid", "sig", "third_places", "tournament_games", "user_id"}},
        {"POST", "/profile_read", {"sid", "sig", "user_id", "user_id"}},
        {"POST", "/get_rating_page", {"page", "page_size", "sid", "sig"}},
        {"POST", "/get_rating_page", {"page", "page_size", "sid", "sig", "tournament_num"}},
        {"POST", "/get_user_rating", {"lower", "sid", "sig", "upper", "user_id"}},
        {"POST", "/level", {"level_id", "score", "sid", "sig", "user_id"}},
        {"GET", "/level", {"level_id", "sid", "sig", "user_id", "user_id"}},
    };
    // Keeps the tournament requests only; the login is in the server's log as well and would shift
    // the rows against the table.
    std::vector<servicestest::sLogged> log;
    for (servicestest::sLogged& entry : serverLog())
        if (entry.path.rfind(kTournamentPath, 0) == 0)
            log.push_back(entry);
    // Has to stop the test on a mismatch, because the loop and the checks after it index the log
    // by row.
    ASSERT_EQ(log.size(), wire.size());
    for (size_t i = 0; i < wire.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(log[i].method, wire[i].method);
        EXPECT_EQ(log[i].path, kTournamentPath + wire[i].path);
        EXPECT_EQ(log[i].names(), wire[i].names);
        EXPECT_EQ(log[i].value("sid"), m_login->getSessionKey());
        EXPECT_EQ(log[i].sig, "ok");
    }
    std::vector<std::string> users;
    for (const auto& [name, value] : log[2].params)
        if (name == "user_id")
            users.push_back(value);
    // The names above only prove that there were three users; this checks their values and order.
    EXPECT_EQ(users, (std::vector<std::string>{"u1", "u2", "u3"}));
    EXPECT_EQ(log[3].value("tournament_shift"), "2");
    EXPECT_EQ(log[8].value("tournament_num"), "3");
}

TEST_F(TournamentClient, RepliesOfEveryShape)
{
    struct sCase
    {
        const char* name;
        // Serves three purposes: the index into paths, the index into requests, and the type
        // number that an error reports first.
        int type;
        std::string body;
        std::string said;  // empty: no list told
        Errors errors;
    };
    // The rules the bodies pin down: a repeated user keeps the last score (a: "12", then 4, gives
    // 4); 3000000000 exceeds a 32-bit int and is skipped, as is 2.5; only the integer 1 in rs
    // means success, not true or "1"; negative scores, ranks, participants and seconds become 0,
    // while tournament number -3 stays; entries that aren't objects are dropped, but an empty
    // object in ranks still gives a blank entry; a wrong root type usually tells an empty list,
    // though for level scores it tells none.
    const std::vector<sCase> cases = {
        {"scores object", 0, R"({"user_id":"a","score":1})", "scores ", {}},
        {"scores text and skips", 0,
         R"([{"user_id":"a","score":"12"},{"user_id":"b","score":""},{"user_id":"c"},{"score":3},5,{"user_id":7,"score":1},{"user_id":"a","score":4}])",
         "scores a=4,b=0,", {}},
        {"scores beyond int", 0, R"([{"user_id":"a","score":"3000000000"},{"user_id":"b","score":2.5}])", "scores ",
         {}},
        {"rs integer", 1, R"({"rs":1,"current_score":9})", "update 1 9", {}},
        {"rs negative score", 1, R"({"rs":1,"current_score":-9})", "update 1 0", {}},
        {"rs true", 1, R"({"rs":true,"current_score":9})", "update 0 9", {}},
        {"rs text", 1, R"({"rs":"1","current_score":"9"})", "update 0 0", {}},
        {"rs array root", 1, R"([{"rs":1}])", "update 0 0", {}},
        {"tournament texts", 2, R"({"seconds_to_finish":"60","tournament_id":"4","participants":"12"})",
         "tournament 4 12 60 now+60", {}},
        {"tournament negative", 2, R"({"seconds_to_finish":-60,"tournament_id":4,"participants":12})",
         "tournament 4 12 0 now+0", {}},
        {"tournament empty", 2, R"({})", "tournament 0 0 0 now+0", {}},
        {"profiles", 3, R"([{"user_id":"a","exp":"5","max_score":6,"tournament_games":1.5},"x",{"user_id":3}])",
         "profiles a/5/6/0/0/0/0 /0/0/0/0/0/0", {}},
        {"profiles object", 3, R"({"user_id":"a"})", "profiles", {}},
        {"profile true", 4, R"({"rs":true})", "profile 0", {}},
        {"page numbers and texts", 5,
         R"({"participants":12,"tournament_num":"3","ranks":[{"user_id":"a","rank":"1","score":5},{},7,{"user_id":1,"rank":2.5}]})",
         "page 3 12 a/1/5 /0/0 /0/0", {}},
        {"page negative counts", 5,
         R"({"participants":-12,"tournament_num":-3,"ranks":[{"user_id":"a","rank":-1,"score":-5}]})",
         "page -3 0 a/0/0", {}},
        {"page participants text", 5, R"({"participants":"12","tournament_num":3,"ranks":[]})", "page 3 12", {}},
        {"page ranks object", 5, R"({"participants":1,"tournament_num":1,"ranks":{"user_id":"a"}})", "page 1 1", {}},
        {"page missing counts", 5, R"({"ranks":[{"user_id":"a"}]})", "page 0 0 a/0/0", {}},
        {"user rating array root", 6, R"([1,2])", "user 0 0", {}},
        {"level", 7,
         R"([{"level":"L","user_id":"a","score":"3"},{"user_id":"b","score":1},{"level":"M","user_id":"c","score":2},{"level":5,"user_id":"d","score":1}])",
         "level L a=3,c=2,", {}},
        {"level object", 7, R"({"level":"L"})", "", {}},
        {"set level", 8, R"({"rs":1})", "", {}},
        {"error", 3, R"({"errorCode":5,"errorMessage":7})", "", {{3, 5, ""}}},
        {"empty", 5, "", "", {{5, 0, "Unknown error"}}},
        {"not JSON", 0, "nope", "", {{0, 0, "Unknown error"}}},
    };
    // Must stay in the same order as requests below. The level path appears twice, for reading (7)
    // and for setting (8).
    const char* const paths[] = {"/score_read",     "/score_update",    "/tournament",
                                 "/profile_read",   "/profile_update",  "/get_rating_page",
                                 "/get_user_rating", "/level",          "/level"};
    cTournamentClient& t = *m_tournament;
    const std::vector<std::function<void()>> requests = {
        [&] { t.readScores("a", 0); },
        [&] { t.updateScore("a", 1); },
        [&] { t.requestTournament(); },
        [&] { t.readProfiles("a"); },
        [&] { t.updateProfile("a", 1, 1, 1, 1, 1); },
        [&] { t.getRatingPage(0, 1, 0); },
        [&] { t.getUserRating("a", 1, 1, 0); },
        [&] { t.getLevelScores("L", {"a"}); },
        [&] { t.setLevelScore("L", "a", 1); },
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Errors and text are cleared for each case, since an error case expects an empty m_said
        // and would otherwise see the previous case's text. m_heard keeps running and is compared
        // with its earlier value.
        m_errors.clear();
        m_said.clear();
        const int before = m_heard;
        if (c.said.empty() && c.errors.empty())
        {
            // The callback runs inside this call, so the count can be checked at once, with no
            // pumping.
            handOver(&cTournamentClient::responseRecieved, m_tournament, c.type, c.body);
            EXPECT_EQ(m_heard, before);
        }
        else
        {
            // The answer has to be queued before the request that will receive it.
            scriptBody(paths[c.type], c.body);
            run(requests[c.type]);
            EXPECT_EQ(m_said, c.said);
        }
        // Checked in both branches, so a case with a normal reply also proves that no error was
        // reported beside it.
        EXPECT_EQ(m_errors, c.errors);
    }
}

TEST_F(TournamentClient, SessionCodesLogInAgainOnce)
{
    // Each code with the number of new logins it must cause: 2001 and 107 start one each, 105 and
    // 109 none. The expected total therefore runs 1, 2, 2, 2.
    const std::vector<std::pair<int, size_t>> cases = {{2001, 1}, {107, 1}, {105, 0}, {109, 0}};
    size_t logins = 0;
    for (const auto& [code, more] : cases)
    {
        SCOPED_TRACE(code);
        m_errors.clear();
        scriptBody("/tournament", R"({"errorCode":)" + std::to_string(code) + "}");
        run([this] { m_tournament->requestTournament(); });
        // The error reaches the listeners for every code, including those that are followed by a
        // login.
        EXPECT_EQ(m_errors, (Errors{{2, code, ""}}));
        // Waits for a login under way to end, so that it is in the server's log when counted.
        // Returns without waiting when none was started.
        ASSERT_TRUE(pumpLogin()) << "the login again was refused or never ended";
        logins += more;
        EXPECT_EQ(this->logins(), logins);
    }
    // An expired session: one login, then the next request succeeds.
    m_errors.clear();
    control(R"({"expire_sessions": true})");
    run([this] { m_tournament->requestTournament(); });
    ASSERT_EQ(m_errors.size(), 1u);
    ASSERT_TRUE(pumpLogin()) << "the login again was refused or never ended";
    EXPECT_EQ(this->logins(), logins + 1);
    run([this] { m_tournament->requestTournament(); });
    // The list isn't cleared between the two requests, so a size still at 1 means the second one
    // added no error.
    EXPECT_EQ(m_errors.size(), 1u);
    EXPECT_EQ(m_said.rfind("tournament 1 ", 0), 0u) << m_said;
}

TEST_F(TournamentClient, DelegateLeavingTheRatingListDuringTheWalk)
{
    sLeaver leaver{m_tournament};
    sCounter counter;
    // Kept in self before the delegate is added, since the first call already removes it by this
    // pointer.
    leaver.self = zbq::delegates::newDelegate(&leaver, &sLeaver::hear);
    auto& list = m_tournament->getRatingPageListeners();
    // The leaver stands between two delegates of the same counter, so the test sees whether its
    // removal makes the walk skip the one behind it.
    list.add(zbq::delegates::newDelegate(&counter, &sCounter::hear));
    list.add(leaver.self);
    list.add(zbq::delegates::newDelegate(&counter, &sCounter::hear));
    // The fixture's own hearPage is in this list too, and that is how run notices the reply.
    run([this] { m_tournament->getRatingPage(0, 5, 0); });
    EXPECT_EQ(leaver.calls, 1);
    // One call from each of the two counter delegates; a skipped neighbour would leave this at 1.
    // The second request brings it to 4, while the leaver stays at 1.
    EXPECT_EQ(counter.calls, 2);
    run([this] { m_tournament->getRatingPage(0, 5, 0); });
    EXPECT_EQ(leaver.calls, 1);
    EXPECT_EQ(counter.calls, 4);
}

TEST_F(TournamentClient, RequestsBeforeConfigureSendNothing)
{
    // Built directly, not by the manager: it gets the service but is never configured, and each of
    // its nine requests is tried.
    cTournamentClient unconfigured;
    unconfigured.setService(zbk::getServiceManager());
    unconfigured.readScores("a", 1);
    unconfigured.updateScore("a", 1);
    unconfigured.requestTournament();
    unconfigured.readProfiles("a");
    unconfigured.updateProfile("a", 1, 1, 1, 1, 1);
    unconfigured.getRatingPage(0, 1, 1);
    unconfigured.getUserRating("a", 1, 1, 1);
    unconfigured.setLevelScore("L", "a", 1);
    unconfigured.getLevelScores("L", {"a"});
    // A request by the logged-in client makes a full round trip before the log is read.
    run([this] { m_tournament->requestTournament(); });
    for (const servicestest::sLogged& entry : serverLog())
    {
        if (entry.path.rfind(kTournamentPath, 0) == 0)
        {
            EXPECT_EQ(entry.path, kTournamentPath + "/tournament");
        }
    }
}

// Run by the engine_services_trace test, which sets QUILLMARCH_TRACE: errors, early requests and
// missing rating counts are traced, and never with the session key or a signature.
TEST_F(TournamentClient, TraceHoldsNoSecrets)
{
    // Without tracing there would be no text to search, so the test is skipped.
    if (!Engine::isTraceEnabled())
        GTEST_SKIP() << "needs QUILLMARCH_TRACE";
    testing::internal::CaptureStderr();
    // A copy, because the manager and its login client are destroyed before the key is searched
    // for.
    const std::string key = m_login->getSessionKey();
    // Leaves out both participants and tournament_num, which accounts for the first two expected
    // lines.
    scriptBody("/get_rating_page", R"({"ranks":[]})");
    run([this] { m_tournament->getRatingPage(0, 1, 0); });
    // Code 105 starts no new login, so the key copied above remains the one in use.
    scriptBody("/tournament", R"({"errorCode":105,"errorMessage":"late"})");
    run([this] { m_tournament->requestTournament(); });
    cTournamentClient unconfigured;
    unconfigured.setService(zbk::getServiceManager());
    unconfigured.requestTournament();
    zbk::cPartyTournamentClient party;
    party.setService(zbk::getServiceManager());
    party.takeReward("t", 1);
    // Collected after the last request, so the signatures of all the requests that the server
    // logged here are searched for.
    const std::vector<std::string> sigs = loggedSignatures();
    // Destroyed while stderr is still captured, so whatever is traced during shutdown is searched
    // as well.
    zbk::destroyServiceManager();
    const std::string trace = testing::internal::GetCapturedStderr();
    // These texts are matched letter for letter, so a change to the wording of a trace line has to
    // be made here too.
    for (const char* line : {"not find TagName::count_users_in_tournamnet", "not find TagName::tournament_num",
                             "TournamentClient error 105 (late), type: 2",
                             "cTournamentClient: request 2 before the services are configured",
                             "cPartyTournamentClient: request 4 before the services are configured"})
        EXPECT_NE(trace.find(line), std::string::npos) << line << "\n" << trace;
    expectNoneIn(trace, {key, servicestest::kSigningKey});
    expectNoneIn(trace, sigs);
}
