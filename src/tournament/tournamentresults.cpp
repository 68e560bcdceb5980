// The tournament event manager's ranks, rewards and the results of finished tournaments.
#include "tournament/tournamenteventmanager.h"

#include "tournament/tournamentnotificationqueue.h"

#include "common/notices.h"
#include "debug.h"
#include "engine/reportsystem.h"
#include "events/tournamenteventinfo.h"

#include <string>

namespace
{
    // Achievement notices of a daily and a weekend win.
    constexpr int kDailyWinNotice = 38;
    // Sent for a first place only, when the finished tournament's type number is 1; a first place
    // in the other type sends the daily one.
    constexpr int kWeekendWinNotice = 39;

    void reportPlace(const std::string& place)
    {
        if (Engine::iReportSystem* reports = Engine::getReportSystem())
            reports->logEventWithParams("tournament_place", "place", place.c_str(), nullptr);
    }

    // Without a queue the notice is dropped and only the log tells of it.
    void queueNotice(const sTournamentEventData& data, int kind)
    {
        if (cTournamentNotificationQueue* queue = cTournamentNotificationQueue::getInstance())
            queue->push(data, kind);
        else
            Engine::debugLog("(WW) cTournamentEventManager: no notification queue for a notice of kind %d", kind);
    }
}

// Ranks count from 1 while the table starts at 0, so rank 1 reads entry 0. Rank 0 or one past the
// table gives an empty name.
std::wstring cTournamentEventManager::getRankName(int rank) const
{
    if (rank < 1 || rank > static_cast<int>(m_rankNames.size()))
        return {};
    return m_rankNames[static_cast<size_t>(rank - 1)];
}

// The table is nested by type, rank and place; type and place count from 0 but rank from 1, so
// getReward(1, 3, 0) reads m_rewards[1][2][0]. Each level is checked before it is indexed, since
// the rows may differ in length, and a miss gives a default reward.
sTournamentReward cTournamentEventManager::getReward(int type, int rank, int place) const
{
    if (type < 0 || type >= static_cast<int>(m_rewards.size()))
        return {};
    const auto& ranks = m_rewards[static_cast<size_t>(type)];
    if (rank < 1 || rank > static_cast<int>(ranks.size()))
        return {};
    const auto& places = ranks[static_cast<size_t>(rank - 1)];
    if (place < 0 || place >= static_cast<int>(places.size()))
        return {};
    return places[static_cast<size_t>(place)];
}

// The number is the first index of the rewards table, and text other than "weekend" counts as 0.
int cTournamentEventManager::getTournamentTypeNumber(const std::string& type)
{
    return type == "weekend" ? 1 : 0;
}

// Describes the running tournament: m_place counts from 0 and the event's place from 1, so the
// reward lookup takes m_place unchanged.
void cTournamentEventManager::buildPlayerEventData(sTournamentEventData& out,
                                                   const std::vector<sTournamentUser>& participants) const
{
    out.uid = m_player.id;
    out.urank = m_player.rank;
    out.uscore = m_player.score;
    out.user = m_player.user;
    out.place = m_place + 1;
    out.score = m_player.score;
    out.award = 0;
    out.reward = m_player.score > 0 ? getReward(m_tournamentType, m_player.rank, m_place) : sTournamentReward{};
    // The score in the standings replaces the player's own in out.score; uscore and the reward
    // decided above stay with m_player.score. A player who is not listed keeps the own score in
    // both.
    for (const sTournamentUser& entry : participants)
    {
        if (entry.uid == m_player.id)
        {
            out.score = entry.score;
            break;
        }
    }
}

// Turns a finished tournament into an event for the notification queue. urank is the rank it was
// played at and award the rank in the current one. The place comes from sorting the participants
// again; kind 0 is queued without a place and kind 1 with one.
void cTournamentEventManager::processTournamentResult(const zbk::cPartyTournamentClient::sTournament& current,
                                                      const zbk::cPartyTournamentClient::sTournament& finished,
                                                      const zbk::cPartyTournamentClient::sFullTournamentInfo& fullInfo)
{
    sTournamentEventData event;
    event.uid = m_player.id;
    event.uscore = m_player.score;
    event.user = m_player.user;
    event.urank = finished.rank;
    event.award = current.rank;
    event.tournament_type = getTournamentTypeNumber(finished.type);
    event.tournament_id = finished.tournamentId;

    // Keyed by user id, so a participant listed twice counts once, with the first entry's rank and
    // score.
    std::map<int, sTournamentParticipant> users;
    for (const auto& entry : fullInfo.participants)
        users.emplace(entry.userId, sTournamentParticipant{entry.userId, entry.rank, entry.score, sUserData(sUserData::kUnknownUser)});
    const std::vector<sTournamentParticipant> sorted = getSortedUsers(users);
    const int index = findPlayerIndex(sorted);
    if (sorted.empty() || index >= static_cast<int>(sorted.size()))
    {
        // No standings, or standings without the player: a result without a place or reward.
        if (!sorted.empty())
            Engine::debugLog("(WW) cTournamentEventManager: the finished tournament %s does not list player %d",
                             finished.tournamentId.c_str(), m_player.id);
        reportPlace("16");
        event.place = 0;
        queueNotice(event, 0);
        return;
    }

    const sTournamentParticipant& entry = sorted[static_cast<size_t>(index)];
    event.place = index + 1;
    event.score = entry.score;
    // The reward follows the rank the tournament was played at, not the new one, and a score below
    // 1 earns none. The index counts from 0 as getReward expects: the second of the standings has
    // place 2 and reads place index 1.
    event.reward = event.score >= 1 ? getReward(event.tournament_type, finished.rank, index) : sTournamentReward{};
    reportPlace(std::to_string(index));
    queueNotice(event, 1);
    if (event.place == 1)
        if (iNotices* notices = getNotices())
            notices->notifyKind(event.tournament_type == 1 ? kWeekendWinNotice : kDailyWinNotice);
}
