// The tournament event manager over a real game state and profile with the default settings the
// generator writes: stored state, ranks and rewards, results, standings, scores, notices and the
// pacing of its exchanges on a manual clock.
#include "progressfixture.h"
#include "quietdelegate.h"
#include "recordingnotices.h"
#include "recordingreports.h"

#include "common/operation.h"
#include "common/profileswitch.h"
#include "signals.h"
#include "config/stringmanager.h"
#include "engine/engine.h"
#include "events/tournamenteventinfo.h"
#include "social/facebookcomponent.h"
#include "social/facebookdelegate.h"
#include "tournament/tournamenteventmanager.h"
#include "tournament/tournamentnotificationqueue.h"

#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace
{
    using Participant = zbk::cPartyTournamentClient::sParticipant;

    // The settings are read from the build's data folder, whereas the string and message files
    // used below come from the source tree. The game data must therefore be built before these
    // tests can run.
    std::string defaultSettings()
    {
        return qmtest::readFile(qmtest::builtDataPath("game/tournament_event_manager.xml"));
    }

    // Makes one row of a tournament list. A social id is stored under account key 1 only when one
    // is given, so a row without it has an empty account map rather than an empty id under that
    // key.
    Participant entry(int userId, int score, int rank = 15, const std::string& social = "")
    {
        Participant participant;
        participant.userId = userId;
        participant.score = score;
        participant.rank = rank;
        if (!social.empty())
            participant.socialAccounts[1] = social;
        return participant;
    }

    // Owns the string manager, the notification queue and the tournament manager. Their
    // construction is left to make(), so a test can first change the stored state or replace a
    // data file and have the new manager start from that.
    class TournamentManagerTest : public progresstest::ProgressTest
    {
    protected:
        // These are only the starting contents. A test that calls dataFile again for the same path
        // before make() runs the manager on its own settings.
        TournamentManagerTest()
        {
            dataFile("game/tournament_event_manager.xml", defaultSettings());
            dataFile("sys/strings.xml", qmtest::readFile(qmtest::sourcePath("../data/sys/strings.xml")));
            dataFile("common/messages.xml", qmtest::readFile(qmtest::sourcePath("../data/common/messages.xml")));
        }
        // Takes the objects down in the reverse of the order make() builds them, and does so here
        // because the base fixture, with the game state, is destroyed only after this body has
        // run.
        ~TournamentManagerTest() override
        {
            m_manager.reset();
            m_queue.reset();
            m_strings.reset();
        }

        // Can be called again within a test: the old manager goes before the new one is built,
        // since getInstance() knows a single one. Each call also replaces the queue, so references
        // obtained earlier from make() or queued() are then dangling. The string manager is built
        // once and kept, and the state is loaded only if the test has not done so already.
        cTournamentEventManager& make()
        {
            if (!m_state)
                loadState();
            m_manager.reset();
            m_queue.reset();
            if (!m_strings)
                m_strings = std::make_unique<Engine::cStringManager>();
            m_queue = std::make_unique<cTournamentNotificationQueue>();
            m_manager = std::make_unique<cTournamentEventManager>();
            return *m_manager;
        }
        const std::deque<sTournamentNotification>& queued() const { return m_queue->getPending(); }

        std::unique_ptr<Engine::cStringManager> m_strings;
        std::unique_ptr<cTournamentNotificationQueue> m_queue;
        std::unique_ptr<cTournamentEventManager> m_manager;
    };

    TEST_F(TournamentManagerTest, DefaultSettingsAndStoredState)
    {
        // Written before make() because the stored id is taken over while the manager is
        // constructed. The number 12 becomes the text id "12", and the number under the key reads
        // -1 afterwards.
        loadState().setInt("last_tournament_period_number", 12);
        cTournamentEventManager& manager = make();
        EXPECT_EQ(cTournamentEventManager::getInstance(), &manager);
        EXPECT_EQ(manager.m_tournamentId, "12");
        EXPECT_EQ(m_state->getInt("last_tournament_period_number", 0), -1);
        EXPECT_EQ(manager.m_player.rank, 15);
        EXPECT_EQ(manager.m_partyId, -1);
        EXPECT_EQ(manager.m_missionsCount, 3);
        EXPECT_EQ(manager.m_wavesForAchievement, 25);
        EXPECT_EQ(manager.getWorldNumber(), 300);
        EXPECT_EQ(manager.m_awards[3], 10);
        EXPECT_EQ(manager.m_notifications.size(), 3u);
        EXPECT_EQ(manager.getRankName(15), L"Recruit");
        // The arguments are type, rank and place. Rank counts from 1 but place from 0, while the
        // reward's own position counts from 1, so place 0 returns the entry with position 1.
        const sTournamentReward first = manager.getReward(1, 1, 0);
        EXPECT_EQ(first.type, 1u);
        EXPECT_EQ(first.rang, 1u);
        EXPECT_EQ(first.position, 1u);
        EXPECT_GT(first.stars, manager.getReward(1, 15, 0).stars);

        // The int -1 leaves the id empty; the manager is gone with its instance.
        m_manager.reset();
        EXPECT_EQ(cTournamentEventManager::getInstance(), nullptr);
        // The same key is written both as text and as a number. With the text emptied, only the -1
        // is left for the next manager to start from.
        m_state->setString("last_tournament_period_number", "");
        m_state->setInt("last_tournament_period_number", -1);
        EXPECT_EQ(make().m_tournamentId, "");
    }

    // Feeds the manager duplicate, incomplete and out-of-range entries. The lookups accept types 0
    // and 1, ranks 1 to 15 and places 0 to 14, and give an empty reward or name for anything else.
    TEST_F(TournamentManagerTest, PartialOrDamagedSettingsKeepSafeValues)
    {
        // The first two rewards share one slot; the other four each have a type, rank or position
        // outside the tables. Among the ranks, "orphan" has no number and none before it, "also
        // third" follows rank 3 without a number of its own, and 40 is past the last rank.
        dataFile("game/tournament_event_manager.xml",
                 "<t missions_count=\"0\"><rewards>"
                 "<reward type=\"0\" rang=\"2\" position=\"3\" stars=\"7\" supply6=\"2\"/>"
                 "<reward type=\"0\" rang=\"2\" position=\"3\" stars=\"9\"/>"
                 "<reward type=\"2\" rang=\"1\" position=\"1\" stars=\"5\"/>"
                 "<reward type=\"0\" rang=\"16\" position=\"1\" stars=\"5\"/>"
                 "<reward type=\"0\" rang=\"1\" position=\"0\" stars=\"5\"/>"
                 "<reward type=\"-1\" rang=\"-1\" position=\"99\" stars=\"5\"/>"
                 "</rewards><ranks><rank name=\"orphan\"/><rank rank=\"3\" name=\"third\"/><rank name=\"also third\"/>"
                 "<rank rank=\"40\" name=\"far\"/></ranks></t>");
        cTournamentEventManager& manager = make();
        // "missions_count" 0 would divide by zero.
        EXPECT_EQ(manager.m_missionsCount, 1);
        // An attribute missing from the file gets the manager's built-in value, here 100, and not
        // the 25 of the default settings.
        EXPECT_EQ(manager.m_wavesForAchievement, 100);
        EXPECT_EQ(manager.m_awards[0], 0);
        // Place 2 is position 3, the slot given twice. The later entry replaces the earlier one
        // whole: stars become 9, and the two units of supply6, found at index 5, are gone instead
        // of being merged in.
        EXPECT_EQ(manager.getReward(0, 2, 2).stars, 9);
        EXPECT_EQ(manager.getReward(0, 2, 2).supply[5], 0);
        // A rank without a number applies to the last number read, so "also third" overwrites
        // "third". "orphan" has no such number and is dropped, which leaves rank 1 without a name.
        EXPECT_EQ(manager.getRankName(3), L"also third");
        EXPECT_EQ(manager.getRankName(1), L"");
        // One value is wrong in each triple: type 2 and -1, rank 0 and 16, place 15 and -1. Each
        // lies directly beside the valid range, where an index error would show first.
        for (auto [type, rank, place] : {std::tuple{2, 1, 0}, {-1, 1, 0}, {0, 0, 0}, {0, 16, 0}, {0, 1, 15}, {0, 1, -1}})
            EXPECT_EQ(manager.getReward(type, rank, place), sTournamentReward{}) << type << " " << rank << " " << place;
        EXPECT_EQ(manager.getRankName(0), L"");
        EXPECT_EQ(manager.getRankName(16), L"");

        // No file at all: the defaults, nothing read out of range.
        m_manager.reset();
        dataFile("game/tournament_event_manager.xml", "");
        // The old resource manager is released before its successor is built. Assigning the new
        // one directly would have both alive for a moment.
        m_resources.reset();
        m_resources = std::make_unique<Engine::cResourceManager>();
        cTournamentEventManager& bare = make();
        EXPECT_EQ(bare.getReward(0, 1, 0), sTournamentReward{});
        EXPECT_EQ(bare.getRankName(1), L"");
        // The comparison is exact and case-sensitive: "weekend" gives 1, and every other text
        // tried here, "Weekend" and the empty one included, falls back to 0.
        EXPECT_EQ(cTournamentEventManager::getTournamentTypeNumber("weekend"), 1);
        for (const char* type : {"Weekend", "", "daily"})
            EXPECT_EQ(cTournamentEventManager::getTournamentTypeNumber(type), 0) << type;
    }

    // Passes finished tournaments straight to the manager and reads the outcome in three places:
    // the queued event, the notices and the reports. The player is found in the participant list
    // by m_player.id, so the id is set first.
    TEST_F(TournamentManagerTest, FinishedTournamentResults)
    {
        progresstest::cRecordingNotices notices;
        progresstest::cScopedReports reports;
        cTournamentEventManager& manager = make();
        manager.m_player.id = 7;
        // The current and the finished tournament get different ranks, 14 and 15, so a mix-up of
        // the two would show in the event's urank and award.
        zbk::cPartyTournamentClient::sTournament current;
        current.rank = 14;
        zbk::cPartyTournamentClient::sTournament finished;
        finished.rank = 15;
        finished.type = "daily";
        zbk::cPartyTournamentClient::sFullTournamentInfo info;
        // By score the order is 90, 40, 10, which puts player 7 first although the list has that
        // row in the middle.
        info.participants = {entry(3, 40), entry(7, 90), entry(-2, 10)};

        // The daily winner: place 1, the first position's reward of the rank held, notice 38.
        manager.processTournamentResult(current, finished, info);
        ASSERT_EQ(queued().size(), 1u);
        EXPECT_EQ(queued()[0].kind, 1);
        const sTournamentEventData& won = queued()[0].data;
        EXPECT_EQ(won.place, 1);
        EXPECT_EQ(won.score, 90);
        EXPECT_EQ(won.urank, 15);
        EXPECT_EQ(won.award, 14);
        EXPECT_EQ(won.reward, manager.getReward(0, 15, 0));
        EXPECT_GT(won.reward.stars, 0);
        EXPECT_EQ(notices.m_notified, (std::vector<std::pair<int, int>>{{38, 0}}));
        ASSERT_EQ(reports.events().size(), 1u);
        EXPECT_EQ(reports.events()[0].name, "tournament_place");
        // The report counts places from 0 and the event from 1, so the same win is "0" here and 1
        // in the event.
        EXPECT_EQ(reports.events()[0].params, (std::vector<std::string>{"place", "0"}));

        // A weekend with score 0: second place, no reward, no win notice.
        finished.type = "weekend";
        // The player still takes a place behind the 40 points of user 3, but a score of 0 earns no
        // reward for it.
        info.participants = {entry(3, 40), entry(7, 0)};
        manager.processTournamentResult(current, finished, info);
        EXPECT_EQ(queued().back().data.place, 2);
        EXPECT_EQ(queued().back().data.tournament_type, 1);
        EXPECT_EQ(queued().back().data.reward, sTournamentReward{});
        // The count is still 1 from the daily win, so this result added no notice.
        EXPECT_EQ(notices.m_notified.size(), 1u);

        // No participants, and a list without the player: kind 0, place 0, "16", no reward.
        for (const auto& participants : {std::deque<Participant>{}, std::deque<Participant>{entry(3, 40), entry(4, 50)}})
        {
            info.participants = participants;
            manager.processTournamentResult(current, finished, info);
            EXPECT_EQ(queued().back().kind, 0);
            EXPECT_EQ(queued().back().data.place, 0);
            EXPECT_EQ(queued().back().data.reward, sTournamentReward{});
            EXPECT_EQ(reports.events().back().params, (std::vector<std::string>{"place", "16"}));
        }
    }

    TEST_F(TournamentManagerTest, StandingsNamesAndPlaces)
    {
        cTournamentEventManager& manager = make();
        manager.m_player.id = 2;
        manager.m_player.user.name = "Me";
        manager.m_friendsData.insert_or_assign("s1", sUserData(sUserData::kNetworkUser, "s1", "Ann", "", "http://a/1.png", "", ""));
        // Five rows but four users, since id 3 occurs twice. User 1 is tied to the friend "s1"
        // through the social account and gets the name and picture from the friend data stored
        // just before.
        manager.setTournamentUsers({entry(3, 50), entry(1, 80, 15, "s1"), entry(2, 50), entry(-5, 10), entry(3, 99)});

        std::vector<sTournamentParticipant> standings;
        int place = -1;
        int playerId = 0;
        manager.getPlayerPlace(standings, place, playerId);
        // Sorted by falling score: 80, 50, 50, 10. In the tie at 50, user 2 stands before user 3
        // although the list names 3 first.
        ASSERT_EQ(standings.size(), 4u);
        EXPECT_EQ(standings[0].id, 1);
        EXPECT_EQ(standings[1].id, 2);
        EXPECT_EQ(standings[2].id, 3);
        EXPECT_EQ(standings[2].score, 50); // the first entry of an id stays
        // The place is an index into the standings, so 1 means second. getRanking further down
        // counts from 1 and gives the same player place 2.
        EXPECT_EQ(place, 1);
        EXPECT_EQ(playerId, 2);
        EXPECT_EQ(standings[0].user.name, "Ann");
        EXPECT_EQ(standings[1].user.name, "Me");
        EXPECT_EQ(standings[2].user.name, "Guest 3");
        // Without friend data a name is made from the id. A negative id does not appear with its
        // sign: -5 becomes "Guest 9005".
        EXPECT_EQ(standings[3].user.name, "Guest 9005");
        // The player's own score is taken over from the list as well; the test never set it.
        EXPECT_EQ(manager.m_player.score, 50);
        EXPECT_EQ(manager.getUserAvatarUrl(1), "http://a/1.png");
        EXPECT_EQ(manager.getUserAvatarUrl(42), "");

        std::vector<sTournamentUser> ranking;
        manager.getRanking(ranking, playerId);
        ASSERT_EQ(ranking.size(), 4u);
        EXPECT_EQ(ranking[1].uid, 2);
        EXPECT_EQ(ranking[1].place, 2);
        EXPECT_EQ(ranking[1].score, 50);

        // Each call moves the old place into m_previousPlace before storing the new one. The first
        // goes from -1 to 1; after a score of 100 beats the leader's 80, the second goes from 1 to
        // 0.
        manager.updatePlaces();
        EXPECT_EQ(manager.m_place, 1);
        EXPECT_EQ(manager.m_previousPlace, -1);
        manager.sendScore(100);
        manager.updatePlaces();
        EXPECT_EQ(manager.m_place, 0);
        EXPECT_EQ(manager.m_previousPlace, 1);

        // One participant: nothing moves.
        manager.setTournamentUsers({entry(2, 5)});
        manager.updatePlaces();
        EXPECT_EQ(manager.m_place, 0);
        EXPECT_EQ(manager.m_previousPlace, 1);

        // The player's result event from the standings.
        sTournamentEventData own;
        manager.m_player.score = 5;
        // The ranking passed in is the one filled earlier, where the player is second with 50. The
        // event takes its score from there and not the 5 just set, while its place 1 and the
        // reward follow the manager's current place, 0.
        manager.buildPlayerEventData(own, ranking);
        EXPECT_EQ(own.place, 1);
        EXPECT_EQ(own.score, 50);
        EXPECT_EQ(own.reward, manager.getReward(0, 15, 0));

        // The index is the numeric id modulo the mission count: 17 % 3 = 2. Text that is no
        // number, is empty or is too large for the integer type gives 0.
        for (auto [id, index] : {std::pair{"17", 2}, {"word", 0}, {"", 0}, {"99999999999999999999", 0}})
            EXPECT_EQ(cTournamentEventManager::getUserMissionIndex(id), index) << id;
        // The function is static and takes the mission count from the live manager. With none
        // there it returns 0 instead of reaching through a null instance.
        m_manager.reset();
        EXPECT_EQ(cTournamentEventManager::getUserMissionIndex("17"), 0);
    }

    // A score stays stored as pending until the server confirms one that is no lower, so a failed
    // or outdated answer cannot lose it.
    TEST_F(TournamentManagerTest, PendingScoreWaitsForAConfirmationAtLeastAsHigh)
    {
        cTournamentEventManager& manager = make();
        // The id comes before the first score because sendScore also files the score in m_users
        // under it.
        manager.m_player.id = 4;
        manager.sendScore(300);
        EXPECT_EQ(m_state->getInt("tournament_score_for_send", 0), 300);
        // Below the best: the best stays the player's, the larger pending score is kept.
        manager.sendScore(120);
        EXPECT_EQ(manager.m_player.score, 300);
        EXPECT_EQ(manager.m_users.at(4).score, 300);
        EXPECT_EQ(m_state->getInt("tournament_score_for_send", 0), 300);

        // Neither answer clears the pending 300: the first reports failure, and the second
        // confirms only 200, less than what is waiting.
        manager.onScoreUpdated(false, 300);
        manager.onScoreUpdated(true, 200);
        EXPECT_EQ(m_state->getInt("tournament_score_for_send", 0), 300);
        manager.onScoreUpdated(true, 300);
        // Read after a restart with -1 as the fallback, so the 0 must come from a stored value and
        // not from a missing key.
        EXPECT_EQ(restart().getInt("tournament_score_for_send", -1), 0);
    }

    // Gift stars are credited at once when the manager is not in guest mode. In guest mode the
    // sender's social id must lead to a participant, otherwise neither stars nor a notification
    // follow.
    TEST_F(TournamentManagerTest, GiftsAndNewFriends)
    {
        progresstest::cScopedReports reports;
        cTournamentEventManager& manager = make();
        const int stars = m_state->getStars();

        // Neither logged in nor a guest: stars and the report, no notice.
        cTournamentEventManager::receiveGift("s9", 5);
        EXPECT_EQ(m_state->getStars(), stars + 5);
        EXPECT_TRUE(queued().empty());
        ASSERT_EQ(reports.events().size(), 1u);
        EXPECT_EQ(reports.events()[0].name, "receive_stars");

        // A guest: a sender nobody plays as changes nothing; a participant's gift is queued.
        manager.setGuestMode(true);
        cTournamentEventManager::receiveGift("s9", 5);
        EXPECT_EQ(m_state->getStars(), stars + 5);
        // Both steps are needed to recognise the sender: the friend data give "s1" a name, and the
        // participant row links "s1" to user 8.
        manager.m_friendsData.insert_or_assign("s1", sUserData(sUserData::kNetworkUser, "s1", "Ann", "", "", "", ""));
        manager.setTournamentUsers({entry(8, 10, 15, "s1")});
        cTournamentEventManager::receiveGift("s1", 4);
        // 5 stars from the first gift and 4 from this one make 9; the guest-mode gift from "s9"
        // added none.
        EXPECT_EQ(m_state->getStars(), stars + 9);
        ASSERT_EQ(queued().size(), 1u);
        EXPECT_EQ(queued()[0].kind, 5);
        EXPECT_EQ(queued()[0].data.msg_text, L"Ann sent you \u00A9 4!");
        ASSERT_EQ(queued()[0].data.users.size(), 1u);
        EXPECT_EQ(queued()[0].data.users[0].uid, 8);

        // Three new records at 10 stars each; then a shorter list raises nothing.
        manager.m_newFriendsText = L"%d friends, %d stars";
        // Three records with only two different ids, since "a" occurs twice. The reward counts
        // records, 3 x 10 = 30 stars, while the friend data are keyed by id and end up with two
        // entries. "s1" from before is no longer among them, so the list replaces the old data.
        UserList three(3, sUserData(sUserData::kNetworkUser));
        three[0].id = "a";
        three[1].id = "b";
        three[2].id = "a";
        manager.onFriendsList(three);
        ASSERT_EQ(queued().size(), 2u);
        EXPECT_EQ(queued()[1].kind, 4);
        EXPECT_EQ(queued()[1].data.msg_text, L"3 friends, 30 stars");
        EXPECT_EQ(queued()[1].data.score, 30);
        EXPECT_EQ(m_state->getInt("friends_count", 0), 3);
        EXPECT_EQ(manager.m_friendsData.size(), 2u);
        // One friend is fewer than the 3 already counted. The count keeps its highest value, so
        // friends who drop out and come back are not rewarded a second time.
        manager.onFriendsList(UserList(1, sUserData(sUserData::kNetworkUser)));
        EXPECT_EQ(queued().size(), 2u);
        EXPECT_EQ(manager.m_friendsCount, 3);

        manager.postMessageNotification();
        EXPECT_EQ(queued().back().kind, 7);
        EXPECT_FALSE(queued().back().data.msg_text.empty());
    }

    TEST_F(TournamentManagerTest, DayMarksHoldForTheirDayOnlyAlsoOnTheFirstOfJanuary)
    {
        // 2027-01-01 12:00 local time: a stamp built from the day of the year alone is 0 then,
        // the value of a profile that never played.
        std::tm newYear{};
        // tm_year counts from 1900, so 127 is 2027, and the month left at zero is January. The -1
        // for tm_isdst lets mktime work out daylight saving itself.
        newYear.tm_year = 127;
        newYear.tm_mday = 1;
        newYear.tm_hour = 12;
        newYear.tm_isdst = -1;
        m_clock.setWallSeconds(static_cast<int64_t>(std::mktime(&newYear)));
        cTournamentEventManager& manager = make();
        // State 3 stands for a day without a played tournament; it becomes 1 once
        // markTournamentPlayed has run.
        EXPECT_EQ(manager.getTodayState(), 3);
        EXPECT_FALSE(manager.isGiftSentToday());
        manager.markTournamentPlayed();
        manager.markGiftSent();
        EXPECT_EQ(manager.getTodayState(), 1);
        EXPECT_TRUE(manager.isGiftSentToday());
        // Read back by the next authorisation, and gone the next day.
        manager.m_lastPlayedDay = 0;
        // The day held in memory was just wiped, so the state of 1 after this call can only come
        // from what markTournamentPlayed stored.
        manager.authorize(false);
        EXPECT_EQ(manager.getTodayState(), 1);
        // Starting from noon, 24 hours more land on January 2 even if the clocks were to shift by
        // an hour. The marks expire by comparison with the current day, with no call to clear
        // them.
        m_clock.setWallSeconds(static_cast<int64_t>(std::mktime(&newYear)) + 24 * 3600);
        EXPECT_EQ(manager.getTodayState(), 3);
        EXPECT_FALSE(manager.isGiftSentToday());
    }

    // A notice must first see more time left than its limit before it can fire, and then fires
    // once until it is re-armed. checkNotifications returns the index of the notice fired, or -1.
    TEST_F(TournamentManagerTest, TimedNoticesFireOncePerStretch)
    {
        cTournamentEventManager& manager = make();
        // Right after loading nothing fires, however little time is left.
        manager.m_secondsToFinish = 100.0f;
        EXPECT_EQ(manager.checkNotifications(), -1);

        struct sStep
        {
            float left;
            int fired;
        };
        manager.m_secondsToFinish = 5000.0f;
        EXPECT_EQ(manager.checkNotifications(), -1); // re-arms all three
        // Going down from 5000, notice 0 fires at 3000, notice 1 at 500 and notice 2 at 50. The
        // steps to 2000 and 40 cross no new limit and give -1.
        for (const sStep& step : {sStep{3000.0f, 0}, {2000.0f, -1}, {500.0f, 1}, {50.0f, 2}, {40.0f, -1}})
        {
            manager.m_secondsToFinish = step.left;
            EXPECT_EQ(manager.checkNotifications(), step.fired) << step.left;
        }
        // Afterwards 30 seconds left fires nothing, just as after loading: this call alone does
        // not make a notice due when the time is already short.
        manager.rearmNotifications();
        manager.m_secondsToFinish = 30.0f;
        EXPECT_EQ(manager.checkNotifications(), -1);
    }

    // An exchange the test drives: its status is the test's, its result counted.
    struct sExchangeLog
    {
        int made = 0;
        int processed = 0;
        // Shared by all scripted exchanges and read on each update, so a test that changes it also
        // decides how an exchange already under way ends.
        int status = OPERATION_RUNNING;
    };
    // The makers are plain functions with no room for a context, so they and the exchanges reach
    // the running test's log through this pointer. It must be set before a manager can create an
    // exchange.
    sExchangeLog* s_log = nullptr;

    class cScriptedExchange : public iOperation
    {
    public:
        int update(float) override { return s_log->status; }
        void restart() override {}
        void processResult() override { ++s_log->processed; }
        // Ownership of the processor passes to the exchange. Nothing here uses it, so it is
        // deleted at once rather than leaked.
        void setDataProcessor(iDataProcessor* processor) override { delete processor; }
        bool allowsNextOperations() override { return true; }
        bool runsWhileBlocked() override { return false; }
        bool isFinished() override { return false; }
    };

    // Installed for both updating and authorising, so the log's count covers the two kinds
    // together and cannot tell them apart.
    iOperation* makeExchange(cTournamentEventManager&)
    {
        ++s_log->made;
        return new cScriptedExchange();
    }

    using tournamenttest::cQuietDelegate;

    class cOnlineEngine : public Engine::iEngine
    {
    public:
        Engine::iWindow* getWindowHandle() const override { return nullptr; }
        void* getInstanceHandle() const override { return nullptr; }
        bool isInternetConnected() override { return m_online; }
        bool m_online = true;
    };

    // Online and logged in to the desktop social network, with the test's exchanges.
    class TournamentScheduleTest : public TournamentManagerTest
    {
    protected:
        // The log pointer is set before the makers that write through it, and both are in place
        // before any test calls make(). Logging in is left to the test, which may need to begin
        // logged out.
        TournamentScheduleTest()
        {
            s_log = &m_log;
            cTournamentEventManager::setUpdateOperationMaker(&makeExchange);
            cTournamentEventManager::setAuthorizeOperationMaker(&makeExchange);
            loadState();
            m_social = std::make_unique<cFacebookComponent>(new cQuietDelegate());
        }
        // The manager goes first, while the log its exchanges use is still reachable. The makers
        // are then cleared, because they are static and would otherwise carry over into later
        // tests, where makeExchange would write through a null pointer.
        ~TournamentScheduleTest() override
        {
            m_manager.reset();
            cTournamentEventManager::setUpdateOperationMaker(nullptr);
            cTournamentEventManager::setAuthorizeOperationMaker(nullptr);
            m_social.reset();
            s_log = nullptr;
        }
        void logIn() { cFacebookComponent::login(0, 0); }
        // Frames of the given length; the exchanges made meanwhile.
        int frames(int count, float dt)
        {
            // Counts from the log's current total, so each call reports only its own frames.
            // make() must have been called before, as m_manager is used directly.
            const int before = m_log.made;
            for (int i = 0; i < count; ++i)
                m_manager->update(dt);
            return m_log.made - before;
        }

        sExchangeLog m_log;
        cOnlineEngine m_engine;
        std::unique_ptr<cFacebookComponent> m_social;
    };

    TEST_F(TournamentScheduleTest, AuthorisationIsPacedAndLoginEndsGuestMode)
    {
        cTournamentEventManager& manager = make();
        manager.setGuestMode(true);
        // Logged out: no exchange, guest mode stays.
        EXPECT_EQ(frames(10, 1.0f), 0);
        EXPECT_TRUE(manager.m_guestMode);
        logIn();
        ASSERT_EQ(cFacebookComponent::getLoginState(), 2);
        // The first eligible frame authorises and ends guest mode.
        EXPECT_EQ(frames(1, 0.1f), 1);
        EXPECT_FALSE(manager.m_guestMode);
        // The fallback of 1 would fail the comparison, so the 0 shows that the end of guest mode
        // was stored and not just set in memory.
        EXPECT_EQ(m_state->getInt("tournament_guest_mode", 1), 0);
        // Failed: 10 s pause; then no sooner than 15 s after the last attempt.
        m_log.status = OPERATION_FAILED;
        EXPECT_EQ(frames(1, 0.1f), 0);
        // With the 0.1 s frame before, 14.1 s have passed since the attempt: the 10 s pause is
        // over but the 15 s spacing is not. The next second makes it 15.1 and lets one exchange
        // through.
        EXPECT_EQ(frames(14, 1.0f), 0);
        EXPECT_EQ(frames(1, 1.0f), 1);
        // Offline: nothing.
        m_engine.m_online = false;
        // 40 s is far beyond both waits, so only the missing connection can be holding the
        // exchange back.
        EXPECT_EQ(frames(40, 1.0f), 0);
    }

    TEST_F(TournamentScheduleTest, FlowsArePacedByTheTournamentsTime)
    {
        cTournamentEventManager& manager = make();
        logIn();
        // With a social user already set, the exchanges counted here are those of the regular flow
        // and not authorisations.
        manager.setPlayerUser(sUserData(sUserData::kNetworkUser, "1", "Me", "", "", "", ""));
        manager.setTimeToFinish(1000.0f);
        m_log.status = OPERATION_FINISHED;
        EXPECT_EQ(frames(1, 0.1f), 1);
        // This frame sees the first exchange as finished and has its result processed; it does not
        // start another one.
        EXPECT_EQ(frames(1, 0.1f), 0);
        EXPECT_EQ(m_log.processed, 1);
        // At most every 120 s while time is left.
        EXPECT_EQ(frames(118, 1.0f), 0);
        // Together with the frames before, 118.1 s had passed without an exchange. Three more
        // seconds cross the 120 s mark, and only one is made.
        EXPECT_EQ(frames(3, 1.0f), 1);
        // Once the time ran out, the wait is cut to 5 s.
        manager.m_secondsToFinish = -1.0f;
        // Set well beyond the 14 s that the two rounds below last.
        manager.m_friendsRefreshDelay = 100.0f;
        // Each round is seven one-second frames, with the exchange in the last. The second round
        // shows that the short wait repeats and is not a single catch-up; at the 120 s pace
        // neither would have one.
        for (int round = 0; round < 2; ++round)
        {
            EXPECT_EQ(frames(6, 1.0f), 0);
            EXPECT_EQ(frames(1, 1.0f), 1);
        }
    }

    TEST_F(TournamentScheduleTest, AnOpenedProfilesPartyIsAskedForAtOnce)
    {
        cTournamentEventManager& manager = make();
        logIn();
        manager.setPlayerUser(sUserData(sUserData::kNetworkUser, "1", "Me", "", "", "", ""));
        manager.setTimeToFinish(1000.0f);
        m_log.status = OPERATION_FINISHED;
        EXPECT_EQ(frames(2, 0.1f), 1);
        // The next flow is two minutes away; another profile opened asks at the next frame.
        getProfileOpenedSignal().emit();
        // Only 0.1 s has passed since the last frame, so it is the signal and not the elapsed time
        // that lets this exchange through.
        EXPECT_EQ(frames(1, 0.1f), 1);
    }

    TEST_F(TournamentScheduleTest, ResumingAfterTheEndLetsTheNextFrameExchange)
    {
        cTournamentEventManager& manager = make();
        // No frame runs in this test. The end is 600 s away and the wall clock moves 900 s, so the
        // time left, worked out again on resuming, is about -300 s, and the 50 s delay is dropped
        // to 0.
        manager.setTimeToFinish(600.0f);
        manager.m_updateDelay = 50.0f;
        m_clock.setWallSeconds(progresstest::kWallSeconds + 900);
        manager.onPauseChanged();
        EXPECT_LT(manager.m_secondsToFinish, 0.0f);
        EXPECT_EQ(manager.m_updateDelay, 0.0f);
        // Guests get no exchange; authorising as a guest forgets the social id.
        manager.setPlayerUser(sUserData(sUserData::kNetworkUser, "1", "Me", "", "", "", ""));
        manager.authorize(true);
        // Only the social id is cleared; the manager still has a player afterwards, so a guest can
        // go on taking part.
        EXPECT_TRUE(manager.m_player.user.id.empty());
        EXPECT_TRUE(manager.hasPlayer());
        EXPECT_EQ(m_state->getInt("tournament_guest_mode", 0), 1);
    }
}
