// The base event record: reading and writing its element, done and reset.
#include "events/eventinfo.h"

#include "events/eventsstore.h"

#include "common/analytics.h"
#include "common/reward.h"
#include "common/xmldocuments.h"

#include "convert.h"
#include "textencoding.h"
#include "xml/xml.h"

cEventInfo::cEventInfo(int eventType, const std::string& uniqueName) : m_uniqueName(uniqueName), m_eventType(eventType) {}

cEventInfo::cEventInfo(Engine::iXML* element)
{
    if (!element)
        return;
    wstringToInt(m_eventType, element->getAttribute("event_type"));
    unsigned int id = 0;
    if (wstringToUInt(id, element->getAttribute("id")))
        m_id = static_cast<int32_t>(id);
    wstringToBool(m_isOld, element->getAttribute("is_old"));
    // The whole name: the defaults give names whole, so a name cut at a blank would never be found
    // again and its default would be posted anew at every start.
    const std::wstring& name = element->getAttribute("unique_name");
    if (!name.empty())
        m_uniqueName = Engine::wideToUtf8(name);
    wstringToBool(m_isDone, element->getAttribute("is_done"));
}

void cEventInfo::save(Engine::cXML* element)
{
    setXmlAttribute(element, "id", std::to_wstring(m_id));
    setXmlAttribute(element, "event_type", std::to_wstring(m_eventType));
    setXmlAttribute(element, "is_old", m_isOld ? L"1" : L"0");
    setXmlAttribute(element, "unique_name", Engine::utf8ToWide(m_uniqueName));
    setXmlAttribute(element, "is_done", m_isDone ? L"1" : L"0");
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
