// Analytics events: the texts of each event, built from the game state at the moment it
// happens, handed to the engine's report system (which drops them on this platform).
#include "common/analytics.h"

#include "common/gamestate.h"
#include "common/price.h"
#include "common/worldtable.h"

#include "clock.h"
#include "engine/reportsystem.h"
#include "platform/platform.h"

#include <string>

namespace
{
    // Chooses the text getWhereIs builds. It holds until the next setAnalyticsPlace, so events
    // keep reporting the last place set.
    int s_place = kPlaceNone;

    struct sPlace
    {
        int world = 0;
        int mission = 0;
        int wave = 0;
    };

    // Copies the position out of the game state at the moment of the call, so each id reflects
    // where the player is when the event fires. Without a state the zeros stay, and the wave id
    // reads "0_0_0".
    sPlace currentPlace()
    {
        sPlace place;
        if (const cGameState* state = getGameState())
        {
            // The world goes through getWorldNumber, while mission and wave are used as the state
            // gives them.
            place.world = getWorldNumber(state->getCurrentWorld());
            place.mission = state->getCurrentMission();
            place.wave = state->getCurrentWave();
        }
        return place;
    }

    // Gives 0 without a game state, so "Shop_0" can also mean that no state exists.
    int finishedMissions()
    {
        const cGameState* state = getGameState();
        return state ? state->getInt("finish_missions_count", 0) : 0;
    }

    // Common body of the currency events, which differ only in the event name. The amount is sent
    // as passed, so a spend carries no sign of its own.
    void reportMoney(const char* event, int amount, const std::string& target)
    {
        Engine::iReportSystem* reports = Engine::getReportSystem();
        if (!reports)
            return;
        // The texts live in named strings because the report call takes raw pointers, which must
        // stay valid until it returns.
        const std::string summ = std::to_string(amount);
        const std::string where = getWhereIs();
        // Parameters go as name and value pairs, with nullptr closing the list.
        reports->logEventWithParams(event, "summ", summ.c_str(), "target", target.c_str(), "whereis", where.c_str(), nullptr);
    }
}

// The number comes first in the call but last in the text: 3 and "tower" give "tower_3".
std::string makeIndexedName(int number, const std::string& name)
{
    return name + "_" + std::to_string(number);
}

// The second argument leads the text: "fire" with prefix "tower" gives "tower_fire".
std::string makePrefixedName(const std::string& name, const std::string& prefix)
{
    return prefix + "_" + name;
}

std::string makeSkillLevelName(int skill, int level)
{
    return "skill_" + std::to_string(skill) + "_level_" + std::to_string(level);
}

std::string makeWorldMissionId()
{
    const sPlace place = currentPlace();
    return std::to_string(place.world) + "_" + std::to_string(place.mission);
}

std::string makeWorldMissionWaveId()
{
    const sPlace place = currentPlace();
    return std::to_string(place.world) + "_" + std::to_string(place.mission) + "_" + std::to_string(place.wave);
}

// The shop text counts finished missions, while the other two use the current position. With 12
// finished missions the shop gives "Shop_12"; at world 2, mission 5, wave 3 the wave kind gives
// "wave_2_5_3".
std::string getWhereIs()
{
    switch (s_place)
    {
    case kPlaceShop:
        return "Shop_" + std::to_string(finishedMissions());
    case kPlaceWave:
        return "wave_" + makeWorldMissionWaveId();
    case kPlaceShopAfterMission:
        return "shop_after_" + makeWorldMissionId();
    default:
        return "Unknown";
    }
}

void setAnalyticsPlace(int kind, int)
{
    // Stored unchecked; a kind outside the enum makes getWhereIs answer "Unknown".
    s_place = kind;
}

// Starts the timed event that trackLevelStart ends, so it has to be called before the level
// starts.
void trackPlayMission(const char* reason)
{
    Engine::iReportSystem* reports = Engine::getReportSystem();
    if (!reports)
        return;
    const std::string id = makeWorldMissionId();
    // The reason needs its own call: a null value inside the list would look like its end.
    if (reason)
        reports->logTimedEventWithParams("play_mission", "world_mission_id", id.c_str(), "reason", reason, nullptr);
    else
        reports->logTimedEventWithParams("play_mission", "world_mission_id", id.c_str(), nullptr);
}

