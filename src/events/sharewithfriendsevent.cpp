// The share-with-friends challenge: settings, time, completion and its amounts for the listed
// free bonuses.
#include "events/sharewithfriendsevent.h"

#include "events/eventsstore.h"
#include "events/freemoneyeventinfo.h"

#include "common/xmldocuments.h"
#include "common/readranges.h"

#include "boundedconvert.h"
#include "convert.h"
#include "textencoding.h"
#include "xml/xml.h"

#include <cmath>

// Runs a timed challenge over a list of free bonuses. Both constructors call loadSettings, which
// starts the clock and fills m_targets with an amount per bonus name. From then on update asks the
// store about those bonuses and calls markDone when none is left open or the time is up; markDone
// pays m_reward only if time remains. Free bonuses read the same m_targets in getAmount, through
// findRunningShareWithFriendsEvent, so the challenge's amounts hold only until it is done.
const char* const cShareWithFriendsEvent::kName = "shareWithFriends";

cShareWithFriendsEvent::cShareWithFriendsEvent() : cEventInfo(kEventShareWithFriends, kName)
{
    loadSettings();
    cEventsStore* store = getEventsStore();
    if (!store)
        return;
    // Needs loadSettings to have run, as m_targets is empty before it. Names the store does not
    // know are skipped.
    for (const auto& [name, amount] : m_targets)
    {
        cEventInfo* target = store->findEventByName(name);
        if (!target)
            continue;
        if (target->isDone())
            target->reset();
        else
            store->postEvent(target, 1);
    }
}

cShareWithFriendsEvent::cShareWithFriendsEvent(Engine::iXML* element) : cEventInfo(element)
{
    m_eventType = kEventShareWithFriends;
    loadSettings();
    double finish = 0.0;
    if (element)
        wstringToDoubleWithin(finish, element->getAttribute("finish_time"), 0.0, readRanges::kLatestEpochSeconds);
    // Must come after loadSettings, which starts the clock afresh for the full hours: the saved
    // finish replaces that, so loading the file does not prolong the challenge.
    m_countDown.setFinishTime(finish);
}

cShareWithFriendsEvent::~cShareWithFriendsEvent() = default;

void cShareWithFriendsEvent::loadSettings()
{
    Engine::iXML* document = openDataXml("game/default_events.xml");
    Engine::iXML* settings = nullptr;
    if (!document || !document->getChild("share_with_friends", settings) || !settings)
    {
        // A new challenge then has no time left, so its first update ends it without stars.
        m_countDown.start(0.0f);
        return;
    }
    float hours = 0.0f;
    wstringToFloatWithin(hours, settings->getAttribute("hours"), 0.0f, readRanges::kMostHours);
    // The settings give hours and the countdown takes seconds: 48 hours become 172800.
    m_countDown.start(static_cast<float>(hours * 3600.0));
    m_countDown.restart();
    wstringToIntWithin(m_reward, settings->getAttribute("reward"), 0, readRanges::kMostAmount);
    Engine::iXML* child = nullptr;
    for (unsigned i = 0; settings->getChildAt(i, child, nullptr); ++i)
    {
        if (!child)
            continue;
        // Starts at 0 for each child, so one bonus never inherits the amount of the one before.
        int amount = 0;
        wstringToIntWithin(amount, child->getAttribute("reward"), 0, readRanges::kMostAmount);
        m_targets[Engine::wideToUtf8(child->getAttribute("name"))] = amount;
    }
}

void cShareWithFriendsEvent::save(Engine::cXML* element)
{
    cEventInfo::save(element);
    // Whole seconds in 64 bits: a 32-bit number would end in 2038.
    constexpr double kLatest = 9.0e15;
    double finish = m_countDown.getFinishTime();
    // The negated test also catches NaN, which fails every comparison; converting NaN or an
    // out-of-range double to an integer is undefined. The limit lies below 2^53, where a double
    // still holds whole seconds exactly.
    if (!(finish >= -kLatest))
        finish = -kLatest;
    else if (finish > kLatest)
        finish = kLatest;
    setXmlAttribute(element, "finish_time", std::to_wstring(static_cast<long long>(finish)));
}

void cShareWithFriendsEvent::update(float)
{
    if (isDone())
        return;
    if (m_countDown.getTimeLeft() > 0.0f)
    {
        cEventsStore* store = getEventsStore();
        // The first listed bonus still open keeps the challenge running. Once the time is up this
        // loop is skipped and open bonuses no longer matter.
        for (const auto& [name, amount] : m_targets)
        {
            const cEventInfo* target = store ? store->findEventByName(name) : nullptr;
            if (target && !target->isDone())
                return;
        }
    }
    markDone();
}

void cShareWithFriendsEvent::markDone()
{
    if (isDone())
        return;
    // Done before the bonuses are posted: a done challenge is no longer found as running, so
    // getAmount already gives their own amounts again.
    cEventInfo::markDone();
    if (cEventsStore* store = getEventsStore())
    {
        for (const auto& [name, amount] : m_targets)
        {
            cEventInfo* target = store->findEventByName(name);
            if (target && !target->isDone())
                store->postEvent(target, 1);
        }
    }
    if (m_countDown.getTimeLeft() > 0.0f)
        grantEventReward(1, m_reward);
}

Engine::iXML* cShareWithFriendsEvent::getMessageLayout() const
{
    return findMessageLayout(kName);
}

cShareWithFriendsEvent* findRunningShareWithFriendsEvent()
{
    const cEventsStore* store = getEventsStore();
    // The cast gives null when the record under this name is of another type.
    auto* event = store ? dynamic_cast<cShareWithFriendsEvent*>(store->findEventByName(cShareWithFriendsEvent::kName))
                        : nullptr;
    return event && !event->isDone() ? event : nullptr;
}

int cFreeMoneyEventInfo::getAmount() const
{
    // While a sharing challenge runs, the bonuses it lists pay its amounts.
    if (const cShareWithFriendsEvent* challenge = findRunningShareWithFriendsEvent())
    {
        // Being listed decides, not the value: a listed amount of 0 also replaces m_amount.
        const auto found = challenge->m_targets.find(m_uniqueName);
        if (found != challenge->m_targets.end())
            return found->second;
    }
    return m_amount;
}
