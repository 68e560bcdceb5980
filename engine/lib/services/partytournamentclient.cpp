// The party-tournament client's requests and the reading of their replies.
#include "services/partytournamentclient.h"

#include "clock.h"
#include "convert.h"
#include "debug.h"
#include "services/jsonmembers.h"

#include <algorithm>

namespace zbk
{
    namespace
    {
        // Indexed by request type, so the order must match the kRequest constants of the header:
        // kRequestInfo is 1 and picks "/get_tournament_info".
        const char* const kPaths[] = {"/get_tournament_settings", "/get_tournament_info", "/get_full_tournament_info",
                                      "/update_score", "/take_reward"};
        // Must equal the number of paths. It goes both to the base class and to the reply handling
        // in responseRecieved.
        constexpr int kRequestCount = 5;
        // Network numbers a participant's "social_accounts" may name.
        constexpr int kFirstNetwork = 1;
        constexpr int kLastNetwork = 5;
        // A tournament's mission: an index into the tournament world's missions.
        constexpr int kMostMissionId = 999;

        // The elements of the member when it is an array, else none.
        const rapidjson::Value* findArray(const rapidjson::Value& reply, const char* name)
        {
            // An empty array is still returned, so a caller that wants the first element has to
            // test for that itself.
            const rapidjson::Value* member = json::findMember(reply, name);
            return member && member->IsArray() ? member : nullptr;
        }
    }

    std::string cPartyTournamentClient::sParticipant::findStringByKey(int key) const
    {
        const auto found = socialAccounts.find(key);
        // An account stored as an empty string cannot be told from a missing one by this result.
        return found == socialAccounts.end() ? std::string() : found->second;
    }

    cPartyTournamentClient::cPartyTournamentClient()
        : cTypedRequestClient("tournamentService", kPaths, kRequestCount, "cPartyTournamentClient",
                              &cPartyTournamentClient::responseRecieved)
    {
    }

    cPartyTournamentClient::~cPartyTournamentClient() = default;

    void cPartyTournamentClient::requestTournamentInfo()
    {
        send(kRequestInfo, false, transports::RequestParams());
    }

    void cPartyTournamentClient::requestFullTournamentInfo(const std::string& tournamentId, const int& partyId)
    {
        // The two ids together name the tournament; readInfo hands both out in sTournament, for
        // the current tournament as well as for rewards.
        transports::RequestParams params;
        transports::addTextParam(params, "tournament_id", tournamentId);
        transports::addTextParam(params, "party_id", intToString(partyId));
        send(kRequestFullInfo, false, std::move(params));
    }

    void cPartyTournamentClient::updateScore(const std::string& tournamentId, const int& partyId, const int& score)
    {
        transports::RequestParams params;
        transports::addTextParam(params, "tournament_id", tournamentId);
        transports::addTextParam(params, "party_id", intToString(partyId));
        transports::addTextParam(params, "score", intToString(score));
        // The second argument is true here and in takeReward, and false in the two requests that
        // only ask for information.
        send(kRequestUpdateScore, true, std::move(params));
    }

    void cPartyTournamentClient::takeReward(const std::string& tournamentId, const int& partyId)
    {
        transports::RequestParams params;
        transports::addTextParam(params, "tournament_id", tournamentId);
        transports::addTextParam(params, "party_id", intToString(partyId));
        send(kRequestTakeReward, true, std::move(params));
    }

    void cPartyTournamentClient::responseRecieved(transports::sHttpRequest* request, std::vector<uint8_t>* body, void* context)
    {
        // The template joins the parts: an error goes to onError, while an error-free reply
        // reaches parseResponse with its request type.
        receiveTypedReply<cPartyTournamentClient, &cPartyTournamentClient::onError, kRequestCount>(request, body, context);
    }

    void cPartyTournamentClient::onError(int type, int code, const std::string& message)
    {
        Engine::debugLog("TournamentClient error %d (%s), type: %d", code, message.c_str(), type);
        reportError(type, code, message);
    }

    void cPartyTournamentClient::parseResponse(int type, const rapidjson::Value& reply)
    {
        // Each case tells its own listener list, and a type without a case tells none.
        switch (type)
        {
        case kRequestInfo:
            readInfo(reply);
            break;
        case kRequestFullInfo:
            readFullInfo(reply);
            break;
        case kRequestUpdateScore:
        {
            const rapidjson::Value* updated = json::findMember(reply, "is_updated");
            // Only a JSON true counts: the number 1 or the string "true" is read as not updated.
            const bool isUpdated = updated && updated->IsBool() && updated->GetBool();
            int score = 0;
            json::readInt(reply, "score", score, 0, INT_MAX);
            // Told for every reply of this type; one with neither member is heard as (false, 0).
            m_scoreListeners.invoke(isUpdated, score);
            break;
        }
        case kRequestTakeReward:
            // Nothing is read from the reply: its arrival without an error is the confirmation.
            // The listeners are not told which tournament it was for, so the claimant has to
            // remember that.
            m_rewardListeners.invoke();
            break;
        default:
            break;
        }
    }