void trackLevelStart()
{
    Engine::iReportSystem* reports = Engine::getReportSystem();
    if (!reports)
        return;
    reports->endTimedEvent("play_mission", 0);
    const sPlace place = currentPlace();
    // The position is part of the event name itself, not a parameter: world 2, mission 5 reports
    // "play_world_2_level_5".
    const std::string name = "play_world_" + std::to_string(place.world) + "_level_" + std::to_string(place.mission);
    reports->logEvent(name.c_str(), 0);
}

void trackReceiveCoins(int amount, const std::string& target)
{
    reportMoney("receive_coins", amount, target);
}

void trackReceiveStars(int amount, const std::string& target)
{
    reportMoney("receive_stars", amount, target);
}

void trackSpendCoins(int amount, const std::string& target)
{
    reportMoney("spend_coins", amount, target);
}

void trackSpendStars(int amount, const std::string& target)
{
    reportMoney("spend_stars", amount, target);
}

void trackSpendGameMoney(int amount, const std::string& target)
{
    reportMoney("spend_game_money", amount, target);
}

void trackSpendPrice(const sPrice& price, const std::string& target)
{
    if (price.isCoins())
        trackSpendCoins(price.getAmount(), target);
    else if (price.isStars())
        trackSpendStars(price.getAmount(), target);
}

void trackReceiveTrainingPoints()
{
    if (Engine::iReportSystem* reports = Engine::getReportSystem())
    {
        const std::string where = getWhereIs();
        reports->logEventWithParams("receive_training_points", "whereis", where.c_str(), nullptr);
    }
}

void trackSpendTrainingPoints(int amount, int ability)
{
    if (Engine::iReportSystem* reports = Engine::getReportSystem())
    {
        const std::string amountText = std::to_string(amount);
        const std::string abilityText = std::to_string(ability);
        reports->logEventWithParams("spend_training_points", "amount", amountText.c_str(), "ability", abilityText.c_str(), nullptr);
    }
}

void trackUseSupply(const char* supplyName)
{
    Engine::iReportSystem* reports = Engine::getReportSystem();
    // The name is checked before the text is built, since appending a null pointer to a
    // std::string is undefined.
    if (!reports || !supplyName)
        return;
    const std::string name = std::string("use_supply_") + supplyName;
    const std::string id = makeWorldMissionWaveId();
    reports->logEventWithParams(name.c_str(), "world_mission_wave_id", id.c_str(), nullptr);
}

void trackVideoAdsPlayed(const std::string& place)
{
    if (Engine::iReportSystem* reports = Engine::getReportSystem())
        reports->logEventWithParams("video_ads_played", "place", place.c_str(), nullptr);
}

void trackNewYear2015Bonus(int count)
{
    Engine::iReportSystem* reports = Engine::getReportSystem();
    // A count of 2014 reports nothing, 2015 does. Requiring a game state keeps the mission count
    // below from being the fallback 0.
    if (count < 2015 || !reports || !getGameState())
        return;
    const std::tm now = Engine::getLocalTime();
    // tm_year counts from 1900 and tm_mon from 0, hence the additions. Numbers are not padded and
    // a space ends the text: 5 January 2015 gives "2015-1-5 ".
    const std::string date = std::to_string(now.tm_year + 1900) + "-" + std::to_string(now.tm_mon + 1) + "-" + std::to_string(now.tm_mday) + " ";
    const std::string device = Engine::platform::getDeviceId();
    const std::string gifts = std::to_string(count);
    const std::string missions = std::to_string(finishedMissions());
    reports->logEventWithParams("NY2015_bonus", "device_id", device.c_str(), "date", date.c_str(), "count_gifts", gifts.c_str(),
                                "count_mission_completed", missions.c_str(), nullptr);
}
