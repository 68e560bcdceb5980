// The tournament client's requests, its error report and the reading of its replies (the rating
// replies are in tournamentrating.cpp).
#include "services/tournamentclient.h"

#include "clock.h"
#include "convert.h"
#include "debug.h"
#include "services/jsonmembers.h"
#include "services/replyjson.h"
#include "services/servicemanager.h"

#include <algorithm>
#include <climits>
#include <sstream>

namespace zbk
{
    namespace
    {
        // Builds the parameters of the tournament, profile, rating and level requests and turns
        // the replies into calls to listeners. The request methods return nothing: each passes its
        // parameters and a request type to send(), and results come later through the listeners.
        // On the way back parseResponse() picks the reader by the request type. The readers check
        // the shape of the JSON themselves, and they differ in what they do with an incomplete
        // reply.
        const char* const kPaths[] = {"/score_read",     "/score_update",    "/tournament",
                                      "/profile_read",   "/profile_update",  "/get_rating_page",
                                      "/get_user_rating", "/level",          "/level"};
        // Must stay equal to the number of paths above, nine. The base class is given both, and
        // the reply handling takes the same count as a template argument.
        constexpr int kRequestCount = 9;
        // Lies outside the codes 106 to 108 of the common rule, so this client has to ask for the
        // new login itself.
        constexpr int kSessionRejected = 2001;

        // One "user_id" per whitespace-separated word of the text, in order.
        void addUserIds(transports::RequestParams& params, const std::string& userIds)
        {
            // Reading by words skips runs of blanks: " 12  34 " gives "12" and then "34", and an
            // empty text adds no parameter.
            std::istringstream words(userIds);
            std::string word;
            while (words >> word)
                transports::addTextParam(params, cTournamentClient::TagName::user_id, word);
        }

        // "rs" is the integer 1.
        bool readSuccess(const rapidjson::Value& reply)
        {
            // Starts as something other than 1, and an absent "rs" makes the reply count as a
            // failure.
            int rs = 0;
            // Only compared with 1: any int is read.
            return json::readInt(reply, "rs", rs, INT_MIN, INT_MAX) && rs == 1;
        }
    }

    // The base class gets the paths, their count and the static callback here, so the methods
    // below only have to build parameters and name a request type.
    cTournamentClient::cTournamentClient()
        : cTypedRequestClient("tournamentService", kPaths, kRequestCount, "cTournamentClient",
                              &cTournamentClient::responseRecieved)
    {
    }

    cTournamentClient::~cTournamentClient() = default;

    void cTournamentClient::readScores(const std::string& userIds, const int& tournamentShift)
    {
        transports::RequestParams params;
        addUserIds(params, userIds);
        // A shift of 0 is expressed by leaving the parameter out; a shift of -1 is sent as "-1".
        if (tournamentShift != 0)
            transports::addTextParam(params, "tournament_shift", intToString(tournamentShift));
        send(kRequestScores, true, std::move(params));
    }

    // The outcome reaches the score update listeners, together with the score the server reports
    // as current. The numbers become text before sending, so the references need to be valid only
    // during the call.
    void cTournamentClient::updateScore(const std::string& userId, const int& score)
    {
        transports::RequestParams params;
        transports::addTextParam(params, TagName::user_id, userId);
        transports::addTextParam(params, TagName::score, intToString(score));
        send(kRequestUpdateScore, true, std::move(params));
    }

    // Takes no arguments and adds no parameters of its own. The reply gives the time left, which
    // readTournamentReply() turns into a start and a finish time.
    void cTournamentClient::requestTournament()
    {
        send(kRequestTournament, true, transports::RequestParams());
    }

    // The ids are split as in readScores(), each word becoming its own "user_id". An empty text
    // does not stop the request; it goes to send() without an id.
    void cTournamentClient::readProfiles(const std::string& userIds)
    {
        transports::RequestParams params;
        addUserIds(params, userIds);
        send(kRequestProfiles, true, std::move(params));
    }

    // Zeros are sent like any other number here, unlike the tournament number of the rating
    // requests, which is left out when it is 0.
    void cTournamentClient::updateProfile(const std::string& userId, const int& exp, const int& tournamentGames,
                                          const int& firstPlaces, const int& secondPlaces, const int& thirdPlaces)
    {
        transports::RequestParams params;
        transports::addTextParam(params, TagName::user_id, userId);
        transports::addTextParam(params, "exp", intToString(exp));
        transports::addTextParam(params, "tournament_games", intToString(tournamentGames));
        transports::addTextParam(params, "first_places", intToString(firstPlaces));
        transports::addTextParam(params, "second_places", intToString(secondPlaces));
        transports::addTextParam(params, "third_places", intToString(thirdPlaces));
        send(kRequestUpdateProfile, true, std::move(params));
    }

