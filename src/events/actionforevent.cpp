// Taking an event from its row.
#include "events/actionforevent.h"

#include "events/eventinfo.h"
#include "events/eventsstore.h"

bool cActionForEvent::execute()
{
    cEventsStore* store = getEventsStore();
    cEventInfo* event = store ? store->findEventById(m_eventId) : nullptr;
    if (!event || event->isDone())
        return false;
    event->markDone();
    return true;
}
