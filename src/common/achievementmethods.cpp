// Achievement counters and progress updates, the play-day count and the settings lookups.
#include "common/achievementmethods.h"

#include "common/appsettings.h"
#include "common/gamestate.h"
#include "common/notices.h"
#include "common/profilekeys.h"
#include "common/xmldocuments.h"

#include "common/friendinfo.h"
#include "common/splitwords.h"
#include "common/readranges.h"
#include "config/stringmanager.h"
#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "textencoding.h"
#include "xml/xml.h"

#include <algorithm>
#include <limits>
#include <map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace
{
    // Turns profile counters and other game facts into achievement progress, and looks up
    // achievement settings in an XML file. The counters live in the game state and the progress
    // goes to the notices as a percentage; where one that is needed is missing, the update does
    // nothing. The settings side maps kinds to element names through kKindNames and builds two
    // tables on first use, which then stay for the life of the process. kNoKind is the answer for
    // an unknown name and is skipped when entries are matched.
    constexpr int kNoKind = 42;

    struct sKindName
    {
        int kind;
        const char* name;
    };
    // Achievement kinds tied to elements of "game/achievements.xml": no kind has one yet, so
    // every settings lookup finds nothing.
    constexpr sKindName kKindNames[] = {{kNoKind, ""}};

    struct sGroup
    {
        std::string id;
        int priority = 0;
    };

    // The platform's achievement conditions; none holds on the desktop.
    bool isPlatformConditionA() { return false; }
    bool isPlatformConditionB() { return false; }
    bool isPlatformConditionC() { return false; }

    // A step made while there is no game state is lost, not kept for later.
    void addToCounter(const char* key)
    {
        if (cGameState* state = getGameState())
            state->addInt(key, 1);
    }

    // Logs a miss itself, so callers have only the null to handle. An empty name, a missing file
    // and a missing element all end the same way.
    Engine::iXML* findSettingsElement(int kind)
    {
        const std::string name = getAchievementElementName(kind);
        Engine::iXML* document = openDataXml("game/achievements.xml");
        Engine::iXML* element = nullptr;
        if (name.empty() || !document || !document->getChild(name, element) || !element)
        {
            Engine::debugLog("Assertion failed: %s, file %s, line %d", "can't find achievement settings", __FILE__, __LINE__);
            return nullptr;
        }
        return element;
    }

    // Without a string manager the key itself is returned, so the caller still has a text to show.
    std::wstring localise(const std::wstring& key)
    {
        Engine::iStringManager* strings = Engine::iStringManager::getInstance();
        return strings ? strings->getString(key) : key;
    }

    // Each child of the settings file whose tag is a kind's element name, with its kind.
    template <typename Visit>
    void visitSettings(Visit visit)
    {
        Engine::iXML* document = openDataXml("game/achievements.xml");
        if (!document)
            return;
        Engine::iXML* child = nullptr;
        std::string tag;
        for (unsigned i = 0; document->getChildAt(i, child, &tag); ++i)
        {
            // A tag that belongs to no kind gives kNoKind and is passed over, so other elements in
            // the file do no harm.
            const int kind = getAchievementKindByName(tag);
            if (child && kind != kNoKind)
                visit(kind, child);
        }
    }

    const std::map<int, int>& keyValues()
    {
        static std::map<int, int> values;
        static bool read = false;
        if (!read)
        {
            // Set before the read, so a file that can't be opened is not tried again: the table
            // then stays empty until the process ends.
            read = true;
            visitSettings([](int kind, Engine::iXML* child) {
                int value = 0;
                // The target count an achievement's description shows.
                wstringToIntWithin(value, child->getAttribute("key_value"), 0, readRanges::kMostAmount);
                values[kind] = value;
            });
        }
        return values;
    }

    const std::map<int, sGroup>& groups()
    {
        static std::map<int, sGroup> table;
        static bool read = false;
        if (!read)
        {
            read = true;
            visitSettings([](int kind, Engine::iXML* child) {
                sGroup group;
                group.id = Engine::wideToUtf8(child->getAttribute("group_id"));
                // Only ordered against the group's other priorities.
                wstringToIntWithin(group.priority, child->getAttribute("priority"), -readRanges::kMostAmount, readRanges::kMostAmount);
                // An element without a group id gets no entry, which makes getAchievementGroup
                // answer false for its kind.
                if (!group.id.empty())
                    table[kind] = group;
            });
        }
        return table;
    }
}

