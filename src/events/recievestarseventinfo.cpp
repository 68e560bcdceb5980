// Receive-stars records in the events file.
#include "events/recievestarseventinfo.h"

#include "common/readranges.h"

#include "boundedconvert.h"
#include "convert.h"
#include "xml/xml.h"

// Carries the number of stars through the events file: the constructor reads "stars" with the
// bounds 0 and kMostAmount, and save writes it back after the base attributes, so a stored gift
// loads again.
cRecieveStarsEventInfo::cRecieveStarsEventInfo(Engine::iXML* element) : cEventInfo(element)
{
    m_eventType = kEventRecieveStars;
    if (element)
        wstringToIntWithin(m_stars, element->getAttribute("stars"), 0, readRanges::kMostAmount);
}

void cRecieveStarsEventInfo::save(Engine::cXML* element)
{
    cEventInfo::save(element);
    setXmlAttribute(element, "stars", std::to_wstring(m_stars));
}

Engine::iXML* cRecieveStarsEventInfo::getMessageLayout() const
{
    return findMessageLayout("recieve_stars");
}