    void cTournamentClient::getRatingPage(int page, int pageSize, int tournamentNum)
    {
        transports::RequestParams params;
        transports::addTextParam(params, "page", intToString(page));
        transports::addTextParam(params, "page_size", intToString(pageSize));
        // 0 stands for no particular number: the parameter is then absent, not "0".
        if (tournamentNum != 0)
            transports::addTextParam(params, TagName::tournament_num, intToString(tournamentNum));
        // The other requests leave the last argument of send() out; this one passes the installed
        // manager, which is null while there is none.
        send(kRequestRatingPage, true, std::move(params), getServiceManager());
    }

    void cTournamentClient::getUserRating(const std::string& userId, int upper, int lower, int tournamentNum)
    {
        transports::RequestParams params;
        transports::addTextParam(params, TagName::user_id, userId);
        transports::addTextParam(params, "upper", intToString(upper));
        transports::addTextParam(params, "lower", intToString(lower));
        // Left out when 0, as in getRatingPage().
        if (tournamentNum != 0)
            transports::addTextParam(params, TagName::tournament_num, intToString(tournamentNum));
        send(kRequestUserRating, true, std::move(params));
    }

    // The reply is not passed on by parseResponse(), so a caller that wants to see the stored
    // score has to ask with getLevelScores().
    void cTournamentClient::setLevelScore(const std::string& levelId, const std::string& userId, int score)
    {
        transports::RequestParams params;
        transports::addTextParam(params, "level_id", levelId);
        transports::addTextParam(params, TagName::score, intToString(score));
        transports::addTextParam(params, TagName::user_id, userId);
        send(kRequestSetLevelScore, true, std::move(params));
    }

    // The ids come as separate texts and are added whole, so one containing a blank is not split
    // as addUserIds() would split it.
    void cTournamentClient::getLevelScores(const std::string& levelId, std::vector<std::string> userIds)
    {
        transports::RequestParams params;
        transports::addTextParam(params, "level_id", levelId);
        for (const std::string& userId : userIds)
            transports::addTextParam(params, TagName::user_id, userId);
        // The only request here with false as the second argument; setLevelScore() and the rest
        // pass true.
        send(kRequestLevelScores, false, std::move(params));
    }

    void cTournamentClient::responseRecieved(transports::sHttpRequest* request, std::vector<uint8_t>* body, void* context)
    {
        // This class's reportError is named explicitly, so errors met while handling a reply go
        // through the method below and its extra session rule.
        receiveTypedReply<cTournamentClient, &cTournamentClient::reportError, kRequestCount>(request, body, context);
    }

    // iServiceClient::reportError is not virtual: a call through an iServiceClient pointer runs
    // the common rule alone and skips the handling of code 2001.
    void cTournamentClient::reportError(int type, int code, const std::string& message)
    {
        Engine::debugLog("TournamentClient error %d (%s), type: %d", code, message.c_str(), type);
        // Asked for before the listeners are told, the order the base keeps for its own codes. The
        // base does not react to 2001, so the login client is asked just once per error.
        if (code == kSessionRejected)
            reconnectLogin();
        iServiceClient::reportError(type, code, message);
    }

    // Runs the reader that matches the request type; the reply may be an array or an object, and
    // that is left to the reader to check.
    void cTournamentClient::parseResponse(int type, const rapidjson::Value& reply)
    {
        switch (type)
        {
        case kRequestScores:
            readScoresReply(reply);
            break;
        case kRequestUpdateScore:
        {
            int currentScore = 0;
            // An absent "current_score" leaves 0, so a listener should look at the success flag
            // before it uses the number.
            json::readInt(reply, "current_score", currentScore, 0, INT_MAX);
            m_scoreUpdateListeners.invoke(readSuccess(reply), currentScore);
            break;
        }
        case kRequestTournament:
            readTournamentReply(reply);
            break;
        case kRequestProfiles:
            readProfilesReply(reply);
            break;
        case kRequestUpdateProfile:
            m_profileUpdateListeners.invoke(readSuccess(reply));
            break;
        case kRequestRatingPage:
            onRatingPageReply(reply);
            break;
        case kRequestUserRating:
            onUserRatingReply(reply);
            break;
        case kRequestLevelScores:
            readLevelScoresReply(reply);
            break;
        default:
            // A set level score tells nobody.
            break;
        }
    }