// --- counters ---

void incrementFacebookPostCount()
{
    addToCounter("facebook_post_count");
}

void incrementRepairTowerUsageCount()
{
    addToCounter("repair_tower_usage_count");
}

void incrementGoblinsDiedFromFireCount()
{
    addToCounter("enemy_goblins_died_from_fire");
}

// Only the profile's counters are set to zero; progress already given to the notices is not
// touched.
void resetAchievementCounters()
{
    cGameState* state = getGameState();
    if (!state)
        return;
    for (const char* key : {"meteor_usage_count", "resurection_usage_count", "freeze_usage_count", "heal_usage_count",
                            "enemy_goblins_died_from_fire", "facebook_post_count", "twitter_post_count", "repair_usage_count"})
        state->setInt(key, 0);
}

// --- progress ---

void completeAchievement23()
{
    if (iNotices* notices = getNotices())
        notices->setAchievementProgress(23, 100.0f);
}

void updateInvitedFriendsAchievement(const std::list<cFriendInfo>& friends)
{
    iNotices* notices = getNotices();
    cGameState* state = getGameState();
    if (!notices || !state)
        return;
    std::vector<std::string> words;
    splitWords(words, Engine::utf8ToWide(state->getString("invited_friends", "")));
    // Looked up, not searched for: both the profile's list and the friends may be long, and
    // this runs on every refresh of the friends.
    const std::unordered_set<std::string> invited(words.begin(), words.end());
    int found = 0;
    // The prefix is stripped from the friend's id only; the words from the profile are compared as
    // they stand.
    for (const cFriendInfo& info : friends)
        if (invited.count(stripUidPrefix(info.m_fuid)) != 0)
            ++found;
    // One friend is the whole goal, so one match already gives 100. With no match nothing is sent,
    // so a refresh without invited friends does not put earlier progress back to 0.
    if (found > 0)
        notices->setAchievementProgress(22, static_cast<float>(found / 1 * 100));
}

void updatePlayDaysAchievement()
{
    iNotices* notices = getNotices();
    cGameState* state = getGameState();
    if (!notices || !state)
        return;
    // Unix days on both sides: the new profile stores its day the same way.
    const int32_t today = cGameState::getTodayNumber();
    const char* lastKey = getProfileKeyName(kKeyLastPlayDay);
    const char* countKey = getProfileKeyName(kKeyDayPerDayPlayCount);
    const int32_t last = state->getLong(lastKey, today);
    // Held below the int's end, so that one more day never overflows it.
    int count = state->getIntWithin(countKey, 1, 1, std::numeric_limits<int>::max() - 1);
    if (today != last)
    {
        // Widened to 64 bits so that the subtraction can't overflow on a stored day far from
        // today. Only a difference of exactly 1 continues the run: with last 19000, today 19001
        // and a count of 3, the count becomes 4.
        if (static_cast<int64_t>(today) - last == 1)
        {
            ++count;
            state->setInt(countKey, count);
        }
        else
            state->setInt(countKey, 1);
        state->setLong(lastKey, today);
    }
    // Five days make 100, so a count of 4 sends 80. Another call on the same day sends the same
    // value again.
    notices->setAchievementProgress(15, static_cast<float>(count) * 100.0f / 5.0f);
}

// Moves on by a tenth of the goal. The integer division first drops to a full tenth, so both 30
// and 35 lead to 40: 35 * 10 / 100 is 3, plus 1 is 4, times 100 / 10 is 40.
void stepAchievement10()
{
    if (iNotices* notices = getNotices())
    {
        const int current = notices->getAchievementProgress(10);
        notices->setAchievementProgress(10, static_cast<float>((current * 10 / 100 + 1) * 100 / 10));
    }
}

