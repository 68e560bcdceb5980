// The tournament client: players' tournament scores and profiles, the current tournament, pages
// of the rating and the rating around one player, and per-level scores; each reply is told to
// one of nine listener lists, each failure to the error listeners.
#pragma once

#include "services/typedrequests.h"

#include <rapidjson/fwd.h>

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace zbk
{
    class cTournamentClient : public cTypedRequestClient
    {
    public:
        static constexpr int kRequestScores = 0;
        static constexpr int kRequestUpdateScore = 1;
        static constexpr int kRequestTournament = 2;
        static constexpr int kRequestProfiles = 3;
        static constexpr int kRequestUpdateProfile = 4;
        static constexpr int kRequestRatingPage = 5;
        static constexpr int kRequestUserRating = 6;
        static constexpr int kRequestLevelScores = 7;
        static constexpr int kRequestSetLevelScore = 8;

        // The keys the rating replies and the requests share.
        struct TagName
        {
            static constexpr const char* user_id = "user_id";
            static constexpr const char* ranks = "ranks";
            static constexpr const char* count_users_in_tournamnet = "participants";
            static constexpr const char* score = "score";
            static constexpr const char* rank = "rank";
            static constexpr const char* tournament_num = "tournament_num";
        };

        struct sTournamentInfo
        {
            int64_t finishTime = 0;
            int64_t startTime = 0;
            int32_t secondsToFinish = 0;
            int32_t tournamentId = 0;
            int32_t participants = 0;
        };

        struct sPlayerProfile
        {
            std::string userId;
            int32_t exp = 0;
            int32_t maxScore = 0;
            int32_t tournamentGames = 0;
            int32_t firstPlaces = 0;
            int32_t secondPlaces = 0;
            int32_t thirdPlaces = 0;
        };

        struct sRatingEntry
        {
            int32_t score = 0;
            std::string userId;
            int32_t rank = 0;
        };

        struct sRatingPage
        {
            std::deque<sRatingEntry> entries;
            int32_t tournamentNum = 0;
            int32_t participants = 0;
        };

        using Scores = std::map<std::string, int32_t>;
        using Profiles = std::vector<sPlayerProfile>;
        using ScoresListeners = zbq::delegates::cMultiDelegate<Scores>;
        // (success, current score).
        using ScoreUpdateListeners = zbq::delegates::cMultiDelegate<bool, int32_t>;
        using TournamentListeners = zbq::delegates::cMultiDelegate<sTournamentInfo>;
        using ProfilesListeners = zbq::delegates::cMultiDelegate<Profiles>;
        using ProfileUpdateListeners = zbq::delegates::cMultiDelegate<bool>;
        using RatingListeners = zbq::delegates::cMultiDelegate<sRatingPage>;
        // (level, scores by user id).
        using LevelScoresListeners = zbq::delegates::cMultiDelegate<std::string, Scores>;
        using SpareListeners = zbq::delegates::cMultiDelegate<>;

        // Nine URLs, from "tournamentService" + "applicationSlug" + path, once configured.
        cTournamentClient();
        ~cTournamentClient() override;

        // The requests: nothing without an owner (the rating page: without a service manager),
        // nothing but a trace line before configure. User-id texts are split at whitespace.
        void readScores(const std::string& userIds, const int& tournamentShift);
        void updateScore(const std::string& userId, const int& score);
        void requestTournament();
        void readProfiles(const std::string& userIds);
        void updateProfile(const std::string& userId, const int& exp, const int& tournamentGames,
                           const int& firstPlaces, const int& secondPlaces, const int& thirdPlaces);
        void getRatingPage(int page, int pageSize, int tournamentNum);
        void getUserRating(const std::string& userId, int upper, int lower, int tournamentNum);
        void setLevelScore(const std::string& levelId, const std::string& userId, int score);
        void getLevelScores(const std::string& levelId, std::vector<std::string> userIds);

        ScoresListeners& getScoresListeners() { return m_scoresListeners; }
        ScoreUpdateListeners& getScoreUpdateListeners() { return m_scoreUpdateListeners; }
        TournamentListeners& getTournamentListeners() { return m_tournamentListeners; }
        ProfilesListeners& getProfilesListeners() { return m_profilesListeners; }
        ProfileUpdateListeners& getProfileUpdateListeners() { return m_profileUpdateListeners; }
        RatingListeners& getRatingPageListeners() { return m_ratingPageListeners; }
        RatingListeners& getUserRatingListeners() { return m_userRatingListeners; }
        LevelScoresListeners& getLevelScoresListeners() { return m_levelScoresListeners; }
        // No reply tells this list.
        SpareListeners& getSpareListeners() { return m_spareListeners; }

        // The reply callback; the context is the client.
        static void responseRecieved(transports::sHttpRequest* request, std::vector<uint8_t>* body, void* context);
        // The reply of a request type, already free of errors; members of another shape count
        // as absent and elements that are not objects are skipped.
        void parseResponse(int type, const rapidjson::Value& reply);
        void onRatingPageReply(const rapidjson::Value& reply);
        void onUserRatingReply(const rapidjson::Value& reply);
        // Traces the error; 2001 and 106 to 108 make the login client connect again; then the
        // error listeners hear (type, code, message).
        void reportError(int type, int code, const std::string& message);

    private:
        void readScoresReply(const rapidjson::Value& reply);
        void readTournamentReply(const rapidjson::Value& reply);
        void readProfilesReply(const rapidjson::Value& reply);
        void readLevelScoresReply(const rapidjson::Value& reply);

        ScoresListeners m_scoresListeners;
        ScoreUpdateListeners m_scoreUpdateListeners;
        TournamentListeners m_tournamentListeners;
        ProfilesListeners m_profilesListeners;
        ProfileUpdateListeners m_profileUpdateListeners;
        RatingListeners m_ratingPageListeners;
        RatingListeners m_userRatingListeners;
        LevelScoresListeners m_levelScoresListeners;
        SpareListeners m_spareListeners;
    };

    // Fills the record from a rating reply: "participants" and "tournament_num" (integer or
    // decimal text; a missing one is reported and stays 0) and one entry per element of a
    // "ranks" array. Values of another shape count as absent.
    void readRatingResponse(const rapidjson::Value& reply, cTournamentClient::sRatingPage& rating);
}
