// The one set of commander tables that cCommander's rules read; filled by cCommander::loadConfig.
#pragma once

#include "common/commander.h"

#include <vector>

struct sCommanderTables
{
    std::vector<sCommanderSkill> m_skills;
    // Entry i is the experience at which level i is reached; the last one caps the experience.
    std::vector<float> m_levels;
    float m_experienceConst = 1.0f;
    float m_tournamentConst = 0.0f;
    float m_goldFactor = 0.0f;
    float m_silverFactor = 0.0f;
    float m_bronzeFactor = 0.0f;
    float m_noMedalFactor = 0.0f;
    std::vector<unsigned int> m_saleCosts;
    std::vector<sBotCost> m_botCosts;
};

// The tables, read by the commander's rules.
sCommanderTables& getCommanderTables();