// Takes the total so far, not a step: the goal is 5, so a count of 2 sends 40.
void setAchievement33Count(unsigned int count)
{
    if (iNotices* notices = getNotices())
        notices->setAchievementProgress(33, static_cast<float>(count) * 100.0f / 5.0f);
}

// Also takes a total, with a goal of 3. The float division keeps the fraction, so a count of 2
// sends about 66.7.
void setAchievement32Count(unsigned int count)
{
    if (iNotices* notices = getNotices())
        notices->setAchievementProgress(32, static_cast<float>(count) * 100.0f / 3.0f);
}

void checkPlatformAchievements()
{
    iNotices* notices = getNotices();
    if (!notices)
        return;
    // Each condition is asked once, so the combined check and the single ones below work from the
    // same answers.
    const bool conditions[3] = {isPlatformConditionA(), isPlatformConditionB(), isPlatformConditionC()};
    if (conditions[0] && conditions[1] && conditions[2])
        notices->notifyKind(0);
    // Conditions 0, 1 and 2 stand for kinds 34, 35 and 36, so their order in the array matters.
    for (int i = 0; i < 3; ++i)
        if (conditions[i])
            notices->notifyKind(34 + i);
}

void updateAchievementSet24To28()
{
    iNotices* notices = getNotices();
    if (!notices)
        return;
    // Cut to a whole number because the progress is an int and is compared for equality.
    const int threshold = static_cast<int>(getAppSettings().achievementComplete);
    int complete = 0;
    for (int kind = 24; kind <= 28; ++kind)
        complete += notices->getAchievementProgress(kind) == threshold ? 1 : 0;
    // Each of the five kinds is worth 20, so three complete ones send 60 and all five send 100.
    notices->setAchievementProgress(10, static_cast<float>(20 * complete));
    if (complete == 5)
        notices->notifyKind(7);
}

// --- settings lookups ---

std::wstring getAchievementTitle(int kind)
{
    Engine::iXML* element = findSettingsElement(kind);
    return element ? localise(element->getAttribute("title")) : std::wstring();
}

std::wstring getAchievementDescription(int kind)
{
    Engine::iXML* element = findSettingsElement(kind);
    if (!element)
        return {};
    std::wstring text = localise(element->getAttribute("description"));
    // Searched for after the translation, since the placeholder sits in the translated text. Only
    // the first one is replaced, and the 2 below is its length: "Win %d battles" with a key value
    // of 5 becomes "Win 5 battles".
    const size_t at = text.find(L"%d");
    if (at != std::wstring::npos)
        text.replace(at, 2, std::to_wstring(getAchievementKeyValue(kind)));
    return text;
}

// A result of 0 can mean either an unknown kind or a stored 0; callers can't tell them apart.
int getAchievementKeyValue(int kind)
{
    auto it = keyValues().find(kind);
    return it != keyValues().end() ? it->second : 0;
}

// The group and the priority are written only when the answer is true; otherwise the caller's
// values stay as they were.
bool getAchievementGroup(int kind, std::string& group, int& priority)
{
    auto it = groups().find(kind);
    if (it == groups().end())
        return false;
    group = it->second.id;
    priority = it->second.priority;
    return true;
}

// kNoKind gives an empty name although it has an entry in the table.
std::string getAchievementElementName(int kind)
{
    for (const sKindName& entry : kKindNames)
        if (entry.kind == kind && kind != kNoKind)
            return entry.name;
    return {};
}

// The reverse of getAchievementElementName. The comparison is exact, and if two entries shared a
// name the first would win.
int getAchievementKindByName(const std::string& name)
{
    for (const sKindName& entry : kKindNames)
        if (entry.kind != kNoKind && name == entry.name)
            return entry.kind;
    return kNoKind;
}
