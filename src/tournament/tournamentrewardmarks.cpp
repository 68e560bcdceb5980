// The finished tournaments' marks: the online login's, in the settings beside its user id, and the
// payments' in the profile.
#include "tournament/tournamentrewardmarks.h"

#include "common/gamestate.h"
#include "common/profilemarks.h"
#include "config/settings.h"
#include "debug.h"
#include "events/tournamenteventinfo.h"

namespace
{
    // The section the login client keeps its user id in.
    constexpr const char* kLoginSection = "zbk";
    constexpr const char* kShownKey = "tournament_results_shown";
    constexpr const char* kPaidKey = "tournament_rewards_paid";
    // A take that never succeeds (the server forgot the reward) leaves its mark; the oldest go.
    constexpr size_t kShownKept = 32;
    constexpr size_t kPaidKept = 64;

    void saveProfile()
    {
        if (cGameState* state = getGameState())
            state->save();
    }

    // The login's marks name the player too: a login that registered anew is another player.
    std::string loginMarkId(int userId, const std::string& id)
    {
        return "user " + std::to_string(userId) + " " + id;
    }

    std::string readLoginMarks(const char* key)
    {
        std::string value;
        if (Engine::iSettings* settings = Engine::iSettings::getInstance())
            settings->getString(kLoginSection, key, value);
        return value;
    }

    // The settings are written at once: the mark must outlast a crash as the profile's would.
    void writeLoginMarks(const char* key, const std::string& value)
    {
        Engine::iSettings* settings = Engine::iSettings::getInstance();
        if (!settings)
            return;
        settings->setString(kLoginSection, key, value);
        if (auto* stored = dynamic_cast<Engine::cSettings*>(settings); stored && !stored->save())
            Engine::debugLog("(WW) The online player's tournament marks were not written; they hold for this run");
    }
}

bool isTournamentResultShown(int userId, const std::string& tournamentId)
{
    // A profile of an older version kept the mark itself.
    return hasMark(readLoginMarks(kShownKey), loginMarkId(userId, tournamentId)) || hasProfileMark(kShownKey, tournamentId);
}

void markTournamentResultShown(int userId, const std::string& tournamentId)
{
    writeLoginMarks(kShownKey, withMark(readLoginMarks(kShownKey), loginMarkId(userId, tournamentId), kShownKept));
}

void forgetTournamentResultShown(int userId, const std::string& tournamentId)
{
    const std::string value = readLoginMarks(kShownKey);
    const std::string id = loginMarkId(userId, tournamentId);
    if (hasMark(value, id))
        writeLoginMarks(kShownKey, withoutMark(value, id));
    if (hasProfileMark(kShownKey, tournamentId))
    {
        removeProfileMark(kShownKey, tournamentId);
        saveProfile();
    }
}

std::string tournamentRewardMark(const sTournamentEventData& data, const std::string& recordKey)
{
    return data.tournament_id.empty() ? recordKey : "tournament " + data.tournament_id;
}

bool isTournamentRewardPaid(const std::string& mark, int userId)
{
    return hasProfileMark(kPaidKey, mark) || hasMark(readLoginMarks(kPaidKey), loginMarkId(userId, mark));
}

void markTournamentRewardPaid(const std::string& mark)
{
    addProfileMark(kPaidKey, mark, kPaidKept);
}

void markTournamentRewardPaidForLogin(const std::string& mark, int userId)
{
    writeLoginMarks(kPaidKey, withMark(readLoginMarks(kPaidKey), loginMarkId(userId, mark), kPaidKept));
}
