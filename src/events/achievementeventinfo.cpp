// Achievement records: the reward of the achievement's notification item and taking it once.
#include "events/eventinfo.h"

#include "common/achievementids.h"
#include "common/analytics.h"
#include "common/gamestate.h"
#include "common/notices.h"
#include "common/profilemarks.h"
#include "common/reward.h"
#include "common/xmldocuments.h"
#include "common/readranges.h"
#include "events/eventsstore.h"

#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "engine/reportsystem.h"
#include "textencoding.h"
#include "xml/xml.h"

namespace
{
    const char* const kNotificationsFile = "common/notifications.xml";
    // The achievements whose reward the profile holds; more than there are achievements.
    const char* const kPaidKey = "achievement_rewards_paid";
    constexpr size_t kPaidKept = 256;
}

// The names are keyed by kind, so finding a kind by its name walks the entries; a name that
// matches none gives 42.
int findAchievementKind(const std::string& name)
{
    for (const auto& [kind, known] : getAchievementNames())
        if (known == name)
            return kind;
    return 42;
}

// The kind's notification name becomes the record's unique name, which markDone later uses as the
// paid mark. The record counts as old from the start, which the other two constructors do not set
// here.
cAchievementEventInfo::cAchievementEventInfo(int kind) : cEventInfo(kEventAchievement, getNotificationName(kind)), m_kind(kind)
{
    loadReward();
    m_isOld = true;
}

cAchievementEventInfo::cAchievementEventInfo(const std::string& uniqueName)
    : cEventInfo(kEventAchievement, uniqueName), m_kind(findAchievementKind(uniqueName))
{
    loadReward();
}

cAchievementEventInfo::cAchievementEventInfo(Engine::iXML* element) : cEventInfo(element)
{
    // Set after the base has read the element, so a different type stored there does not survive.
    m_eventType = kEventAchievement;
    // The base constructor supplies the unique name, and the kind must be known before loadReward,
    // which finds the notification item through it.
    m_kind = findAchievementKind(m_uniqueName);
    loadReward();
}

// Goes from the kind to its name, then to the first item with that "name", and returns the item
// itself for an empty childName or else the child asked for. The first matching item decides: when
// it lacks the child the result is null and later items are not tried.
Engine::iXML* cAchievementEventInfo::getNotificationNode(const std::string& childName) const
{
    const auto& names = getAchievementNames();
    const auto known = names.find(m_kind);
    if (known == names.end())
        return nullptr;
    Engine::iXML* document = openDataXml(kNotificationsFile);
    Engine::iXML* items = nullptr;
    if (!document || !document->getChild("items", items) || !items)
        return nullptr;
    Engine::iXML* item = nullptr;
    for (unsigned i = 0; items->getChildAt(i, item, nullptr); ++i)
    {
        if (!item || Engine::wideToUtf8(item->getAttribute("name")) != known->second)
            continue;
        if (childName.empty())
            return item;
        Engine::iXML* child = nullptr;
        return item->getChild(childName, child) ? child : nullptr;
    }
    return nullptr;
}

void cAchievementEventInfo::loadReward()
{
    Engine::iXML* item = getNotificationNode();
    // Without an item the amount, reward type and progress stay as they were.
    if (!item)
        return;
    m_amount = 0;
    wstringToIntWithin(m_amount, item->getAttribute("amount"), 0, readRanges::kMostAmount);
    const std::wstring& type = item->getAttribute("reward_type");
    // Only these exact spellings pay; another type becomes 0, which markDone does not count as a
    // payment.
    m_rewardType = type == L"stars" ? 1 : type == L"coins" ? 2 : 0;
    if (iNotices* notices = getNotices())
        m_progress = notices->getAchievementProgress(m_kind);
}

void cAchievementEventInfo::markDone()
{
    // Makes a repeated call harmless to the balance: a record that is done neither pays nor
    // reports again.
    if (isDone())
        return;
    // The profile remembers every achievement's paid reward: one taken before whose taking never
    // reached the events file (the write failed) is taken again without paying.
    const bool pays = (m_rewardType == 1 || m_rewardType == 2) && m_amount > 0;
    if (pays && hasProfileMark(kPaidKey, m_uniqueName))
    {
        Engine::debugLog("cAchievementEventInfo: the reward of %s is in the profile already", m_uniqueName.c_str());
        cEventInfo::markDone();
        return;
    }
    cEventInfo::markDone();
    // Written with the reward by the payment's save.
    if (pays)
        addProfileMark(kPaidKey, m_uniqueName, kPaidKept);
    // The mark has to be added before this call, because the save made by the payment is what
    // writes it.
    grantEventReward(m_rewardType, m_amount);
    if (Engine::iReportSystem* reports = Engine::getReportSystem())
    {
        const std::string where = getWhereIs();
        // The closing null ends the variable list of names and values. These reports belong to a
        // fresh taking; the branch for a reward already in the profile returns before them.
        reports->logEventWithParams("unlock_award", "award_id", m_uniqueName.c_str(), nullptr);
        reports->logEventWithParams("use_get_free", "item_id", m_uniqueName.c_str(), "whereis", where.c_str(), nullptr);
    }
}
