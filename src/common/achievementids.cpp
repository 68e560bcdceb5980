// The achievement id table.
#include "common/achievementids.h"

namespace
{
    std::map<int, std::string> s_achievements;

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
}

void registerAchievements()
{
    s_achievements.clear();
    int id = 0;
    for (const char* name : kNames)
        s_achievements[id++] = name;
}

const std::map<int, std::string>& getAchievementNames()
{
    return s_achievements;
}