    void cTournamentClient::readScoresReply(const rapidjson::Value& reply)
    {
        // Keyed by user id: if an id comes twice, the later element's score replaces the earlier
        // one.
        Scores scores;
        if (reply.IsArray())
        {
            for (const rapidjson::Value& element : reply.GetArray())
            {
                // Declared inside the loop, so an id or score from one element cannot carry over
                // into the next.
                std::string userId;
                int score = 0;
                // An element without both members (or not an object) adds nothing.
                if (json::readString(element, TagName::user_id, userId) &&
                    json::readIntOrText(element, TagName::score, score, 0, INT_MAX))
                    scores[userId] = score;
            }
        }
        // Called whatever the reply held; one that is not an array gives an empty map, so whoever
        // waits for an answer still hears.
        m_scoresListeners.invoke(scores);
    }

    void cTournamentClient::readTournamentReply(const rapidjson::Value& reply)
    {
        sTournamentInfo info;
        json::readIntOrText(reply, "seconds_to_finish", info.secondsToFinish, 0, json::kMostSeconds);
        // An id, compared only for equality.
        json::readIntOrText(reply, "tournament_id", info.tournamentId, INT_MIN, INT_MAX);
        json::readIntOrText(reply, TagName::count_users_in_tournamnet, info.participants, 0, INT_MAX);
        // A time already past ends the tournament now rather than wrapping far into the future.
        info.secondsToFinish = std::max(info.secondsToFinish, 0);
        // Read once and used for both times, so their difference is exactly the time left. It
        // counts from the handling of the reply on this device, not from the server's clock.
        info.startTime = Engine::getClock().wallSeconds();
        // With a start of 1000 and 90 seconds left the finish is 1090; with 0 left the two are
        // equal.
        info.finishTime = info.startTime + info.secondsToFinish;
        m_tournamentListeners.invoke(info);
    }

    void cTournamentClient::readProfilesReply(const rapidjson::Value& reply)
    {
        Profiles profiles;
        if (reply.IsArray())
        {
            for (const rapidjson::Value& element : reply.GetArray())
            {
                // An element of another kind is skipped, but an object is kept even if members are
                // missing.
                if (!element.IsObject())
                    continue;
                sPlayerProfile profile;
                // The results of these reads are not checked, so a profile can arrive with an
                // empty user id or with numbers left at their initial values.
                json::readString(element, TagName::user_id, profile.userId);
                json::readIntOrText(element, "exp", profile.exp, 0, INT_MAX);
                json::readIntOrText(element, "max_score", profile.maxScore, 0, INT_MAX);
                json::readIntOrText(element, "tournament_games", profile.tournamentGames, 0, INT_MAX);
                json::readIntOrText(element, "first_places", profile.firstPlaces, 0, INT_MAX);
                json::readIntOrText(element, "second_places", profile.secondPlaces, 0, INT_MAX);
                json::readIntOrText(element, "third_places", profile.thirdPlaces, 0, INT_MAX);
                profiles.push_back(std::move(profile));
            }
        }
        // The profiles keep the order of the reply, and a user named twice appears twice, unlike
        // in the score maps. A reply that is not an array gives an empty list.
        m_profilesListeners.invoke(profiles);
    }

    void cTournamentClient::readLevelScoresReply(const rapidjson::Value& reply)
    {
        // Here a reply of the wrong shape tells nobody, whereas readScoresReply() would pass on an
        // empty map.
        if (!reply.IsArray())
            return;
        std::string level;
        Scores scores;
        for (const rapidjson::Value& element : reply.GetArray())
        {
            std::string elementLevel;
            std::string userId;
            int score = 0;
            // All three members are required. The checks stop at the first one that fails, and
            // nothing of that element is stored.
            if (!json::readIntOrText(element, TagName::score, score, 0, INT_MAX) ||
                !json::readString(element, TagName::user_id, userId) || !json::readString(element, "level", elementLevel))
            {
                // Where the assert lets the program go on, only this element is lost and the rest
                // of the array is still read.
                ZBK_ASSERT_MESSAGE("not all info in get_level_scores response");
                continue;
            }
            // The first complete element with a non-empty level names the level for the whole
            // call; later ones are not compared with it.
            if (level.empty())
                level = elementLevel;
            scores[userId] = score;
        }
        // An empty array, or one without a complete element, reaches the listeners as an empty
        // level and an empty map.
        m_levelScoresListeners.invoke(level, scores);
    }
}
