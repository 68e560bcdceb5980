// The base event record: reading and writing its element, done and reset.
#include "events/eventinfo.h"

#include "events/eventsstore.h"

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
    wstringToString(m_uniqueName, element->getAttribute("unique_name"));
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

void setXmlAttribute(Engine::cXML* element, const char* name, const std::wstring& value)
{
    if (element)
        element->getAttributes()[name] = value;
}
