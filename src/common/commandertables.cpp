// The game-wide commander tables read from "game/commanders.xml": skills, level thresholds,
// experience factors, hero sale costs and the costs and start values of bots.
#include "common/commandertables.h"

#include "common/commander.h"
#include "common/readranges.h"
#include "common/xmldocuments.h"

#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "xml/xml.h"

namespace
{
    const char* const kCommandersFile = "game/commanders.xml";

    // One instance serves the whole program: loadConfig fills it, clearConfig puts the defaults
    // back, setBotStartValues alters single entries, and the static lookups below read it. Before
    // a load its lists are empty, so those lookups give their fallback values.
    sCommanderTables s_tables;

    // Taken from cCommander, so the bounds on the file's values move together with the commander's
    // own limits.
    constexpr unsigned kMostLevel = cCommander::kMostLevel;
    constexpr float kMostExperience = cCommander::kMostExperience;
    // A skill's value and its step per level.
    constexpr float kMostSkillValue = 1.0e6f;
    // The experience a battle adds, and its medal factors.
    constexpr float kMostExperienceConst = 1.0e6f;
    constexpr float kMostMedalFactor = 1000.0f;

    // Every child of an element, in order.
    template <typename Visit>
    void forEachChild(Engine::iXML* element, Visit visit)
    {
        // The walk ends at the first index getChildAt refuses. A null child is skipped but still
        // uses up its index, so i stays the position in the element; a null element gives no
        // visits.
        Engine::iXML* child = nullptr;
        for (unsigned i = 0; element && element->getChildAt(i, child, nullptr); ++i)
            if (child)
                visit(i, child);
    }

    unsigned childCount(Engine::iXML* element)
    {
        // A negative count has to become 0 before the cast: -1 as unsigned would be 4294967295,
        // and the callers size their vectors with this result.
        const int count = element ? element->getChildCount() : 0;
        return count > 0 ? static_cast<unsigned>(count) : 0u;
    }

    // Appends the price of the level's child of that name; nothing when the level lacks it.
    void readLevelPrice(Engine::iXML* level, const char* name, std::vector<sPrice>& prices)
    {
        Engine::iXML* child = nullptr;
        // Prices are packed, not kept by level: if the second of three levels lacks the child, the
        // list holds two prices and the third level's price sits at index 1.
        if (!level->getChild(name, child) || !child)
            return;
        sPrice price;
        price.load(child);
        prices.push_back(price);
    }

    void readSkill(Engine::iXML* element, sCommanderSkill& skill)
    {
        skill.m_name = element->getAttribute("name");
        skill.m_description = element->getAttribute("description");
        skill.m_unit = element->getAttribute("unit");
        // The range is symmetric, so a skill may start below zero or lose value with each level.
        wstringToFloatWithin(skill.m_startValue, element->getAttribute("start_value"), -kMostSkillValue, kMostSkillValue);
        wstringToFloatWithin(skill.m_perLevelBonus, element->getAttribute("per_level_bonus"), -kMostSkillValue, kMostSkillValue);
        wstringToUIntWithin(skill.m_required, element->getAttribute("required"), 0, kMostLevel);
        wstringToUIntWithin(skill.m_maxLevel, element->getAttribute("max_level"), 0, kMostLevel);
        Engine::iXML* child = nullptr;
        if (element->getChild("unlock", child) && child)
            skill.m_unlockPrice.load(child);
        // Cleared so that the test below cannot pass on the "unlock" element left over from the
        // lookup above.
        child = nullptr;
        if (element->getChild("levels", child) && child)
            forEachChild(child, [&](unsigned, Engine::iXML* level) {
                readLevelPrice(level, "p0", skill.m_p0Prices);
                readLevelPrice(level, "p1", skill.m_p1Prices);
            });
    }

    // Fills one entry in steps, each optional part ending the read early: without "start_values"
    // the bot has just a price and an id, and without "levels" it has start values with an empty
    // level list. The price comes from the attributes or children of the bot's own element.
    void readBotCost(Engine::iXML* element, sBotCost& bot)
    {
        bot.m_price.load(element);
        wstringToString(bot.m_id, element->getAttribute("id"));
        Engine::iXML* start = nullptr;
        if (!element->getChild("start_values", start) || !start)
            return;
        // Marked before the levels are looked up, so a bot that gives only its experience still
        // counts as having start values.
        bot.setHasStartValues();
        wstringToFloatWithin(bot.m_experience, start->getAttribute("experience"), 0.0f, kMostExperience);
        Engine::iXML* levels = nullptr;
        if (!start->getChild("levels", levels) || !levels)
            return;
        bot.m_startLevels.assign(childCount(levels), 0u);
        // Sized first and then filled by position, so a level whose value is not read stays 0 and
        // the later ones keep their index. The check on i keeps the write inside the vector should
        // the walk yield more children than were counted.
        forEachChild(levels, [&](unsigned i, Engine::iXML* level) {
            if (i < bot.m_startLevels.size())
                wstringToUIntWithin(bot.m_startLevels[i], level->getAttribute("start_level"), 0, kMostLevel);
        });
    }

