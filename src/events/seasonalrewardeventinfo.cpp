// The seasonal reward records and their message layouts.
#include "events/seasonalrewardeventinfo.h"


// Restores the seasonal reward records from XML. The base constructor reads the element first and
// the kind is set afterwards, so it is fixed by the class; each record finds its message layout by
// name.
cRecieveHalloweenEventInfo::cRecieveHalloweenEventInfo(Engine::iXML* element) : cEventInfo(element)
{
    m_eventType = kEventRecieveHalloween;
}

Engine::iXML* cRecieveHalloweenEventInfo::getMessageLayout() const
{
    return findMessageLayout("recieve_halloween_rewards");
}

cRecieveNewYear2015EventInfo::cRecieveNewYear2015EventInfo(Engine::iXML* element) : cEventInfo(element)
{
    m_eventType = kEventRecieveNewYear2015;
}

Engine::iXML* cRecieveNewYear2015EventInfo::getMessageLayout() const
{
    return findMessageLayout("recieve_newyear_2015_rewards");
}
