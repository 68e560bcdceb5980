// How a commander grows: the battle counter, the experience paid after a mission, levels by
// experience thresholds, skill unlocks and their report and message-centre event, skill values
// and prices, and the start values of a bought bot.
#include "common/commander.h"

#include "common/commandertables.h"
#include "common/gamestate.h"

#include "convert.h"
#include "engine/reportsystem.h"
#include "textencoding.h"

#include <algorithm>

namespace
{
    // Lets a commander grow and answers what its skills are worth and cost, using the shared
    // commander tables. Waves raise the battle counter, applyBattleExperience turns it into
    // experience, and addExperience derives the level and opens skills; a bought bot's start
    // values take the same path. The two variables here are shared by all commanders: one is the
    // hook for friends events, the other switches on the report of skill unlocks. The skill
    // queries check their index through findSkill and answer with a neutral value when it fails.
    cCommander::FriendsEventPoster s_friendsEventPoster = nullptr;
    bool s_skillTrainingReport = false;

    float medalFactor(const sCommanderTables& tables, int medal)
    {
        switch (medal)
        {
        case 2: return tables.m_bronzeFactor;
        case 3: return tables.m_silverFactor;
        case 4: return tables.m_goldFactor;
        case 5: return tables.m_noMedalFactor;
        default: return 0.0f;
        }
    }

    void report(const char* event, const char* parameter, int value)
    {
        if (Engine::iReportSystem* reports = Engine::getReportSystem())
            reports->logEventWithParams(event, parameter, intToString(value).c_str(), nullptr);
    }

    // The pointer leads into the shared tables, so use it at once and don't keep it across a
    // reload of them. Null covers both a missing index and one beyond the table.
    const sCommanderSkill* findSkill(const unsigned* index)
    {
        const sCommanderTables& tables = getCommanderTables();
        return index && *index < tables.m_skills.size() ? &tables.m_skills[*index] : nullptr;
    }
}

void cCommander::setFriendsEventPoster(FriendsEventPoster poster)
{
    s_friendsEventPoster = poster;
}

void cCommander::setSkillTrainingReport(bool on)
{
    s_skillTrainingReport = on;
}

bool cCommander::isSkillTrainingReport()
{
    return s_skillTrainingReport;
}

void cCommander::addKill()
{
    ++m_kills;
}

void cCommander::applyBattleExperience(int medal)
{
    const sCommanderTables& tables = getCommanderTables();
    const cGameState* state = getGameState();
    const float kills = static_cast<float>(m_kills);
    // With 12 waves, a constant of 2 and a gold factor of 1.5 this gives 36. A tournament battle
    // ignores the medal; elsewhere a grade outside 2 to 5 pays nothing.
    const float amount = state && state->isTournamentBattle() ? kills * tables.m_experienceConst * tables.m_tournamentConst
                                                              : kills * tables.m_experienceConst * medalFactor(tables, medal);
    const bool post = true;
    addExperience(&amount, &post);
    // The counter is cleared even when addExperience changed nothing, so the same waves are not
    // paid twice.
    m_kills = 0;
}

void cCommander::addExperience(const float* amount, const bool* postEvent)
{
    const std::vector<float>& levels = getCommanderTables().m_levels;
    // Without thresholds there is no cap and no level to reach: nothing changes.
    if (levels.empty() || !amount)
        return;
    // Kept before the loop overwrites m_level, because reports and unlocks depend on which levels
    // are newly crossed.
    const unsigned oldLevel = m_level;
    m_experience += *amount;
    if (m_experience > levels.back())
        m_experience = levels.back();

    // Thresholds must ascend, as the loop stops at the first one not reached. With 0, 100 and 300,
    // a commander at 50 given 400 is capped at 300 and ends at level 2; levels 2 and 3 are
    // reported, counted from one.
    for (unsigned i = 0; i < levels.size() && m_experience >= levels[i]; ++i)
    {
        m_level = i;
        if (i > oldLevel)
            report("commander_level", "level", static_cast<int>(i) + 1);
    }

    // The stored skill list and the table may differ in length, so only indexes present in both
    // are touched.
    const size_t skills = std::min(m_skillLevels.size(), getCommanderTables().m_skills.size());
    for (size_t j = 0; j < skills; ++j)
    {
        const unsigned required = getCommanderTables().m_skills[j].m_required;
        // Going from level 2 to 5 opens skills required at 3, 4 and 5. One required at 2 is passed
        // over, which keeps its trained level from being reset to 0.
        if (!(oldLevel < required && required <= m_level))
            continue;
        // m_level is already final here, so two skills opened in one call send two events with the
        // same level.
        if (postEvent && *postEvent)
            postNewSkillEvent();
        m_hasNewSkill = true;
        m_skillLevels[j] = 0;
        if (s_skillTrainingReport)
            report("unlock_ability", "ability", static_cast<int>(j));
    }
}

