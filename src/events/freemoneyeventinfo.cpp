// Free-money records: settings, the cool-down across restarts, and taking the bonus.
#include "events/freemoneyeventinfo.h"

#include "common/analytics.h"
#include "common/gamestate.h"
#include "common/notices.h"
#include "common/reward.h"
#include "common/xmldocuments.h"
#include "common/readranges.h"

#include "clock.h"
#include "boundedconvert.h"
#include "convert.h"
#include "platform/platform.h"
#include "engine/reportsystem.h"
#include "xml/xml.h"

#include <cmath>

cFreeMoneyEventInfo::cFreeMoneyEventInfo(const std::string& uniqueName) : cEventInfo(kEventFreeMoney, uniqueName)
{
    readSettings();
}

cFreeMoneyEventInfo::cFreeMoneyEventInfo(Engine::iXML* element) : cEventInfo(element)
{
    // Set after the base constructor, so the kind is free money whatever the base took from the
    // element.
    m_eventType = kEventFreeMoney;
    if (element && m_isDone)
    {
        // Read as a double: a float of seconds since 1970 would be off by up to two minutes. A
        // finish time that does not parse, or is not a number, leaves the cool-down over.
        double finish = -1.0;
        // The start value -1 lies below the accepted range, so a value still negative afterwards
        // means that no finish time was read.
        wstringToDoubleWithin(finish, element->getAttribute("finish_time"), 0.0, readRanges::kLatestEpochSeconds);
        if (finish >= 0.0)
            m_countdown.setFinishTime(finish);
    }
    // Reward and cool-down are taken from the settings for loaded records too, so an edited
    // "bank/free_page.xml" also applies to records already in the events file.
    readSettings();
}

Engine::iXML* cFreeMoneyEventInfo::findConfigNode(const std::string& section) const
{
    if (section == "message")
        return findMessageLayout(m_uniqueName);
    if (section != "free_page")
        return nullptr;
    Engine::iXML* document = openDataXml("bank/free_page.xml");
    Engine::iXML* actions = nullptr;
    Engine::iXML* settings = nullptr;
    // The tests run left to right, each needing the pointer the one before it filled; a child
    // reported as found but null counts as missing.
    if (!document || !document->getChild("free_actions", actions) || !actions || !actions->getChild(m_uniqueName, settings))
        return nullptr;
    return settings;
}

void cFreeMoneyEventInfo::readSettings()
{
    Engine::iXML* settings = findConfigNode("free_page");
    if (!settings)
        return;
    wstringToIntWithin(m_amount, settings->getAttribute("amount"), 0, readRanges::kMostAmount);
    float hours = 0.0f;
    wstringToFloatWithin(hours, settings->getAttribute("coldown"), 0.0f, readRanges::kMostHours);
    // Hours to seconds: a "coldown" of 0.5 gives 1800. With 0 the record stays done, since update
    // renews only records with a positive cool-down.
    m_cooldown = hours * 3600.0f;
    // An unknown type matches no branch and keeps the member's initial 0, no reward.
    const std::wstring& type = settings->getAttribute("reward_type");
    if (type == L"stars")
        m_rewardType = 1;
    else if (type == L"coins")
        m_rewardType = 2;
    else if (type == L"none")
        m_rewardType = 0;
}

void cFreeMoneyEventInfo::save(Engine::cXML* element)
{
    cEventInfo::save(element);
    // A cool-down beyond any date (a huge "coldown") is written as the largest time kept.
    constexpr double kLatest = 9.0e15;
    double finish = m_countdown.getFinishTime();
    // Written as a negated comparison so that a NaN, which fails every comparison, also lands
    // here. Converting a NaN or a value outside the range of long long would be undefined
    // behaviour. The limit is below 2^53, where a double still holds every whole number exactly.
    if (!(finish >= -kLatest))
        finish = -kLatest;
    else if (finish > kLatest)
        finish = kLatest;
    // The cast drops the fraction: 1700000000.9 is written as 1700000000.
    setXmlAttribute(element, "finish_time", std::to_wstring(static_cast<long long>(finish)));
}

void cFreeMoneyEventInfo::update(float)
{
    if (isDone() && m_cooldown > 0.0f && m_countdown.getTimeLeft() <= 0.0f)
        reset();
}

void cFreeMoneyEventInfo::markDone()
{
    // Keeps the bonus from being paid twice: a done record pays again only after update has reset
    // it at the end of the cool-down.
    if (isDone())
        return;
    cEventInfo::markDone();
    m_countdown.start(m_cooldown);
    m_countdown.restart();
    if (Engine::iReportSystem* reports = Engine::getReportSystem())
    {
        const std::string where = getWhereIs();
        reports->logEventWithParams("use_get_free", "item_id", m_uniqueName.c_str(), "whereis", where.c_str(), nullptr);
    }

    cGameState* state = getGameState();
    const int32_t now = static_cast<int32_t>(Engine::getClock().wallSeconds());
    // The names with a side effect of their own. Without a game state the posting times are not
    // stored and the rating page is not opened, but the notices are sent and the reward below is
    // granted all the same.
    if (m_uniqueName == "facebookpost")
    {
        if (state)
            state->setLong("last_facebook_posted", now);
        if (iNotices* notices = getNotices())
            notices->notifyKind(19);
    }
    else if (m_uniqueName == "twitter")
    {
        if (state)
            state->setLong("last_twitted", now);
        if (iNotices* notices = getNotices())
            notices->notifyKind(20);
    }
    else if (m_uniqueName == "rateme" && state && state->getInt("rateme_no", 0) == 0)
    {
        Engine::platform::openUrlInBrowser(state->getConfigUrl("RateMeUrl"));
    }

    // getAmount and not m_amount, because a running sharing challenge can change what this bonus
    // pays.
    grantEventReward(m_rewardType, getAmount());
}
