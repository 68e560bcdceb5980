// The tournament event manager's participants, the player's place among them and the player's
// score, kept pending in the profile until the server confirms it.
#include "tournament/tournamenteventmanager.h"

#include "boundedconvert.h"

#include "common/gamestate.h"
#include "debug.h"
#include "events/tournamenteventinfo.h"
#include "services/servicemanager.h"
#include "social/facebookcomponent.h"
#include "textencoding.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace
{
    // onPartyTournamentError acts on this code alone; errors with another code leave the pending
    // score and the waiting requests untouched.
    constexpr int kScoreUpdateRequest = 3;
    constexpr int kSocialNetworkKind = 1;
    // Holds the score the server has not confirmed yet; 0 means that nothing is pending.
    constexpr const char* kPendingScoreKey = "tournament_score_for_send";
    constexpr size_t kScoreRequestsKept = 64;

    zbk::cPartyTournamentClient* partyClient()
    {
        zbk::cServiceManager* services = zbk::getServiceManager();
        return services ? dynamic_cast<zbk::cPartyTournamentClient*>(services->getClient("party_tournament")) : nullptr;
    }

    // The search goes on behind the inserted value, so a value that contains the pattern is not
    // replaced again and cannot keep the loop running.
    void replaceAll(std::wstring& text, const std::wstring& pattern, const std::wstring& value)
    {
        for (size_t at = text.find(pattern); at != std::wstring::npos; at = text.find(pattern, at + value.size()))
            text.replace(at, pattern.size(), value);
    }
}

std::string cTournamentEventManager::makeGuestName(int number) const
{
    std::wstring name = m_guestNameTemplate;
    replaceAll(name, L"%d", std::to_wstring(number));
    return Engine::wideToUtf8(name);
}

int cTournamentEventManager::getPendingScore() const
{
    cGameState* state = getGameState();
    return state ? state->getInt(kPendingScoreKey, 0) : 0;
}

// Rebuilds the participants from the server's list. A record comes from the player's own data,
// else from the known friends, else it holds just the social id. Friends therefore have to be set
// before this call, or they appear under guest names.
void cTournamentEventManager::setTournamentUsers(const std::deque<zbk::cPartyTournamentClient::sParticipant>& entries)
{
    m_users.clear();
    for (const auto& entry : entries)
    {
        sUserData record(sUserData::kUnknownUser);
        record.id = entry.findStringByKey(kSocialNetworkKind);
        const bool isPlayer = entry.userId == m_player.id;
        if (isPlayer)
        {
            // The server's score replaces the local one, while the social record is kept from the
            // player's own data.
            m_player.score = entry.score;
            record = m_player.user;
        }
        else if (auto known = m_friendsData.find(record.id); known != m_friendsData.end())
            record = known->second;
        // Bots have negative ids, and the subtraction turns them into numbers above 9000: id -7
        // becomes guest 9007. This name replaces whatever name the record had.
        if (entry.userId < 0)
            record.name = makeGuestName(9000 - entry.userId);
        else if (record.name.empty())
        {
            record.name = makeGuestName(entry.userId);
            // The made-up name is also stored with the player, so that m_player and the
            // participant entry agree.
            if (isPlayer)
                m_player.user.name = record.name;
        }
        // emplace keeps an existing entry, so if the server lists a user id twice, the first one
        // stays.
        m_users.emplace(entry.userId, sTournamentParticipant{entry.userId, entry.rank, entry.score, record});
    }
}

// Overwrites the player's whole entry with m_player, score and rank included, so m_player must be
// up to date before the call. A player who is not in the map is not added.
void cTournamentEventManager::syncPlayerEntry()
{
    if (m_player.user.name.empty())
        m_player.user.name = makeGuestName(m_player.id);
    if (auto entry = m_users.find(m_player.id); entry != m_users.end())
        entry->second = m_player;
}

std::vector<sTournamentParticipant> cTournamentEventManager::getSortedUsers(const std::map<int, sTournamentParticipant>& users)
{
    std::vector<sTournamentParticipant> sorted;
    sorted.reserve(users.size());
    for (const auto& [id, participant] : users)
        sorted.push_back(participant);
    // The map yields ascending ids and the stable sort keeps that order among equal scores. Ids 4,
    // 7 and 9 with scores 50, 80 and 50 come out as 7, 4, 9.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const sTournamentParticipant& a, const sTournamentParticipant& b) { return a.score > b.score; });
    return sorted;
}

