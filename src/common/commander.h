// cCommander: the record of a commander that can be assigned to a hero tower (kind 0 = none),
// with its owner's friend record, level, experience, battle counter and skill levels, its text
// form, the rules by which it grows, and the game-wide commander tables of "game/commanders.xml".
#pragma once

#include "common/friendinfo.h"
#include "common/price.h"

#include <iosfwd>
#include <string>
#include <vector>

// One skill of the commanders (its index is the skill's number).
struct sCommanderSkill
{
    std::wstring m_name;
    std::wstring m_description;
    // The unit text shown after the value.
    std::wstring m_unit;
    float m_startValue = 0.0f;
    float m_perLevelBonus = 0.0f;
    // The commander level (0-based) at which the skill unlocks.
    unsigned int m_required = 0;
    unsigned int m_maxLevel = 0;
    sPrice m_unlockPrice;
    // Per skill level: the "p0" price (stars or coins) and the "p1" price (training points).
    std::vector<sPrice> m_p0Prices;
    std::vector<sPrice> m_p1Prices;
};

// What a bot costs and the values its commander starts with.
struct sBotCost
{
    bool hasStartValues() const { return m_hasStartValues; }
    void setHasStartValues() { m_hasStartValues = true; }

    sPrice m_price;
    float m_experience = 0.0f;
    std::vector<unsigned int> m_startLevels;
    std::string m_id;
    bool m_hasStartValues = false;
};

class cCommander
{
public:
    // A stored skill list longer than this is refused when read.
    static constexpr unsigned int kMaxStoredSkills = 64;
    // A commander's level or a skill's level: the tables list about ten.
    static constexpr unsigned int kMostLevel = 100;
    // Experience, of a level's threshold, a bot's start or a commander.
    static constexpr float kMostExperience = 1.0e9f;
    // The battle counter: one a wave.
    static constexpr int kMostKills = 1000000;

    // No commander: every number 0, an empty owner, ten locked skills.
    cCommander();
    // A commander (kind 1) of an owner (an empty owner when null), its first skill unlocked.
    explicit cCommander(const cFriendInfo* owner);
    virtual ~cCommander() = default;
    cCommander(const cCommander&) = default;
    cCommander& operator=(const cCommander&) = default;

    // Two commanders are the same when their owners' user ids are.
    bool operator==(const cCommander& other) const { return m_owner.equals(other.m_owner); }
    // A commander (kind not 0) of the owner of that user id.
    bool isOwnedBy(const std::string& fuid) const { return m_kind != 0 && m_owner.m_fuid == fuid; }

    // --- text form ---
    // Writes the owner record, then kind, level, both experiences, the battle counter, the
    // new-skill flag, the skill count and each skill level (a locked -1 as its unsigned 32-bit
    // value), each followed by one blank. Numbers as the stream's locale writes them.
    void write(std::ostream& out) const;
    // Reads what write wrote. A value that cannot be read, or a skill count above
    // kMaxStoredSkills, leaves the stream failed and the record of kind 0, so that every caller
    // drops it. The kind and the new-skill flag are held within 0..1, the levels within
    // 0..kMostLevel (a skill's also -1, locked), both experiences within 0..kMostExperience and
    // the battle counter within 0..kMostKills.
    void read(std::istream& in);
    // The text form in the "C" locale, and reading one (false, kind 0, when it is unreadable;
    // null reads nothing and answers false).
    std::string toText() const;
    bool fromText(const char* text);

    // --- battle and experience ---
    // One more wave ended with the commander in a tower.
    virtual void addKill();
    // Pays the battle counter out as experience by the medal grade (2 bronze, 3 silver, 4 gold,
    // 5 none; a tournament mission by its own factor), then clears the counter.
    virtual void applyBattleExperience(int medal);
    // Adds experience up to the last level threshold, takes the levels reached and unlocks the
    // skills they reach. Without thresholds nothing changes.
    void addExperience(const float* amount, const bool* postNewSkillEvent);
    // Posts the "watch_new_skill_event" friends event of the level reached (nothing without a
    // poster, that is without an events store).
    void postNewSkillEvent() const;
    // The start experience and skill levels of a bought bot (its id without the prefix).
    void applyBotStartValues(const std::string& botId);

    // --- skills ---
    // The skill's level, -1 for an index beyond the list.
    int getSkillLevel(const unsigned* index) const;
    void setSkillLevel(const unsigned* index, const unsigned* level);
    // True when the skill exists and the commander's level reaches its required level.
    bool isSkillReachable(const unsigned* skillIndex) const;
    // The unlock amounts of this skill and every earlier one still out of reach.
    float getUnlockPrice(const unsigned* skillIndex) const;
    // The skill's start value + level x its per-level bonus.
    static float getSkillValue(const unsigned* skillIndex, const unsigned* level);
    // The amount of a skill level's price: type 0 the p1 list, types 1-3 the p0 list; 0 for
    // level 0, another type, or a level beyond the list.
    static float getSkillLevelPrice(const unsigned* skillIndex, const unsigned* level, const int* priceType);
    // The type of the level's p0 price; coins beyond the list.
    static int getSkillLevelPriceType(const unsigned* skillIndex, const unsigned* level);
    void setHasNewSkill(const bool* hasNewSkill) { m_hasNewSkill = hasNewSkill && *hasNewSkill; }
    // The player has seen the experience gained so far.
    void markExperienceSeen() { m_startExperience = m_experience; }

    // --- the commander tables ---
    // Reads "game/commanders.xml" into the tables (a missing file or element leaves them).
    static void loadConfig();
    // Empties the tables back to their defaults.
    static void clearConfig();
    // A copy of the skill, or a default record beyond the table.
    static sCommanderSkill getSkill(unsigned index);
    static unsigned getSkillsCount();
    // The experience of a level; 0 beyond the table.
    static float getLevelExperience(unsigned level);
    static unsigned getLevelsCount();
    // A hero's sale cost; 0 beyond the table.
    static unsigned getSaleCost(unsigned index);
    // The price of the first bot of that id; 0 coins when none has it.
    static sPrice getBotCost(const std::string& id);
    // The index of the first bot of that id, -1 when none has it.
    static int findBotCostIndex(const std::string& id);
    // Replaces the start values of a known bot.
    static void setBotStartValues(const std::string& id, float experience, const std::vector<unsigned>& levels);

    // Posts a friends event (name, sender, friends); the events store installs it.
    using FriendsEventPoster = void (*)(const std::string& name, const cFriendInfo& sender,
                                        const std::vector<cFriendInfo>& friends);
    static void setFriendsEventPoster(FriendsEventPoster poster);
    // Set by the skill-training view around its addExperience: skill unlocks are then reported.
    static void setSkillTrainingReport(bool on);
    static bool isSkillTrainingReport();

    int m_kind = 0;
    unsigned int m_level = 0;
    float m_experience = 0.0f;
    float m_startExperience = 0.0f;
    std::vector<int> m_skillLevels;
    int m_kills = 0;
    cFriendInfo m_owner;
    bool m_hasNewSkill = false;
};