    void cPartyTournamentClient::readInfo(const rapidjson::Value& reply)
    {
        int skipCounter = 0;
        // Only tested for being below 1.
        json::readInt(reply, "skip_counter", skipCounter, 0, INT_MAX);
        // Stays at its defaults when the list is missing, empty or does not start with an object.
        // Listeners then see an empty tournament id and both times 0.
        sTournament current;
        if (const rapidjson::Value* list = findArray(reply, "current_tournament_info");
            list && !list->Empty() && (*list)[0].IsObject())
        {
            // Only the first element is used; further ones are ignored.
            const rapidjson::Value& first = (*list)[0];
            json::readInt(first, "rank", current.rank, 0, INT_MAX);
            json::readString(first, "type", current.type);
            json::readString(first, "current_tournament_id", current.tournamentId);
            // A party id is only sent back and compared: any int is one.
            json::readInt(first, "party_id", current.partyId, INT_MIN, INT_MAX);
            json::readInt(first, "ttl", current.ttl, 0, json::kMostSeconds);
            json::readInt(first, "mission_id", current.missionId, 0, kMostMissionId);
            // The reply gives only the seconds left, so the times are set by the local clock as
            // the reply is read, and startTime is that moment rather than the real start of the
            // tournament. With a clock at 1000000 and a ttl of 3600, endTime is 1003600.
            current.startTime = Engine::getClock().wallSeconds();
            current.endTime = current.startTime + current.ttl;
        }
        // Only the presence of the member counts, not its value: "is_processed": false also gives
        // 1.
        const int processed = json::findMember(reply, "is_processed") ? 1 : 0;
        std::vector<sTournament> rewards;
        if (const rapidjson::Value* list = findArray(reply, "reward_info"))
        {
            for (const rapidjson::Value& element : list->GetArray())
            {
                if (!element.IsObject())
                    continue;
                sTournament reward;
                json::readInt(element, "rank", reward.rank, 0, INT_MAX);
                json::readString(element, "type", reward.type);
                // The id is called "tournament_id" here but "current_tournament_id" in the current
                // tournament above.
                json::readString(element, "tournament_id", reward.tournamentId);
                json::readInt(element, "party_id", reward.partyId, INT_MIN, INT_MAX);
                // An object lacking some members is still added, with defaults in their place;
                // only elements that are not objects are left out.
                rewards.push_back(reward);
            }
        }
        // Told once for every reply, even if it held neither list, so a listener must expect an
        // empty tournament and no rewards.
        m_infoListeners.invoke(current, rewards, skipCounter, processed);
    }

    void cPartyTournamentClient::readFullInfo(const rapidjson::Value& reply)
    {
        const rapidjson::Value* list = json::findMember(reply, "tournament_info");
        // Without the member the listeners hear nothing at all. A member that is present but not
        // an array, or is an empty one, gives them standings with a count of 0.
        if (!list)
            return;
        sFullTournamentInfo info;
        if (list->IsArray())
        {
            for (const rapidjson::Value& element : list->GetArray())
            {
                if (!element.IsObject())
                    continue;
                // Made anew for each element, so a missing member gets its default and not the
                // previous player's value.
                sParticipant participant;
                json::readInt(element, "score", participant.score, 0, INT_MAX);
                // A user id is only compared: any int is one.
                json::readInt(element, "user_id", participant.userId, INT_MIN, INT_MAX);
                json::readInt(element, "rank", participant.rank, 0, INT_MAX);
                if (const rapidjson::Value* accounts = json::findMember(element, "social_accounts"))
                {
                    // Looks up the keys "1" to "5" one by one, so others are ignored: {"1": "a",
                    // "7": "b"} leaves only network 1 in the map.
                    for (int network = kFirstNetwork; network <= kLastNetwork; ++network)
                    {
                        std::string account;
                        // A network without an account gets no entry, and findStringByKey answers
                        // it with an empty string.
                        if (json::readString(*accounts, intToString(network).c_str(), account))
                            participant.socialAccounts[network] = account;
                    }
                }
                // Raised together with the push below, so count equals the number of participants:
                // an array of object, 3, object gives 2.
                ++info.count;
                info.participants.push_back(std::move(participant));
            }
        }
        m_fullInfoListeners.invoke(info);
    }
}