std::vector<sTournamentParticipant> cTournamentEventManager::getSortedUsers() const
{
    return getSortedUsers(m_users);
}

// Gives an index counted from 0, or the list's size when the player is absent. Check the result
// before using it as an index.
int cTournamentEventManager::findPlayerIndex(const std::vector<sTournamentParticipant>& list) const
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].id == m_player.id)
            return static_cast<int>(i);
    return static_cast<int>(list.size());
}

// The place counts from 0 here, unlike the places that getRanking fills in.
void cTournamentEventManager::getPlayerPlace(std::vector<sTournamentParticipant>& standings, int& place, int& playerId) const
{
    standings = getSortedUsers();
    place = findPlayerIndex(standings);
    playerId = m_player.id;
}

// With fewer than two participants there is no standing to compare, so both places keep their
// values.
void cTournamentEventManager::updatePlaces()
{
    if (m_users.size() < 2)
        return;
    const std::vector<sTournamentParticipant> standings = getSortedUsers();
    const int count = static_cast<int>(standings.size());
    m_previousPlace = m_place;
    m_place = findPlayerIndex(standings);
    if (m_previousPlace != -1 && m_previousPlace != m_place)
    {
        // The old place may come from a longer list, and an absent player's index equals the
        // count, so both are held to the last valid index. With 5 participants, an old index of 7
        // becomes 4 and a new index of 2 stays.
        m_previousPlace = std::min(m_previousPlace, count - 1);
        m_place = std::min(m_place, count - 1);
    }
}

// Appends to the vector without clearing it, so callers pass an empty one. Equal scores still get
// different places, because the place is simply the position plus 1.
void cTournamentEventManager::getRanking(std::vector<sTournamentUser>& out, int& playerId) const
{
    playerId = m_player.id;
    const std::vector<sTournamentParticipant> standings = getSortedUsers();
    for (size_t i = 0; i < standings.size(); ++i)
    {
        sTournamentUser user;
        user.uid = standings[i].id;
        user.urank = standings[i].rank;
        user.uscore = standings[i].score;
        user.user = standings[i].user;
        user.place = static_cast<int>(i) + 1;
        user.score = standings[i].score;
        user.award = 0;
        out.push_back(user);
    }
}

std::string cTournamentEventManager::getUserAvatarUrl(int userId) const
{
    const auto entry = m_users.find(userId);
    return entry == m_users.end() ? std::string() : entry->second.user.avatar;
}

int cTournamentEventManager::getUserMissionIndex(const std::string& userId)
{
    const cTournamentEventManager* manager = getInstance();
    if (!manager)
        return 0;
    // An id, only taken modulo the missions: any number that is not negative.
    int64_t id = 0;
    stringToInt64Within(id, userId, 0, std::numeric_limits<int64_t>::max());
    // At least 1, so that the modulo below never divides by zero. With 10 missions, id 1234567
    // gives index 7.
    const long long count = std::max(manager->m_missionsCount, 1);
    return static_cast<int>(id % count);
}

// Records the score locally, saves it as pending, then sends it. A score below the best leaves the
// standings alone: with a best of 500, a 300 keeps 500 in both m_player and the entry.
void cTournamentEventManager::sendScore(int score)
{
    // Adds the player from m_player only if the entry is missing; an existing entry keeps its
    // score, which is the best so far.
    sTournamentParticipant& entry = m_users.try_emplace(m_player.id, m_player).first->second;
    const int best = entry.score;
    if (best < score)
    {
        m_player.score = score;
        entry.score = score;
    }
    else
        m_player.score = best;
    syncPlayerEntry();

    cGameState* state = getGameState();
    int pending = score;
    if (state)
    {
        // A higher score that is still unconfirmed wins over the new one. It is saved before the
        // request goes out, so it stays pending if no answer comes.
        pending = std::max(state->getInt(kPendingScoreKey, score), score);
        state->setInt(kPendingScoreKey, pending);
        state->save();
    }
    // A new send earns its one repeat again.
    m_scoreResent = false;
    if (zbk::cPartyTournamentClient* party = partyClient())
        requestScoreUpdate(*party, m_tournamentId, m_partyId, pending);
    cFacebookComponent::setUserScore(m_player.user.id, pending, 0, 0);
}

