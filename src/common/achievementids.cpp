// The achievement id table.
#include "common/achievementids.h"

namespace
{
    // Keeps the map from achievement ids to names. registerAchievements fills it from a fixed
    // list, and the lookups only read it, so they find nothing before that call or after
    // clearAchievements.
    std::map<int, std::string> s_achievements;

    // A name's position is its id, from 0 for the first to 41 for the last. A name put in or taken
    // out earlier in the list would shift the ids of those after it.
    const char* const kNames[] = {
        "HonorableDefender", "HeroOfEpisode1", "HeroOfEpisode2", "HeroOfEpisode3", "GreatHeroOfEpisode1",
        "GreatHeroOfEpisode2", "GreatHeroOfEpisode3", "VictoryRush", "BurnBabyBurn", "LineEmUp",
        "DoubleStrike", "InfantryRush", "UnbeatableTeam", "MoneyCant", "HoldTheLine",
        "StaunchDefender", "ThatsUs", "AmongFriends", "TweetyBird", "FrontLineBulletin",
        "SparrowMail", "Messenger", "BrothersInsArms", "Support", "FirstBattle",
        "FirstFix", "Explorer", "BattleEngineer", "UnlockHeroSlot", "Vote",
        "ArmySupply", "TotalSupremacy", "MercenariesComander", "LoseUnits", "InstallQM1",
        "InstallQM2", "InstallQM3", "GetFirstRank", "WinDailyTournament", "WinWeekendTournament",
        "KillBaseWaves", "NoStopTournament",
    };
    // The prize boxes of the holiday world collected (kind 42 stands for a name the table does
    // not know).
    const int kRescueKind = 43;
    const char* const kRescueName = "RescueTheDeer";
}

void registerAchievements()
{
    s_achievements.clear();
    int id = 0;
    for (const char* name : kNames)
        s_achievements[id++] = name;
    s_achievements[kRescueKind] = kRescueName;
}

void clearAchievements()
{
    s_achievements.clear();
}

const std::map<int, std::string>& getAchievementNames()
{
    return s_achievements;
}

const std::string& getNotificationName(int kind)
{
    // Static, because the function returns a reference and needs a string that outlives the call.
    static const std::string kNone;
    const std::map<int, std::string>& names = getAchievementNames();
    auto it = names.find(kind);
    return it != names.end() ? it->second : kNone;
}
