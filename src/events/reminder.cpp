// The reminder: its settings, the two-minute check and the gift of stars.
#include "events/reminder.h"

#include "common/textmessages.h"
#include "common/readranges.h"
#include "events/eventsstore.h"
#include "events/recievestarseventinfo.h"

#include "config/stringmanager.h"
#include "boundedconvert.h"
#include "convert.h"
#include "mathutil.h"
#include "xml/xml.h"

namespace
{
    constexpr float kCheckSeconds = 120.0f;

    // Not owned here: setReminder only swaps the pointer and deletes nothing.
    cReminder* s_reminder = nullptr;
    // Kept outside the object, so a request can be made before a reminder exists and waits for the
    // next update.
    bool s_giftRequested = false;
}

cReminder* getReminder()
{
    return s_reminder;
}

void setReminder(cReminder* reminder)
{
    s_reminder = reminder;
}

cReminder::cReminder(Engine::iXML* document)
{
    load(document);
}

void cReminder::load(Engine::iXML* document)
{
    Engine::iXML* event = nullptr;
    // Without an "event" child the text and numbers keep their initial values.
    if (!document || !document->getChild("event", event) || !event)
        return;
    const std::wstring& key = event->getAttribute("string");
    Engine::iStringManager* strings = Engine::iStringManager::getInstance();
    // Without a string manager the key itself serves as the text.
    m_text = strings ? strings->getString(key) : key;
    // Seconds, up to a year.
    wstringToIntWithin(m_startupPeriod, event->getAttribute("startup_period"), 0, 365 * 24 * 3600);
    wstringToIntWithin(m_stars, event->getAttribute("stars"), 0, readRanges::kMostAmount);
}

void cReminder::update(float)
{
    // A request is served at once, even while the countdown runs. Several requests before one
    // update give a single gift, as the flag only remembers that one was asked for.
    if (s_giftRequested)
    {
        giveGift();
        s_giftRequested = false;
        m_countdown.start(kCheckSeconds);
        return;
    }
    if (m_countdown.getTimeLeft() > 0.0f)
        return;
    m_countdown.start(kCheckSeconds);
}

void cReminder::giveGift()
{
    m_countdown.start(kCheckSeconds);
    // The amount is copied into the record now, so a later load does not change a gift already
    // posted. Without a store nothing is posted.
    if (cEventsStore* store = getEventsStore())
        store->postEvent(new cRecieveStarsEventInfo(m_stars), 0);
}

void cReminder::getMessageText(std::wstring& out)
{
    const std::string entry = "starsevent" + std::to_string(Engine::randomInt(0, 4));
    out = findTextMessage("common/messages.xml", entry);
}

void cReminder::requestGift()
{
    s_giftRequested = true;
}

bool cReminder::isGiftRequested()
{
    return s_giftRequested;
}