void cTournamentEventManager::requestScoreUpdate(zbk::cPartyTournamentClient& party, const std::string& tournamentId,
                                                 int partyId, int score)
{
    // Stamped with the current profile and queued before sending, since a refusal arrives inside
    // updateScore and takes the last item of the queue.
    m_scoreRequests.waiting.push_back(m_profileGeneration);
    // Requests whose answers never came (a transport that dropped them) are forgotten in time.
    if (m_scoreRequests.waiting.size() > kScoreRequestsKept)
        m_scoreRequests.waiting.pop_front();
    // A request the client refuses to send is answered at once, inside this call.
    const bool wasSending = m_scoreRequests.sending;
    m_scoreRequests.sending = true;
    party.updateScore(tournamentId, partyId, score);
    // Restored and not simply cleared: a refusal can make onPartyTournamentError send the repeat
    // from inside the outer call, which is still sending when the inner one ends.
    m_scoreRequests.sending = wasSending;
}

void cTournamentEventManager::takeScoreAnswer()
{
    std::deque<uint32_t>& waiting = m_scoreRequests.waiting;
    // An answer nobody here asked for is taken as the open profile's, as before.
    m_scoreAnswerForOpenProfile = true;
    if (!waiting.empty())
    {
        // An answer given while a request is being sent is that request's refusal; any other
        // answers the oldest request on its way (the server answers in the order asked).
        const uint32_t asked = m_scoreRequests.sending ? waiting.back() : waiting.front();
        if (m_scoreRequests.sending)
            waiting.pop_back();
        else
            waiting.pop_front();
        // With waiting stamps 1 and 2 and an open profile of generation 2, the first server answer
        // is ignored and the second is applied.
        m_scoreAnswerForOpenProfile = asked == m_profileGeneration;
    }
    if (!m_scoreAnswerForOpenProfile)
        Engine::debugLog("cTournamentEventManager: a score answer for the profile left is not applied to the open one");
}

// Moves the waiting requests out for the next manager and leaves this one with none, stamped with
// the generation they are counted against.
cTournamentEventManager::sScoreRequests cTournamentEventManager::takeScoreRequests()
{
    sScoreRequests taken = m_scoreRequests;
    taken.generation = m_profileGeneration;
    m_scoreRequests = sScoreRequests();
    return taken;
}

void cTournamentEventManager::adoptScoreRequests(const sScoreRequests& requests)
{
    // Only the waiting stamps are carried over. If the generation handed over is 4, this manager
    // becomes 5, so none of the stamps up to 4 match it.
    m_scoreRequests.waiting = requests.waiting;
    // This manager serves a profile read anew: the requests handed over answer the one left.
    m_profileGeneration = requests.generation + 1;
}

void cTournamentEventManager::onScoreUpdated(const bool& updated, const int& score)
{
    // Taken first, even for an answer that is then ignored, because each answer must use up its
    // request or later ones would be matched wrongly.
    takeScoreAnswer();
    if (!m_scoreAnswerForOpenProfile)
        return;
    const int pending = getPendingScore();
    // An answer for 700 does not confirm a pending 900, so the higher score stays pending until an
    // answer reaches it.
    if (!updated || score < pending)
        return;
    if (cGameState* state = getGameState())
    {
        state->setInt(kPendingScoreKey, 0);
        state->save();
    }
}

void cTournamentEventManager::onPartyTournamentError(const int& code, const int&, const std::string& message)
{
    if (code != kScoreUpdateRequest)
        return;
    takeScoreAnswer();
    if (!m_scoreAnswerForOpenProfile)
        return;
    const int pending = getPendingScore();
    if (pending == 0)
        return;
    // One repeat per score sent: a server that keeps failing hears again from the next flow.
    if (m_scoreResent)
    {
        Engine::debugLog("(WW) cTournamentEventManager: the score update failed again (%s); it stays pending", message.c_str());
        return;
    }
    // Set before the request, because a refusal comes back into this method during the call and
    // must find the repeat already used.
    m_scoreResent = true;
    if (zbk::cPartyTournamentClient* party = partyClient())
        requestScoreUpdate(*party, m_tournamentId, m_partyId, pending);
}
