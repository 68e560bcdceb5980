// The game's analytics vocabulary: name builders for targets, the player's place, and one
// function per event, each handing its name and parameter texts to the engine's report system.
#pragma once

#include <string>

struct sPrice;

// Place kinds of setAnalyticsPlace.
enum eAnalyticsPlace
{
    kPlaceNone = 0,
    kPlaceShop = 1,
    kPlaceWave = 2,
    kPlaceShopAfterMission = 3,
};

// name + "_" + number.
std::string makeIndexedName(int number, const std::string& name);
// prefix + "_" + name.
std::string makePrefixedName(const std::string& name, const std::string& prefix);
// "skill_<skill>_level_<level>".
std::string makeSkillLevelName(int skill, int level);
// "<world number>_<mission>" and "<world number>_<mission>_<wave>" of the game state's place
// (all 0 without a game state).
std::string makeWorldMissionId();
std::string makeWorldMissionWaveId();
// The place text of the current place kind: "Shop_<finished missions>", "wave_<w>_<m>_<wave>",
// "shop_after_<w>_<m>", or "Unknown".
std::string getWhereIs();
// Sets the current place kind; the value has no effect.
void setAnalyticsPlace(int kind, int value = 0);

// "play_mission", timed, with the world-mission id and, when not null, the reason.
void trackPlayMission(const char* reason = nullptr);
// Ends the timed "play_mission" and reports "play_world_<w>_level_<m>".
void trackLevelStart();
// The currency events: "summ", "target" and "whereis".
void trackReceiveCoins(int amount, const std::string& target);
void trackReceiveStars(int amount, const std::string& target);
void trackSpendCoins(int amount, const std::string& target);
void trackSpendStars(int amount, const std::string& target);
void trackSpendGameMoney(int amount, const std::string& target);
// "spend_coins" or "spend_stars" by the price's type; another type reports nothing.
void trackSpendPrice(const sPrice& price, const std::string& target);
void trackReceiveTrainingPoints();
void trackSpendTrainingPoints(int amount, int ability);
// "use_supply_<name>" with the world-mission-wave id; a null name (no such supply) reports
// nothing.
void trackUseSupply(const char* supplyName);
void trackVideoAdsPlayed(const std::string& place);
// "NY2015_bonus" for counts of 2015 and more while a game state exists.
void trackNewYear2015Bonus(int count);