    // Each section is read on its own, and a missing one leaves its table as it was. The element
    // pointer is cleared before each lookup so that a section never gets read from the previous
    // one's element.
    void readTables(Engine::iXML* document, sCommanderTables& tables)
    {
        Engine::iXML* element = nullptr;
        if (document->getChild("skills", element) && element)
        {
            // Replaces the old entries with fresh ones, so a second load does not add to the price
            // lists that readSkill appends to.
            tables.m_skills.assign(childCount(element), sCommanderSkill());
            forEachChild(element, [&](unsigned i, Engine::iXML* skill) {
                if (i < tables.m_skills.size())
                    readSkill(skill, tables.m_skills[i]);
            });
        }
        element = nullptr;
        if (document->getChild("levels", element) && element)
        {
            // The position in the file is the level number; nothing sorts the thresholds here, so
            // the file has to list them in rising order.
            tables.m_levels.assign(childCount(element), 0.0f);
            forEachChild(element, [&](unsigned i, Engine::iXML* level) {
                if (i < tables.m_levels.size())
                    wstringToFloatWithin(tables.m_levels[i], level->getAttribute("experience"), 0.0f, kMostExperience);
            });
        }
        element = nullptr;
        if (document->getChild("experience_adding", element) && element)
        {
            wstringToFloatWithin(tables.m_experienceConst, element->getAttribute("experience_const"), 0.0f, kMostExperienceConst);
            wstringToFloatWithin(tables.m_tournamentConst, element->getAttribute("tournament_const"), 0.0f, kMostExperienceConst);
            wstringToFloatWithin(tables.m_goldFactor, element->getAttribute("gold"), 0.0f, kMostMedalFactor);
            wstringToFloatWithin(tables.m_silverFactor, element->getAttribute("silver"), 0.0f, kMostMedalFactor);
            wstringToFloatWithin(tables.m_bronzeFactor, element->getAttribute("bronze"), 0.0f, kMostMedalFactor);
            wstringToFloatWithin(tables.m_noMedalFactor, element->getAttribute("none"), 0.0f, kMostMedalFactor);
        }
        element = nullptr;
        if (document->getChild("sale_costs", element) && element)
        {
            tables.m_saleCosts.assign(childCount(element), 0u);
            forEachChild(element, [&](unsigned i, Engine::iXML* cost) {
                if (i < tables.m_saleCosts.size())
                    // Stars paid for a sold hero.
                    wstringToUIntWithin(tables.m_saleCosts[i], cost->getAttribute("cost"), 0, readRanges::kMostAmount);
            });
        }
        element = nullptr;
        if (document->getChild("bots_costs", element) && element)
        {
            tables.m_botCosts.assign(childCount(element), sBotCost());
            forEachChild(element, [&](unsigned i, Engine::iXML* bot) {
                if (i < tables.m_botCosts.size())
                    readBotCost(bot, tables.m_botCosts[i]);
            });
        }
    }
}

// The reference stays valid across loadConfig and clearConfig, which change the object in place.
// References to entries inside its vectors do not, since both may replace the contents.
sCommanderTables& getCommanderTables()
{
    return s_tables;
}

void cCommander::loadConfig()
{
    Engine::iXML* document = openDataXml(kCommandersFile);
    if (!document)
    {
        // The return comes before s_tables is touched, and the document is released only on the
        // path where it was opened.
        Engine::debugLog("(WW) commanders: \"%s\" cannot be read; the commander tables stay empty", kCommandersFile);
        return;
    }
    readTables(document, s_tables);
    releaseXml(document);
}

void cCommander::clearConfig()
{
    // Assigning a new object also resets the single numbers, for example the experience constant
    // to 1, not just the lists.
    s_tables = sCommanderTables();
}

sCommanderSkill cCommander::getSkill(unsigned index)
{
    // Returns a copy, so a caller may keep it over a reload; an index past the end gives a default
    // skill.
    return index < s_tables.m_skills.size() ? s_tables.m_skills[index] : sCommanderSkill();
}

unsigned cCommander::getSkillsCount()
{
    return static_cast<unsigned>(s_tables.m_skills.size());
}

float cCommander::getLevelExperience(unsigned level)
{
    // With three levels loaded, level 3 gives 0, which a real threshold may also be;
    // getLevelsCount tells the two apart.
    return level < s_tables.m_levels.size() ? s_tables.m_levels[level] : 0.0f;
}

unsigned cCommander::getLevelsCount()
{
    return static_cast<unsigned>(s_tables.m_levels.size());
}

unsigned cCommander::getSaleCost(unsigned index)
{
    // Past the end the cost is 0; the last entry is not carried on.
    return index < s_tables.m_saleCosts.size() ? s_tables.m_saleCosts[index] : 0u;
}

int cCommander::findBotCostIndex(const std::string& id)
{
    // The ids must match exactly, and of two entries with the same id the first one wins.
    for (size_t i = 0; i < s_tables.m_botCosts.size(); ++i)
        if (s_tables.m_botCosts[i].m_id == id)
            return static_cast<int>(i);
    return -1;
}

sPrice cCommander::getBotCost(const std::string& id)
{
    const int index = findBotCostIndex(id);
    return index < 0 ? sPrice() : s_tables.m_botCosts[static_cast<size_t>(index)].m_price;
}

// Overrides what the file gave for a listed bot, and lasts until the tables are loaded again or
// cleared. An unknown id adds no entry. The whole level list is replaced, not merged.
void cCommander::setBotStartValues(const std::string& id, float experience, const std::vector<unsigned>& levels)
{
    const int index = findBotCostIndex(id);
    if (index < 0)
        return;
    sBotCost& bot = s_tables.m_botCosts[static_cast<size_t>(index)];
    bot.setHasStartValues();
    bot.m_experience = experience;
    bot.m_startLevels = levels;
}
