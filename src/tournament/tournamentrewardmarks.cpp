// The finished tournaments' marks in the profile.
#include "tournament/tournamentrewardmarks.h"

#include "common/gamestate.h"
#include "common/profilemarks.h"
#include "events/tournamenteventinfo.h"

namespace
{
    constexpr const char* kShownKey = "tournament_results_shown";
    constexpr const char* kPaidKey = "tournament_rewards_paid";
    // A take that never succeeds (the server forgot the reward) leaves its mark; the oldest go.
    constexpr size_t kShownKept = 32;
    constexpr size_t kPaidKept = 64;

    void save()
    {
        if (cGameState* state = getGameState())
            state->save();
    }
}

bool isTournamentResultShown(const std::string& tournamentId)
{
    return hasProfileMark(kShownKey, tournamentId);
}

void markTournamentResultShown(const std::string& tournamentId)
{
    addProfileMark(kShownKey, tournamentId, kShownKept);
    save();
}

void forgetTournamentResultShown(const std::string& tournamentId)
{
    if (!isTournamentResultShown(tournamentId))
        return;
    removeProfileMark(kShownKey, tournamentId);
    save();
}

std::string tournamentRewardMark(const sTournamentEventData& data, int32_t eventId)
{
    return data.tournament_id.empty() ? "record " + std::to_string(eventId) : "tournament " + data.tournament_id;
}

bool isTournamentRewardPaid(const std::string& mark)
{
    return hasProfileMark(kPaidKey, mark);
}

void markTournamentRewardPaid(const std::string& mark)
{
    addProfileMark(kPaidKey, mark, kPaidKept);
}
