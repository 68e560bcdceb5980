// The tournament update flow and its exchanges against the loopback services server, with the
// desktop social network: the order of the steps, the tournament data's retry, errors and
// time-outs, the pending score, and what the processors make of the results.
#include "tournamentserverkit.h"

#include "common/appsettings.h"
#include "common/missionsave.h"
#include "common/profileswitch.h"
#include "config/settings.h"
#include "events/actionforevent.h"
#include "events/eventsstore.h"
#include "events/tournamenteventinfo.h"
#include "file/filemanager.h"
#include "file/ifile.h"
#include "friends/facebookoperations.h"
#include "tournament/tournamenthost.h"
#include "tournament/tournamentoperations.h"
#include "tournament/tournamentprocessors.h"
#include "tournament/updatefriendscoreoperation.h"
#include "ui/configurableguiunion.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
    using namespace tournamentservertest;
    using tournamenttest::kTournamentPath;

    // Counts the score answers the party-tournament client tells.
    class cScoreAnswers
    {
    public:
        // Registers this object with the client and keeps the caller's counter by reference, so
        // the client and the counter must both outlive it. Tests read the counter while pumping to
        // learn that an answer has come.
        cScoreAnswers(zbk::cPartyTournamentClient& client, int& heard) : m_client(client), m_heard(heard)
        {
            m_client.getScoreUpdateListeners().add(zbq::delegates::newDelegate(this, &cScoreAnswers::hear));
        }
        // Builds a second delegate for the same object and method, so the removal relies on
        // delegates matching by target. Without it the client would go on calling a destroyed
        // object.
        ~cScoreAnswers() { m_client.getScoreUpdateListeners().remove(zbq::delegates::newDelegate(this, &cScoreAnswers::hear)); }
        void hear(const bool&, const int&) { ++m_heard; }

    private:
        zbk::cPartyTournamentClient& m_client;
        int& m_heard;
    };

    // Adds an events store and the desktop social network to the server fixture, with helpers to
    // run a flow alone or through the manager, to script the server, and to restart the game or
    // change the profile.
    class TournamentFlow : public TournamentServerTest
    {
    protected:
        void SetUp() override
        {
            TournamentServerTest::SetUp();
            setEventsStore(&m_events);
            // A failed ASSERT in the base set-up only returns from that function, so the failure
            // has to be asked for here before the social network is started on a half-built
            // fixture.
            if (!HasFatalFailure())
                startSocial();
        }
        void TearDown() override
        {
            // The base goes first, while the store is still set, so that its shutdown can still
            // reach the events. The pointer is then cleared before m_events dies with the fixture.
            TournamentServerTest::TearDown();
            setEventsStore(nullptr);
        }

        int playerId() const { return m_login->getUserId(); }

        // Polls an operation with the frame time, the services in between, until it is done;
        // the steps a flow went through are recorded when asked.
        int run(iOperation& operation, float dt = 0.1f, std::vector<int>* steps = nullptr)
        {
            int status = OPERATION_RUNNING;
            // Null for an operation other than the flow; such an operation runs the same way and
            // records no steps.
            auto* flow = dynamic_cast<cUpdateFriendScoreOperation*>(&operation);
            servicestest::pumpUntil(
                [&] {
                    // The services get no time of their own; they are only pumped so that an
                    // answer that has arrived reaches its listeners before the operation looks for
                    // it.
                    zbk::getServiceManager()->update(0.0f);
                    status = operation.update(dt);
                    // The step is read after the update and noted only when it differs from the
                    // last one. Many frames spent on step 1 give a single 1, and a step that began
                    // and ended inside one update would not show.
                    if (steps && flow && (steps->empty() || steps->back() != flow->getStep()))
                        steps->push_back(flow->getStep());
                },
                [&] { return status != OPERATION_RUNNING; });
            // Still OPERATION_RUNNING when the pumping gave up, so a hanging operation fails the
            // caller's comparison.
            return status;
        }

        // Runs a flow as the manager's exchange until the manager is done with it.
        bool runManager(float dt = 0.1f)
        {
            // False when the pumping gave up with the operation still held. The frame time matters
            // to callers: with 0.0f the manager's delays and the operations' time-outs stand
            // still.
            return servicestest::pumpUntil(
                [&] {
                    zbk::getServiceManager()->update(0.0f);
                    m_manager->update(dt);
                },
                [&] { return !m_manager->hasOperation(); });
        }
        void startFlow()
        {
            // The flow is put straight into the manager, past its own timing. The pointer is
            // overwritten as it stands, so call this only when the manager holds no operation. The
            // processor is what turns a finished flow into notices and manager values.
            auto* flow = new cUpdateFriendScoreOperation();
            flow->setDataProcessor(new Tournament::cUpdateFriendScoreProcessor());
            m_manager->m_operation = flow;
        }

        // The next answer of the current tournament.
        void scriptTournament(const std::string& id, const std::string& type, int rank, int ttl, int skip = 0,
                              bool processed = false)
        {
            // Party 1 and mission 3 are fixed, and tests check for them later. The reward list is
            // empty, so a flow given this answer finds no finished tournament. "is_processed" is
            // left out altogether when not asked for, rather than sent as 0.
            const std::string body = R"({"skip_counter":)" + std::to_string(skip) +
                                     R"(,"current_tournament_info":[{"current_tournament_id":")" + id + R"(","type":")" +
                                     type + R"(","rank":)" + std::to_string(rank) + R"(,"party_id":1,"ttl":)" +
                                     std::to_string(ttl) + R"(,"mission_id":3}],"reward_info":[])" +
                                     (processed ? R"(,"is_processed":1})" : "}");
            script(kTournamentPath + "/get_tournament_info", servicestest::answer(body));
        }

        void participant(int userId, int score, const std::string& social)
        {
            // An empty account leaves the field out, which makes a participant without a social
            // account, not one whose account is an empty string.
            const std::string socialPart = social.empty() ? "" : R"(,"social":")" + social + "\"";
            control(R"({"party_participant":{"user_id":)" + std::to_string(userId) + R"(,"score":)" +
                    std::to_string(score) + socialPart + "}}");
        }

        // A finished tournament listing the player first, with its reward waiting.
        void finishedTournament(const std::string& id, const std::string& type, int playerScore)
        {
            // The callers' scores of 40 and 70 are above the rival's 10, so the player leads by
            // score as well as by list order. The rank of 3 sent along does not decide the place
            // the tests expect, which is 1.
            control(R"({"party_finished":")" + id + R"(","type":")" + type + R"(","rank":3,"participants":[)" +
                    R"({"user_id":)" + std::to_string(playerId()) + R"(,"score":)" + std::to_string(playerScore) +
                    R"(,"social":"1"},{"user_id":7,"score":10,"social":"2"}]})");
            // The reward is a message of its own under the same id, the one /take_reward must
            // later carry.
            control(R"({"party_reward":")" + id + R"(","user_id":)" + std::to_string(playerId()) + "}");
        }

        void writeMissionSave(int world)
        {
            // The file is closed when the pointer leaves this function, before the caller looks
            // for the save. The ASSERTs here only leave the helper, so callers wrap it in
            // ASSERT_NO_FATAL_FAILURE.
            std::unique_ptr<Engine::iFile> file(Engine::iFileManager::getInstance()->createFile(getMissionSavePath(), true));
            ASSERT_NE(file, nullptr);
            // Three words make up the save: the version the settings expect, the world, and 1. The
            // world is the one the new-tournament test varies.
            for (uint32_t word : {getAppSettings().missionSaveVersion, static_cast<uint32_t>(world), 1u})
            {
                // Lowest byte first, whatever the machine's own order: a world of 258 is written
                // as 2, 1, 0, 0.
                const unsigned char bytes[4] = {static_cast<unsigned char>(word), static_cast<unsigned char>(word >> 8),
                                                static_cast<unsigned char>(word >> 16), static_cast<unsigned char>(word >> 24)};
                ASSERT_EQ(file->write(bytes, 4), 4u);
            }
        }

        // What the next start of the program finds: the game state and the events read again
        // from the files as they were last written, a new notices' queue and manager. Answers the
        // notices the old queue held: the game's end hands them to the message centre, a program
        // killed loses them.
        std::vector<sQueuedTournamentNotice> restartGame(bool killed = false)
        {
            // Copied first, because the queue is emptied or destroyed below.
            std::vector<sQueuedTournamentNotice> held(queued().begin(), queued().end());
            if (!killed)
                m_queue->handOnWaiting();
            // The manager and the queue go before the game state, and the new ones are built after
            // the state and the events have been loaded, so neither ever runs beside a state that
            // is gone or not yet read.
            m_manager.reset();
            m_queue.reset();
            gamestatetest::endGameState(m_ownState);
            m_ownState = std::make_unique<cGameState>();
            setGameState(m_ownState.get());
            m_ownState->load();
            // m_state is a plain pointer to the state the fixture owns. Left alone, it would point
            // at the one just destroyed.
            m_state = m_ownState.get();
            m_events.load();
            m_events.flushPending();
            m_queue = std::make_unique<cTournamentNotificationQueue>();
            m_manager = std::make_unique<cTournamentEventManager>();
            return held;
        }

        // The online player's marks of that key as the settings file holds them (what the next
        // start reads).
        static std::string storedLoginMarks(const char* key)
        {
            auto* settings = dynamic_cast<Engine::cSettings*>(Engine::iSettings::getInstance());
            if (!settings)
                return "<no settings>";
            // The value in memory is overwritten before the file is read. If the file has the key,
            // loading replaces the marker; if not, the marker stays. A mark that was set but never
            // saved therefore cannot pass for a stored one, and a stored empty string can be told
            // from a missing key.
            settings->setString("zbk", key, "<not in the file>");
            settings->load();
            std::string value;
            settings->getString("zbk", key, value);
            return value;
        }

        // Whether the settings file holds a finished tournament's result marked shown.
        static bool resultsMarkedShown()
        {
            const std::string marks = storedLoginMarks("tournament_results_shown");
            // Both a missing key and a stored empty list count as not marked: the first before a
            // result was ever handed on, the second once the reward has been taken.
            return !marks.empty() && marks != "<not in the file>";
        }

        // Opens a listed profile of that name as the program's start would, with its events.
        void openProfile(const char* name)
        {
            // The new profile is reached through getInstance() afterwards, so its pointer is not
            // kept. The old one must go first. Unlike switchTo, this does not go through
            // switchProfile, so nothing is handed on for the profile that was open.
            delete Engine::cProfile::getInstance();
            new Engine::cProfile(name);
            m_state->load();
            m_events.load();
            m_events.flushPending();
        }

        // Another profile opened through the profiles dialog; the next frame delivers its records.
        void switchTo(const char* name)
        {
            switchProfile(name);
            m_events.flushPending();
        }

        // The record's "open_btn" in the message centre, then the queue's frames until its
        // dialog has closed.
        void openRecord(cEventInfo* record)
        {
            auto* tournament = dynamic_cast<cTournamentEventInfo*>(record);
            // The ASSERT only leaves this helper; callers use ASSERT_NO_FATAL_FAILURE so as not to
            // check a record that was never opened.
            ASSERT_NE(tournament, nullptr);
            cConfigurableGuiUnion row(1, nullptr, nullptr);
            row.setCommandHandler(tournament->createAction());
            row.getCommandHandler()->onCommand("open_btn");
            // Runs until the queue reports nothing more to do, at most 100 frames or ten seconds
            // of game time, so a dialog that never closes cannot hang the test.
            for (int frame = 0; frame < 100 && m_queue->update(0.1f); ++frame)
                ;
            // The store gets its frame after the dialog has closed; the callers then ask the
            // record whether it is done.
            m_events.update(0.0f);
        }

        // Counts the notices told since the fixture started. They are not cleared between rounds,
        // so a test with several cases compares against a count taken beforehand.
        size_t noticesOf(int kind) const
        {
            size_t count = 0;
            for (const auto& [notified, amount] : m_notices.m_notified)
                count += notified == kind;
            return count;
        }
        // Counts what is waiting in the queue now. A notice that was handed on is no longer
        // counted, unlike in noticesOf.
        size_t queuedOf(int kind) const
        {
            size_t count = 0;
            for (const sQueuedTournamentNotice& notice : queued())
                count += notice.kind == kind;
            return count;
        }

        cEventsStore m_events;
    };

    // --- the order of the steps ---

    struct sOrderCase
    {
        const char* name;
        // 0 means that no score waits, and step 2 is then skipped.
        int pendingScore;
        // The number of finished tournaments, 0 to 2; each adds one pair of steps 3 and 4.
        int rewards;
        // The steps expected as run() records them, with repeated frames of one step folded
        // together.
        std::vector<int> steps;
    };

    class TournamentFlowOrder : public TournamentFlow, public ::testing::WithParamInterface<sOrderCase>
    {
    };

    TEST_P(TournamentFlowOrder, StepsRunInTheirOrderAndSkipWhatHasNothingToDo)
    {
        const sOrderCase& order = GetParam();
        m_state->setInt("tournament_score_for_send", order.pendingScore);
        // The player is the sole participant of the current tournament, which gives the standings
        // their single entry at the end.
        participant(playerId(), 0, "1");
        if (order.rewards >= 1)
            finishedTournament("done-1", "daily", 40);
        if (order.rewards >= 2)
            finishedTournament("done-2", "weekend", 70);

        cUpdateFriendScoreOperation flow;
        std::vector<int> steps;
        ASSERT_EQ(run(flow, 0.1f, &steps), OPERATION_FINISHED);
        EXPECT_EQ(steps, order.steps);

        EXPECT_EQ(requestsTo("/update_score").size(), order.pendingScore ? 1u : 0u);
        // The default of -1 tells a stored 0 from a missing key: after the flow the key must be
        // there and hold 0.
        EXPECT_EQ(m_state->getInt("tournament_score_for_send", -1), 0);
        const auto rewards = requestsTo("/take_reward");
        ASSERT_EQ(rewards.size(), static_cast<size_t>(order.rewards));
        // Each finished tournament's result, then its reward, the first listed first.
        ASSERT_EQ(queued().size(), static_cast<size_t>(order.rewards));
        for (int i = 0; i < order.rewards; ++i)
        {
            EXPECT_EQ(rewards[i].value("tournament_id"), "done-" + std::to_string(i + 1));
            EXPECT_EQ(queued()[i].kind, 1);
            // The first finished tournament is "daily", type 0, and the second "weekend", type 1,
            // so the type equals the index.
            EXPECT_EQ(queued()[i].data.tournament_type, i);
            // The place in a notice counts from 1. The manager's m_place counts from 0, so the two
            // must not be compared directly.
            EXPECT_EQ(queued()[i].data.place, 1);
        }
        EXPECT_TRUE(flow.getUnrewarded().empty());
        // The current tournament must still be the flow's own after the finished ones were dealt
        // with; their ids "done-1" and "done-2" must not replace it.
        EXPECT_EQ(flow.getTournament().tournamentId, "party-1");
        EXPECT_EQ(flow.getFullInfo().participants.size(), 1u);
    }

    // Step 1 asks for the tournament data and step 5 for the standings. The third case goes
    // through 3 and 4 for "done-1", then again for "done-2", before the standings are asked for.
    INSTANTIATE_TEST_SUITE_P(Cases, TournamentFlowOrder,
                             ::testing::Values(sOrderCase{"nothing_waits", 0, 0, {1, 5, 6}},
                                               sOrderCase{"a_pending_score", 300, 0, {1, 2, 5, 6}},
                                               sOrderCase{"two_rewards", 0, 2, {1, 3, 4, 3, 4, 5, 6}}),
                             [](const ::testing::TestParamInfo<sOrderCase>& info) { return std::string(info.param.name); });

    TEST_F(TournamentFlow, ARunStepReplacesTheOperationItHeld)
    {
        cUpdateFriendScoreOperation flow;
        cOperationsRegistry* registry = getOperationsRegistry();
        flow.runTournamentStep(1);
        const cGetTournamentDataOperation* first = flow.getDataOperation();
        // Counted with the first operation alive. The same count after the second run means that
        // one left as one came; a leaked operation would make it one higher.
        const size_t live = registry->getOperationCount();
        flow.runTournamentStep(1);
        // The addresses are sure to differ only if the new operation is allocated while the old
        // one still lives. Freed first, its block could be handed out again.
        EXPECT_NE(flow.getDataOperation(), first);
        EXPECT_EQ(registry->getOperationCount(), live) << "the replaced operation left the registry";
        // The answer reaches the one held now, and nothing of the old one is called.
        ASSERT_EQ(run(*flow.getDataOperation()), OPERATION_FINISHED);
        EXPECT_EQ(flow.getDataOperation()->getTournament().tournamentId, "party-1");
        EXPECT_EQ(flow.getSkipCount(), 0);
    }

    TEST_F(TournamentFlow, AnAnswerBeforeTheRequestKeepsItsResult)
    {
        // Another owner asked; the answer reaches every operation waiting for one.
        zbk::cPartyTournamentClient::sFullTournamentInfo info;
        info.participants.resize(2);
        info.participants[0].socialAccounts[1] = "2";
        info.participants[1].socialAccounts[1] = "2";
        // The operation listens from its construction, so it has to exist before the answer is
        // told, although it has not been updated and has asked for nothing.
        cGetFullTournamentInfoOperation full("party-1", 1);
        m_party->getFullTournamentInfoListeners().invoke(info);
        // The first update finds the result already there, finishes with it and sends no request.
        // The account shared by both participants is listed once.
        EXPECT_EQ(full.update(0.1f), OPERATION_FINISHED);
        EXPECT_EQ(full.getSocialIds(), std::vector<std::string>{"2"});
        EXPECT_TRUE(requestsTo("/get_full_tournament_info").empty());
    }

    TEST_F(TournamentFlow, TheStandingsOf100000ParticipantsGiveEachSocialIdOnceInTheirOrder)
    {
        // 100,000 participants of 60,000 accounts (the last 40,000 repeat the first), every
        // tenth without one.
        zbk::cPartyTournamentClient::sFullTournamentInfo info;
        info.participants.resize(100000);
        std::vector<std::string> expected;
        for (int i = 0; i < 100000; ++i)
        {
            if (i % 10 == 9)
                continue;
            // From 60,000 on the ids start again at "s0". As 60,000 is a multiple of ten, the
            // participants left without an account line up with those left out of the first round,
            // so no new id turns up late and 54,000 are expected. Searching the result list for
            // each participant would take about two billion comparisons here.
            const std::string id = "s" + std::to_string(i % 60000);
            info.participants[static_cast<size_t>(i)].socialAccounts[1] = id;
            if (i < 60000)
                expected.push_back(id);
        }
        cGetFullTournamentInfoOperation full("party-1", 1);
        m_party->getFullTournamentInfoListeners().invoke(info);
        ASSERT_EQ(full.update(0.1f), OPERATION_FINISHED);
        EXPECT_EQ(full.getSocialIds(), expected);
    }

    // --- the tournament data ---

    TEST_F(TournamentFlow, ATournamentWithoutTimeLeftIsAskedAgainFiveSecondsLater)
    {
        scriptTournament("t-1", "daily", 4, 0, 0, true);
        scriptTournament("t-1", "daily", 4, 900);
        cGetTournamentDataOperation data;
        // The first update sends the request, and zero frame time keeps the five seconds from
        // starting early.
        ASSERT_EQ(data.update(0.0f), OPERATION_RUNNING);
        // Only the services are pumped here, so the flag has to be set by the answer's listener
        // and not by an update of the operation.
        ASSERT_TRUE(pump([&] { return data.isFinished(); })) << "the processed flag is copied";
        // An answer with no time left does not end the operation, even when flagged as processed.
        EXPECT_EQ(data.getStatus(), OPERATION_RUNNING);
        // Not before five seconds of frame time.
        EXPECT_EQ(data.update(4.9f), OPERATION_RUNNING);
        // Waits half a real second for a second request that must not come. Running out of time is
        // the expected end, so the result is ignored and the request count is checked afterwards.
        pumpService(*zbk::getServiceManager(), [&] { return requestsTo("/get_tournament_info").size() > 1; },
                    std::chrono::milliseconds(500));
        ASSERT_EQ(requestsTo("/get_tournament_info").size(), 1u);
        // Then again, and the same handlers hear the answer.
        ASSERT_EQ(run(data, 0.1f), OPERATION_FINISHED);
        EXPECT_EQ(requestsTo("/get_tournament_info").size(), 2u);
        EXPECT_EQ(data.getTournament().ttl, 900);
        // The second answer carries no processed flag, which must clear the one copied from the
        // first.
        EXPECT_FALSE(data.isFinished());
    }

    TEST_F(TournamentFlow, TheProcessedFlagReachesTheFlowAndTheManager)
    {
        scriptTournament("party-1", "daily", 4, 0, 0, true);
        scriptTournament("party-1", "daily", 4, 900);
        startFlow();
        ASSERT_TRUE(servicestest::pumpUntil(
            [&] {
                // No frame time passes in this loop, so the flow stays in its five-second wait and
                // the manager's flag can be seen before the next answer clears it.
                zbk::getServiceManager()->update(0.0f);
                m_manager->update(0.0f);
            },
            [&] { return m_manager->m_processing; }));
        EXPECT_TRUE(m_manager->m_operation->isFinished());
        // The default frame time now lets the five seconds run out, in about fifty frames, and the
        // second answer ends the flow.
        ASSERT_TRUE(runManager());
        EXPECT_FALSE(m_manager->m_processing);
    }

    TEST_F(TournamentFlow, AClientThatIsNotReadyFailsTheTournamentData)
    {
        // A reset client is no longer ready, so the operation fails on its first update without
        // sending anything or waiting for its time-out.
        m_party->reset();
        cGetTournamentDataOperation data;
        EXPECT_EQ(data.update(0.1f), OPERATION_FAILED);
        EXPECT_TRUE(requestsTo("/get_tournament_info").empty());
    }

    TEST_F(TournamentFlow, WithoutTheClientTheFlowFailsAndALaterOneFindsTheClientRegisteredMeanwhile)
    {
        // The fixture's client pointers belong to the manager destroyed here, so the rest of the
        // test looks the clients up again.
        zbk::destroyServiceManager();
        startFlow();
        // Three frames are enough for a failure at once, and far too few for the twenty-second
        // time-out to be its cause.
        for (int frame = 0; frame < 3 && m_manager->hasOperation(); ++frame)
            m_manager->update(0.1f);
        EXPECT_FALSE(m_manager->hasOperation()) << "the flow failed instead of waiting for ever";
        EXPECT_FLOAT_EQ(m_manager->m_updateDelay, 10.0f);

        const int userId = 0;
        // The user id is passed as an address and a length, four bytes for the int.
        zbk::createServiceManager(servicestest::kSigningKey, documentUrl(), zbk::kServicePartyTournament, &userId, 4);
        auto* party = cPartyClientLink::findClient();
        auto* login = dynamic_cast<zbk::cLoginClient*>(zbk::getServiceManager()->getClient(zbk::names::kLogin));
        ASSERT_TRUE(party && login);
        // The flow needs both clients: the party client ready, and the login with a session key
        // and no connection still under way.
        ASSERT_TRUE(pump([&] { return party->isReady() && !login->getSessionKey().empty() && !login->isConnecting(); }));
        cUpdateFriendScoreOperation flow;
        EXPECT_EQ(run(flow), OPERATION_FINISHED);
    }

    // --- errors and time-outs ---

    TEST_F(TournamentFlow, EachOperationFailsOnItsOwnErrorTypeOnly)
    {
        // The request type of an error, and which of data, full info, score and reward it fails.
        const std::vector<std::pair<int, std::vector<int>>> cases = {
            {0, {1, 1, 1, 1}}, {1, {0, 1, 1, 1}}, {2, {1, 0, 1, 1}}, {3, {1, 1, 0, 1}}, {4, {1, 1, 1, 0}}, {5, {1, 1, 1, 1}}};
        // The operations are made anew for each type, since a failed one stays failed. In the
        // expected rows 0 is failed and 1 still running: type 1 fails the tournament data alone,
        // type 4 the reward alone, and types 0 and 5 fail none.
        for (const auto& [type, expected] : cases)
        {
            cGetTournamentDataOperation data;
            cGetFullTournamentInfoOperation full("party-1", 1);
            cSendPlayerScoreOperation score("party-1", 1, "1", 10);
            cTakeRewardOperation reward("done-1", 1);
            m_party->onError(type, 105, "refused");
            EXPECT_EQ((std::vector<int>{data.getStatus(), full.getStatus(), score.getStatus(), reward.getStatus()}), expected)
                << type;
        }
    }

    TEST_F(TournamentFlow, AFailedStepFailsTheFlowAndTheManagerWaitsTenSeconds)
    {
        script(kTournamentPath + "/get_full_tournament_info", servicestest::answer(R"({"errorCode":500})"));
        startFlow();
        // With no frame time the ten seconds set on failure cannot start to run down, so the delay
        // can be compared exactly.
        ASSERT_TRUE(runManager(0.0f));
        EXPECT_FLOAT_EQ(m_manager->m_updateDelay, 10.0f);
        EXPECT_EQ(queued().size(), 0u) << "a failed flow is not processed";
    }

    TEST_F(TournamentFlow, EveryExchangeGivesUpAfterTwentySecondsWithoutAnAnswer)
    {
        // The services are not pumped: no answer can come.
        cGetTournamentDataOperation data;
        cSendPlayerScoreOperation score("party-1", 1, "1", 10);
        cTakeRewardOperation reward("done-1", 1);
        cGetFullTournamentInfoOperation full("party-1", 1);
        // Each operation keeps its own time, so they can be run out one after the other. The first
        // update sends the request; 19.9 seconds are still within the limit, and 0.2 more make
        // 20.1 and pass it.
        for (iOperation* operation : std::vector<iOperation*>{&data, &score, &reward, &full})
        {
            EXPECT_EQ(operation->update(0.0f), OPERATION_RUNNING);
            EXPECT_EQ(operation->update(19.9f), OPERATION_RUNNING);
            EXPECT_EQ(operation->update(0.2f), OPERATION_FAILED);
        }
    }

    TEST_F(TournamentFlow, AServiceAddressThatIsNotHttpsFailsEachExchangeAtOnceAndTheFlowTriesAgainLater)
    {
        // A copy of the running configuration with one address changed, so that the address is the
        // sole reason for the failures that follow.
        zbk::ServiceValues plain = zbk::getServiceManager()->getValues();
        plain["tournamentService"] = L"http://127.0.0.1:1/tournament";
        m_party->configure(plain);
        cGetTournamentDataOperation data;
        cSendPlayerScoreOperation score("party-1", 1, "1", 10);
        cTakeRewardOperation reward("done-1", 1);
        cGetFullTournamentInfoOperation full("party-1", 1);
        // Failing with no frame time shows that the refusal itself is noticed, and not the
        // twenty-second time-out.
        for (iOperation* operation : std::vector<iOperation*>{&data, &score, &reward, &full})
            EXPECT_EQ(operation->update(0.0f), OPERATION_FAILED);

        startFlow();
        for (int frame = 0; frame < 3 && m_manager->hasOperation(); ++frame)
            m_manager->update(0.1f);
        EXPECT_FALSE(m_manager->hasOperation()) << "the flow waits for an answer that cannot come";
        EXPECT_FLOAT_EQ(m_manager->m_updateDelay, 10.0f);
        for (const servicestest::sLogged& entry : serverLog())
            EXPECT_NE(entry.path.rfind(kTournamentPath, 0), 0u) << entry.path;
    }

    TEST_F(TournamentFlow, AResultIsShownOnceWhileItsRewardTakeFailsInThisRunAndAfterARestart)
    {
        participant(playerId(), 0, "1");
        finishedTournament("done-1", "daily", 40);
        // The take refused in two flows of this run; the first flow after a restart takes it.
        const std::string refused = servicestest::answer(R"({"errorCode":500})");
        for (int flow = 0; flow < 2; ++flow)
        {
            SCOPED_TRACE(flow);
            // A scripted answer serves one request, so each flow needs its own refusal; the third
            // flow, with none scripted, gets the server's normal answer.
            script(kTournamentPath + "/take_reward", refused);
            startFlow();
            ASSERT_TRUE(runManager(0.0f));
            EXPECT_FLOAT_EQ(m_manager->m_updateDelay, 10.0f) << "the flow did not fail";
            // Still one notice after the second flow: the server lists the result again because
            // its reward was not taken, and the flow must recognise it as already shown.
            ASSERT_EQ(queued().size(), 1u);
            EXPECT_EQ(queued().front().kind, 1);
            EXPECT_EQ(queued().front().data.tournament_id, "done-1");
        }
        // An ordinary end of the game hands the waiting notice on, and with that the result is
        // marked shown in the settings file.
        const std::vector<sQueuedTournamentNotice> shown = restartGame();
        ASSERT_NE(storedLoginMarks("tournament_results_shown"), "") << "the settings file forgot the result shown";
        startFlow();
        ASSERT_TRUE(runManager(0.0f));
        // Kinds 0 and 1 are added up because a notice of either kind would mean the result was
        // shown again.
        EXPECT_EQ(queuedOf(0) + queuedOf(1), 0u) << "the next start showed the result again";
        const auto takes = requestsTo("/take_reward");
        // Two refused takes and the one accepted after the restart; the flow that follows must not
        // add a fourth.
        ASSERT_EQ(takes.size(), 3u);
        for (const servicestest::sLogged& take : takes)
            EXPECT_EQ(take.value("tournament_id"), "done-1");
        // Taken, the result is forgotten: the server lists it no more, and nothing is kept of it.
        EXPECT_EQ(storedLoginMarks("tournament_results_shown"), "");
        startFlow();
        ASSERT_TRUE(runManager(0.0f));
        EXPECT_EQ(requestsTo("/take_reward").size(), 3u);
        EXPECT_EQ(shown.size(), 1u);
    }

    // A finished tournament's result is marked shown only once its record is in the events file:
    // a program killed before the queue handed it on shows it again at the next start, and one
    // handed on is not shown again.
    TEST_F(TournamentFlow, AResultIsMarkedShownOnlyOnceItsRecordIsInTheEventsFile)
    {
        openProfile("Ann");
        participant(playerId(), 0, "1");
        finishedTournament("done-1", "daily", 40);
        const std::string refused = servicestest::answer(R"({"errorCode":500})");
        script(kTournamentPath + "/take_reward", refused);
        startFlow();
        ASSERT_TRUE(runManager(0.0f));
        ASSERT_EQ(queuedOf(1), 1u);
        // The notice is in the queue but has no record in the events file yet, so a mark now would
        // lose the win if the program were killed.
        EXPECT_FALSE(resultsMarkedShown()) << "marked before its record was written";

        // Killed, so nothing is handed on. The next flow may show the result again only because no
        // mark was stored.
        restartGame(true);
        script(kTournamentPath + "/take_reward", refused);
        startFlow();
        ASSERT_TRUE(runManager(0.0f));
        ASSERT_EQ(queuedOf(1), 1u) << "the win of a program killed in between was lost";
        // One frame of the queue hands the notice on: its record is written to the events file and
        // the result is marked shown.
        m_queue->update(0.1f);
        EXPECT_TRUE(queued().empty());
        EXPECT_TRUE(resultsMarkedShown());

        // Killed again, so the record found next must have been written during that one frame and
        // not at an orderly end.
        restartGame(true);
        cEventInfo* record = m_events.findEventByName("nt_tournament_win");
        ASSERT_NE(record, nullptr) << "the win did not reach the events file";
        EXPECT_EQ(dynamic_cast<cTournamentEventInfo*>(record)->getData().tournament_id, "done-1");
        // Refused once more so that the server still lists the result; the stored mark alone then
        // keeps it from being shown.
        script(kTournamentPath + "/take_reward", refused);
        startFlow();
        ASSERT_TRUE(runManager(0.0f));
        EXPECT_TRUE(queued().empty()) << "shown again";
    }

    // The tournament server's state is the online player's, whichever profile is open: Ann's
    // flow shows a win whose take the server refuses, the window paused so that its notice waits
    // in the queue; the player switches to Bob. The waiting notice goes into Ann's message centre
    // (its events file written before the switch), Bob's flow takes the reward without a second
    // notice, and the win pays Ann once; a copy of its record in Bob's centre (as an older
    // version queued it) pays nothing; after a restart nothing is shown again.
    TEST_F(TournamentFlow, AFinishedTournamentIsShownAndPaidOnceForTheOnlinePlayerWhicheverProfileIsOpen)
    {
        openProfile("Ann");
        m_state->setStars(10);
        // Saved, because Ann's state is read again when the player switches back, and the sum at
        // the end starts from these 10 stars.
        ASSERT_TRUE(m_state->save());
        participant(playerId(), 0, "1");
        finishedTournament("done-1", "daily", 40);
        script(kTournamentPath + "/take_reward", servicestest::answer(R"({"errorCode":500})"));
        startFlow();
        ASSERT_TRUE(runManager(0.0f));
        ASSERT_EQ(queuedOf(1), 1u);
        // Copied before the switch, which empties the queue. The copy is later compared with Ann's
        // stored record and posted to Bob.
        const sTournamentEventData win = queued().front().data;
        // With a reward of no stars the comparisons below would hold whether or not anyone was
        // paid.
        ASSERT_GT(win.reward.stars, 0);

        switchTo("Bob");
        EXPECT_TRUE(queued().empty()) << "Ann's notice waits for whichever profile is open next";
        EXPECT_EQ(m_events.findEventByName("nt_tournament_win"), nullptr) << "Ann's win reached Bob";
        const int bobStars = m_state->getStars();
        startFlow();
        ASSERT_TRUE(runManager(0.0f));
        EXPECT_EQ(queuedOf(0) + queuedOf(1), 0u) << "Bob's flow showed the result again";
        // Ann's refused take and Bob's accepted one. The reward is taken at the server under Bob,
        // yet his stars stay as they were: the stars are paid when the record is opened.
        ASSERT_EQ(requestsTo("/take_reward").size(), 2u);
        EXPECT_EQ(m_state->getStars(), bobStars);

        switchTo("Ann");
        cEventInfo* record = m_events.findEventByName("nt_tournament_win");
        ASSERT_NE(record, nullptr) << "Ann's win was lost at the switch";
        EXPECT_FALSE(record->isDone());
        const sTournamentEventData& stored = dynamic_cast<cTournamentEventInfo*>(record)->getData();
        EXPECT_EQ(stored.reward.stars, win.reward.stars);
        // The uid must survive the way through the events file unchanged; it ties the stored
        // record to the win that was queued.
        EXPECT_EQ(stored.uid, win.uid);
        EXPECT_EQ(stored.tournament_id, "done-1");
        ASSERT_NO_FATAL_FAILURE(openRecord(record));
        EXPECT_TRUE(record->isDone());
        EXPECT_EQ(m_state->getStars(), 10 + win.reward.stars);

        switchTo("Bob");
        // The copy carries the same data as the record already paid, uid and tournament included.
        // Opening it must still close it as done, but add no stars.
        auto* copy = new cTournamentEventInfo("nt_tournament_win", win);
        m_events.postEvent(copy, 0);
        m_events.flushPending();
        ASSERT_NO_FATAL_FAILURE(openRecord(copy));
        EXPECT_TRUE(copy->isDone());
        EXPECT_EQ(m_state->getStars(), bobStars) << "Bob was paid for the tournament Ann was paid for";

        restartGame();
        startFlow();
        ASSERT_TRUE(runManager(0.0f));
        EXPECT_TRUE(queued().empty());
    }

    // A score answer that comes after a switch answers the profile that asked: it neither clears
    // the opened profile's pending score nor, failed, sends it again.
    TEST_F(TournamentFlow, AScoreAnswerAfterASwitchLeavesTheOpenedProfilesPendingScore)
    {
        struct sCase
        {
            const char* what;
            std::string answer;
        };
        const sCase cases[] = {{"a confirmation", servicestest::answer(R"({"is_updated":true,"score":300})")},
                               {"a failure", servicestest::answer(R"({"errorCode":500})")}};
        int heard = 0;
        cScoreAnswers answers(*m_party, heard);
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.what);
            openProfile("Ann");
            script(kTournamentPath + "/update_score", c.answer);
            // Requests pile up over the cases, so the count is taken just before this one's score
            // is sent.
            const size_t sent = requestsTo("/update_score").size();
            // A confirmation raises the counter and a failure adds to the error list. Their sum
            // shows that an answer came, whichever kind it is.
            const int before = heard + static_cast<int>(m_errors.size());
            m_manager->sendScore(300);
            // The test does not pump the services between sending and switching, so Ann's answer
            // is met with Bob's profile open.
            switchTo("Bob");
            // Chosen below the 300 of the answer: a confirmation of at least the pending score
            // clears it, so the answer would wipe out these 200 if it were taken for Bob's.
            m_state->setInt("tournament_score_for_send", 200);
            ASSERT_TRUE(pump([&] { return heard + static_cast<int>(m_errors.size()) != before; }));
            EXPECT_EQ(m_state->getInt("tournament_score_for_send", 0), 200);
            EXPECT_EQ(requestsTo("/update_score").size(), sent + 1) << "Bob's score was sent for Ann's answer";
        }
    }

    // Each score answer answers the request it was given for. A request the client refuses to
    // send is answered at once, not by the oldest one on its way (the profile left's); a manager
    // made anew by a profile reload knows the requests of the one before. Either way the left
    // profile's late confirmation leaves the opened one's pending score.
    TEST_F(TournamentFlow, AScoreAnswerIsMatchedToItsRequestAcrossARefusalAndAReload)
    {
        int heard = 0;
        cScoreAnswers answers(*m_party, heard);
        // Kept so that the real address can be put back once the refusal has been provoked.
        const zbk::ServiceValues values = zbk::getServiceManager()->getValues();
        for (const char* next : {"refused before it is sent", "a profile reload"})
        {
            SCOPED_TRACE(next);
            openProfile("Ann");
            // A gate name for each round, so that releasing one cannot let through the answer of
            // the other.
            const std::string gate = std::string("ann-score ") + next;
            // The server holds this answer until the gate is released, which leaves Ann's request
            // on its way while the profile or the manager changes.
            script(kTournamentPath + "/update_score",
                   R"([{"hold": ")" + gate + R"(", "body": "{\"is_updated\":true,\"score\":300}"}])");
            const size_t sent = requestsTo("/update_score").size();
            m_manager->sendScore(300);
            // Ann's request waits at the server.
            ASSERT_TRUE(pump([&] { return requestsTo("/update_score").size() > sent; }));
            if (std::string(next) == "a profile reload")
            {
                // The pointer gives up the old manager before the rebuild and takes over the new
                // instance after it. Kept through the rebuild, it would own a manager that is no
                // longer the one in use.
                m_manager.release();
                rebuildTournaments();
                m_manager.reset(cTournamentEventManager::getInstance());
                ASSERT_NE(m_manager, nullptr);
                m_state->setInt("tournament_score_for_send", 200);
            }
            else
            {
                switchTo("Bob");
                zbk::ServiceValues plain = values;
                plain["tournamentService"] = L"http://127.0.0.1:1/tournament";
                m_party->configure(plain);
                const size_t refusals = m_errors.size();
                // This request is refused inside the call, while Ann's older one is still at the
                // server. Were the refusal matched to the oldest request, Ann's late confirmation
                // of 300 would then be taken for Bob's and clear his 200.
                m_manager->sendScore(200);
                // The address is put back at once, so the refusal concerns this one request and
                // the next round starts from the working configuration.
                m_party->configure(values);
                // Checked without pumping in between: the error must be told during sendScore
                // itself.
                ASSERT_GT(m_errors.size(), refusals) << "the request was not refused at once";
            }
            const int before = heard;
            control(R"({"release": ")" + gate + R"("})");
            ASSERT_TRUE(pump([&] { return heard != before; }));
            EXPECT_EQ(m_state->getInt("tournament_score_for_send", 0), 200) << "cleared by the left profile's answer";
        }
    }

    // The days a tournament mission was played and a gift sent are each profile's own.
    TEST_F(TournamentFlow, AnOpenedProfileBringsItsOwnTournamentDays)
    {
        openProfile("Ann");
        m_manager->markTournamentPlayed();
        m_manager->markGiftSent();
        switchTo("Bob");
        // Here 3 is the state of a profile that has not played today, while Ann's after playing is
        // 1. Both the played day and the gift day must change with the profile.
        EXPECT_EQ(m_manager->getTodayState(), 3);
        EXPECT_FALSE(m_manager->isGiftSentToday());
        switchTo("Ann");
        EXPECT_EQ(m_manager->getTodayState(), 1);
        EXPECT_TRUE(m_manager->isGiftSentToday());
    }

    TEST_F(TournamentFlow, StandingsThatNeverComeFailTheFlow)
    {
        // A reply without standings tells no one; the flow does not wait for ever.
        script(kTournamentPath + "/get_full_tournament_info", servicestest::answer("{}"));
        cUpdateFriendScoreOperation flow;
        std::vector<int> steps;
        // The operation hears nothing, so it ends by its twenty-second time-out. Half a second a
        // frame makes that about forty frames. The flow fails in step 5 and never reaches step 6.
        EXPECT_EQ(run(flow, 0.5f, &steps), OPERATION_FAILED);
        EXPECT_EQ(steps, (std::vector<int>{1, 5}));
    }

    TEST_F(TournamentFlow, WithoutTheSocialServiceTheManagerAuthorisesItself)
    {
        m_manager->authorize(false);
        // The manager must have started the operation by itself; running it to the end then fills
        // in the player's record through the manager's own processing.
        ASSERT_NE(dynamic_cast<FacebookOperations::cFacebookAuthorizeOperation*>(m_manager->m_operation), nullptr);
        ASSERT_TRUE(runManager());
        EXPECT_EQ(m_manager->m_player.user.id, "1");
    }

    TEST_F(TournamentFlow, AConfirmationOfAtLeastThePendingScoreClearsIt)
    {
        // (server's answer, pending after).
        const std::vector<std::pair<int, int>> cases = {{300, 0}, {500, 0}, {100, 300}};
        for (const auto& [answered, after] : cases)
        {
            m_state->setInt("tournament_score_for_send", 300);
            // "is_updated" is false in all three answers, so clearing rests on the score alone:
            // 300 and 500 reach the pending 300, while 100 does not and leaves it waiting.
            script(kTournamentPath + "/update_score",
                   servicestest::answer(R"({"is_updated":false,"score":)" + std::to_string(answered) + "}"));
            cSendPlayerScoreOperation score("party-1", 1, "1", 300);
            EXPECT_EQ(run(score), OPERATION_FINISHED) << answered;
            EXPECT_EQ(m_state->getInt("tournament_score_for_send", -1), after) << answered;
        }
    }

    // --- the processors ---

    struct sCounterCase
    {
        const char* type;
        // The answer's skip counter. Any value but 0 breaks the row and sets the counter back to
        // 0.
        int skip;
        int before;
        int after;
        // Whether notice 41 is expected, which is told when the row is completed and not when it
        // is broken.
        bool nonStopNotice;
    };

    TEST_F(TournamentFlow, ANewTournamentMovesTheNonStopCounterAndIsAnnounced)
    {
        const std::vector<sCounterCase> cases = {
            {"daily", 0, 3, 4, false}, {"weekend", 0, 3, 5, false}, {"weekend", 0, 5, 0, true},
            {"daily", 0, 6, 0, true},  {"daily", 1, 3, 0, false},   {"weekend", 4, 0, 0, false}};
        // A daily tournament adds 1 and a weekend one 2: 3 becomes 4 or 5. At 7 the row is
        // complete, as in 5 + 2 and 6 + 1, and the counter returns to 0 with a notice. With a skip
        // of 1 the 3 becomes 0 without one.
        for (const sCounterCase& test : cases)
        {
            SCOPED_TRACE(std::string(test.type) + " skip " + std::to_string(test.skip) + " from " + std::to_string(test.before));
            // Any id other than the one in the scripted answer makes "party-1" a new tournament;
            // without this the second case would find its id already known.
            m_manager->setTournamentId("older");
            m_state->setInt("last_tournament_nostop_count", test.before);
            // The queue and the notices are not emptied between the cases, so each case is judged
            // by what it adds.
            const size_t announced = queuedOf(6);
            const size_t notices = noticesOf(41);
            scriptTournament("party-1", test.type, 5, 600, test.skip);
            startFlow();
            ASSERT_TRUE(runManager());
            EXPECT_EQ(m_state->getInt("last_tournament_nostop_count", -1), test.after);
            EXPECT_EQ(noticesOf(41) - notices, test.nonStopNotice ? 1u : 0u);
            EXPECT_EQ(queuedOf(6) - announced, 1u);
            EXPECT_EQ(m_manager->m_tournamentId, "party-1");
            EXPECT_EQ(m_manager->m_tournamentType, test.type == std::string("weekend") ? 1 : 0);
        }
    }

    TEST_F(TournamentFlow, ANewTournamentDropsOnlyTheTournamentWorldsMissionSave)
    {
        // (world of the save, kept).
        for (const auto& [world, kept] : std::vector<std::pair<int, bool>>{{m_manager->getWorldNumber(), false}, {0, true}})
        {
            // The first round leaves the manager with the current id, so the second needs an old
            // one again to see a new tournament.
            m_manager->setTournamentId("older");
            ASSERT_NO_FATAL_FAILURE(writeMissionSave(world));
            startFlow();
            ASSERT_TRUE(runManager());
            EXPECT_EQ(hasMissionSave(), kept) << world;
            // The save that is kept has to be removed by hand, or it would be left behind for
            // whatever runs next.
            deleteMissionSave();
        }
    }

    TEST_F(TournamentFlow, TheSameTournamentChangesNothingButTheValues)
    {
        // The same id as in the answers, so neither round may count as a new tournament: the save,
        // the counter and the announcements must stay as they are.
        m_manager->setTournamentId("party-1");
        m_state->setInt("last_tournament_nostop_count", 3);
        ASSERT_NO_FATAL_FAILURE(writeMissionSave(m_manager->getWorldNumber()));
        // The top rank is told on every update, not once.
        for (int round = 0; round < 2; ++round)
        {
            scriptTournament("party-1", "weekend", 1, 700);
            startFlow();
            ASSERT_TRUE(runManager(0.0f));
        }
        EXPECT_TRUE(hasMissionSave());
        EXPECT_EQ(m_state->getInt("last_tournament_nostop_count", -1), 3);
        EXPECT_EQ(queuedOf(6), 0u);
        EXPECT_EQ(noticesOf(37), 2u);
        // The manager sets the ttl of 700 plus five seconds. The flow ran without frame time, so
        // nothing has been counted off yet.
        EXPECT_FLOAT_EQ(m_manager->m_secondsToFinish, 705.0f);
        EXPECT_EQ(m_manager->m_tournamentType, 1);
        EXPECT_EQ(m_manager->m_partyId, 1);
        EXPECT_EQ(m_manager->m_player.rank, 1);
        EXPECT_EQ(m_manager->m_missionNumber, 3);
        // The rank and the mission are also written to the game state, not just held by the
        // manager.
        EXPECT_EQ(m_state->getInt("last_tournament_rank_number", 0), 1);
        EXPECT_EQ(m_state->getInt("last_tournament_mission_number", 0), 3);
    }

    TEST_F(TournamentFlow, StandingsTakeTheirNamesFromTheFriendsFetched)
    {
        // The accounts are what link a participant to a fetched friend, so users 7 and 8 can be
        // named. The one with id -5 has none and must get a guest name made from the id.
        participant(playerId(), 50, "1");
        participant(7, 80, "2");
        participant(8, 30, "6");
        participant(-5, 60, "");
        m_manager->setTournamentId("party-1");
        startFlow();
        ASSERT_TRUE(runManager());
        ASSERT_EQ(m_manager->m_users.size(), 4u);
        EXPECT_EQ(m_manager->m_users.at(7).user.name, "Ada Whitlow");
        EXPECT_EQ(m_manager->m_users.at(8).user.name, "Edda Pranke");
        EXPECT_EQ(m_manager->m_users.at(-5).user.name, "Guest 9005");
        EXPECT_EQ(m_manager->m_friendsData.size(), 3u);
        EXPECT_EQ(m_manager->m_player.score, 50);
        // 80, 60, 50, 30: the player is third.
        EXPECT_EQ(m_manager->m_place, 2);
        // Three new friends were announced.
        EXPECT_EQ(queuedOf(4), 1u);
    }

    TEST_F(TournamentFlow, TheAuthorisationGivesTheManagerThePlayersRecord)
    {
        // The player needs an entry among the users before authorising, since the processor has to
        // fill in that record too. The entry has no social account yet, so the id checked below
        // can come only from the authorisation.
        m_manager->setTournamentUsers({[&] {
            zbk::cPartyTournamentClient::sParticipant entry;
            entry.userId = playerId();
            entry.score = 20;
            return entry;
        }()});
        FacebookOperations::cFacebookAuthorizeOperation authorize;
        authorize.setDataProcessor(new Tournament::cSaveUsersDataProcessor());
        ASSERT_EQ(run(authorize), OPERATION_FINISHED);
        // run() only polls the operation. The step the manager would take after a finished one,
        // handing the result to the processor, is done by hand here.
        authorize.processResult();
        EXPECT_EQ(m_manager->m_player.user.id, "1");
        EXPECT_EQ(m_manager->m_player.user.name, "Sam Fairweather");
        // The record must reach both places that hold it: the manager's player and the player's
        // entry in the standings.
        EXPECT_EQ(m_manager->m_users.at(playerId()).user.id, "1");
    }
}
