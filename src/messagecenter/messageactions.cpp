// The message rows' actions by record kind.
#include "messagecenter/messageactions.h"

#include "events/actionforevent.h"
#include "events/eventinfo.h"
#include "events/freemoneyaction.h"
#include "events/freemoneyeventinfo.h"
#include "messagecenter/messagecenter.h"

cActionForEvent* createMessageAction(cEventInfo& event)
{
    switch (event.getEventType())
    {
    case kEventFreeMoney:
        // A free-money record without an action of its own shows a row without one.
        if (auto* money = dynamic_cast<cFreeMoneyEventInfo*>(&event))
            return createFreeMoneyAction(*money);
        return nullptr;
    default:
        return createPlainMessageAction(event);
    }
}

void installMessageActions()
{
    setMessageActionMaker(&createMessageAction);
}
