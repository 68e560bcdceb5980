// The base event record: reading and writing its element, done and reset.
#include "events/eventinfo.h"

#include "events/eventsstore.h"

#include "common/analytics.h"
#include "common/reward.h"
#include "common/xmldocuments.h"

#include "boundedconvert.h"
#include "convert.h"
#include "textencoding.h"
#include "xml/xml.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>

namespace
{
    // What a damaged "identity" reads as: no identity can look like it.
    constexpr const char* kDamagedIdentity = "(damaged)";

    // A stamp of this run that no other run shares (a random 64-bit value) and the count of
    // records made in it.
    std::string newRecordIdentity()
    {
        static const uint64_t run = [] {
            std::random_device device;
            const uint64_t time = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                                  static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
            return (static_cast<uint64_t>(device()) << 32 ^ device()) ^ time * 0x9e3779b97f4a7c15ull;
        }();
        static uint64_t count = 0;
        char text[48];
        std::snprintf(text, sizeof text, "%016llx-%llx", static_cast<unsigned long long>(run),
                      static_cast<unsigned long long>(++count));
        return text;
    }
}

cEventInfo::cEventInfo(int eventType, const std::string& uniqueName)
    : m_uniqueName(uniqueName), m_eventType(eventType), m_identity(newRecordIdentity())
{
}

cEventInfo::cEventInfo(Engine::iXML* element)
{
    if (!element)
        return;
    // The type and the id are compared only for equality.
    wstringToIntWithin(m_eventType, element->getAttribute("event_type"), std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    unsigned int id = static_cast<uint32_t>(m_id);
    wstringToUIntWithin(id, element->getAttribute("id"), 0, std::numeric_limits<unsigned int>::max());
    m_id = static_cast<int32_t>(id);
    wstringToBool(m_isOld, element->getAttribute("is_old"));
    // The whole name: the defaults give names whole, so a name cut at a blank would never be found
    // again and its default would be posted anew at every start.
    const std::wstring& name = element->getAttribute("unique_name");
    if (!name.empty())
        m_uniqueName = Engine::wideToUtf8(name);
    wstringToBool(m_isDone, element->getAttribute("is_done"));
    // Kept when it is plain text of a sane length. A damaged one can no longer name the record's
    // payment: the record is marked so, for good (the mark is written back as it reads).
    if (element->getAttributes().count("identity") != 0)
    {
        const std::string identity = Engine::wideToUtf8(element->getAttribute("identity"));
        if (!identity.empty() && identity.size() <= 64 &&
            std::all_of(identity.begin(), identity.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; }))
            m_identity = identity;
        else
            m_identity = kDamagedIdentity;
    }
}

std::string cEventInfo::getPaymentKey() const
{
    if (m_identity == kDamagedIdentity)
        return std::string();
    return "record " + (m_identity.empty() ? std::to_string(m_id) : m_identity);
}

void cEventInfo::save(Engine::cXML* element)
{
    setXmlAttribute(element, "id", std::to_wstring(m_id));
    setXmlAttribute(element, "event_type", std::to_wstring(m_eventType));
    setXmlAttribute(element, "is_old", m_isOld ? L"1" : L"0");
    setXmlAttribute(element, "unique_name", Engine::utf8ToWide(m_uniqueName));
    setXmlAttribute(element, "is_done", m_isDone ? L"1" : L"0");
    if (!m_identity.empty())
        setXmlAttribute(element, "identity", Engine::utf8ToWide(m_identity));
}

void cEventInfo::markDone()
{
    if (isDone())
        return;
    m_isDone = true;
    if (cEventsStore* store = getEventsStore())
        store->postEvent(this, 2);
}

void cEventInfo::reset()
{
    m_isDone = false;
    m_isOld = false;
    if (cEventsStore* store = getEventsStore())
        store->postEvent(this, 0);
}

void grantEventReward(int rewardType, int amount)
{
    if (rewardType == 1)
        trackReceiveStars(amount, "reward");
    else if (rewardType == 2)
        trackReceiveCoins(amount, "reward");
    else
        return;
    addReward(rewardType, amount, true);
}

void setXmlAttribute(Engine::cXML* element, const char* name, const std::wstring& value)
{
    if (element)
        element->getAttributes()[name] = value;
}

Engine::iXML* findMessageLayout(const std::string& name)
{
    Engine::iXML* document = openDataXml("message_center/message_center.xml");
    Engine::iXML* messages = nullptr;
    Engine::iXML* layout = nullptr;
    if (!document || !document->getChild("messages", messages) || !messages || !messages->getChild(name, layout))
        return nullptr;
    return layout;
}