void cCommander::postNewSkillEvent() const
{
    if (!s_friendsEventPoster)
        return;
    // The message centre reads the level reached from the friend's user id.
    cFriendInfo level = m_owner;
    // Only the copy's id is replaced, by "5" for level 4; the sender keeps the real one.
    level.m_fuid = Engine::wideToUtf8(intToWString(static_cast<int>(m_level) + 1));
    s_friendsEventPoster("watch_new_skill_event", m_owner, std::vector<cFriendInfo>{level});
}

void cCommander::applyBotStartValues(const std::string& botId)
{
    const int index = findBotCostIndex(botId);
    if (index < 0)
        return;
    const sBotCost& bot = getCommanderTables().m_botCosts[static_cast<size_t>(index)];
    if (!bot.hasStartValues())
        return;
    const bool post = false;
    // Runs before the start levels are copied, since unlocking sets skills to 0 and would wipe
    // them. No friends event is posted for a purchase.
    addExperience(&bot.m_experience, &post);
    m_startExperience = m_experience;
    // A list longer than the commander's is dropped whole, while the experience stays granted.
    if (bot.m_startLevels.size() > m_skillLevels.size())
        return;
    for (size_t i = 0; i < bot.m_startLevels.size(); ++i)
        m_skillLevels[i] = static_cast<int>(bot.m_startLevels[i]);
    m_hasNewSkill = false;
}

bool cCommander::isSkillReachable(const unsigned* skillIndex) const
{
    const sCommanderSkill* skill = findSkill(skillIndex);
    return skill && m_level >= skill->m_required;
}

float cCommander::getUnlockPrice(const unsigned* skillIndex) const
{
    if (!findSkill(skillIndex))
        return 0.0f;
    const std::vector<sCommanderSkill>& skills = getCommanderTables().m_skills;
    float price = 0.0f;
    // At level 2, with skills required at 0, 3 and 5 and priced 10, 20 and 30, index 2 costs 50:
    // the first is already in reach.
    for (unsigned j = 0; j <= *skillIndex; ++j)
        if (skills[j].m_required > m_level)
            price += static_cast<float>(skills[j].m_unlockPrice.getAmount());
    return price;
}

float cCommander::getSkillValue(const unsigned* skillIndex, const unsigned* level)
{
    const sCommanderSkill* skill = findSkill(skillIndex);
    if (!skill || !level)
        return 0.0f;
    return skill->m_startValue + static_cast<float>(*level) * skill->m_perLevelBonus;
}

float cCommander::getSkillLevelPrice(const unsigned* skillIndex, const unsigned* level, const int* priceType)
{
    const sCommanderSkill* skill = findSkill(skillIndex);
    if (!skill || !level || !priceType || *level == 0)
        return 0.0f;
    const std::vector<sPrice>* prices = nullptr;
    if (*priceType == 0)
        prices = &skill->m_p1Prices;
    else if (*priceType >= 1 && *priceType <= 3)
        prices = &skill->m_p0Prices;
    // The level itself is the index, so entry 0 of a list is never priced here, though
    // getSkillLevelPriceType does read it.
    if (!prices || *level >= prices->size())
        return 0.0f;
    return static_cast<float>((*prices)[*level].getAmount());
}

int cCommander::getSkillLevelPriceType(const unsigned* skillIndex, const unsigned* level)
{
    const sCommanderSkill* skill = findSkill(skillIndex);
    if (!skill || !level || *level >= skill->m_p0Prices.size())
        return sPrice::kCoins;
    return skill->m_p0Prices[*level].getType();
}
