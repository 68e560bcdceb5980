// Simple messages: their action name, kept in the events file.
#include "events/simplemessageeventinfo.h"

#include "convert.h"
#include "textencoding.h"
#include "xml/xml.h"

// Carries a message's action name between the events file and the message layout: the constructor
// takes the saved one, getMessageLayout replaces it with the layout's, and save writes whichever
// was read last.
cSimpleMessageEventInfo::cSimpleMessageEventInfo(Engine::iXML* element) : cEventInfo(element)
{
    m_eventType = kEventSimpleMessage;
    if (element)
        wstringToString(m_action, element->getAttribute("action"));
}

void cSimpleMessageEventInfo::save(Engine::cXML* element)
{
    cEventInfo::save(element);
    setXmlAttribute(element, "action", Engine::utf8ToWide(m_action));
}

bool cSimpleMessageEventInfo::canShow() const
{
    return getActionName() != "rescue_deer_action";
}

Engine::iXML* cSimpleMessageEventInfo::getMessageLayout()
{
    Engine::iXML* layout = findMessageLayout(m_uniqueName);
    if (!layout)
        return nullptr;
    // Cleared first so that a layout without an action leaves no earlier one behind; getActionName
    // then falls back to the unique name.
    m_action.clear();
    wstringToString(m_action, layout->getAttribute("action"));
    return layout;
}
