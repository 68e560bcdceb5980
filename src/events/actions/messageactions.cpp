// The message rows' actions by record kind: each kind's own maker, a share challenge's dialog
// opener, and the plain action for a record of no known class; and the free-money rows' actions
// that the bank's free page takes.
#include "events/actions/messageactions.h"

#include "bank/freepage.h"
#include "events/actionforevent.h"
#include "events/actions/freemoneyaction.h"
#include "events/actions/sharewithfriendsactions.h"
#include "events/eventinfo.h"
#include "events/freemoneyeventinfo.h"
#include "events/friendseventinfo.h"
#include "events/recievestarseventinfo.h"
#include "events/seasonalrewardeventinfo.h"
#include "events/simplemessageeventinfo.h"
#include "events/tournamenteventinfo.h"
#include "messagecenter/messagecenter.h"

namespace
{
    template <typename tRecord>
    cActionForEvent* madeBy(cEventInfo& event)
    {
        auto* record = dynamic_cast<tRecord*>(&event);
        return record ? record->createAction() : createPlainMessageAction(event);
    }

    cActionForEvent* makeFreeOfferAction(const cFreeMoneyEventInfo& record)
    {
        return record.createAction();
    }

    void updateFreeOfferAmount(cActionForEvent* action)
    {
        if (auto* money = dynamic_cast<cFreeMoneyAction*>(action))
            money->updateAmount();
    }
}

cActionForEvent* createMessageAction(cEventInfo& event)
{
    switch (event.getEventType())
    {
    case kEventFreeMoney:
        // A free-money record without an action of its own shows a row without one.
        if (auto* money = dynamic_cast<cFreeMoneyEventInfo*>(&event))
            return money->createAction();
        return nullptr;
    case kEventRecieveStars:
        return madeBy<cRecieveStarsEventInfo>(event);
    case kEventSimpleMessage:
        return madeBy<cSimpleMessageEventInfo>(event);
    case kEventShareWithFriends:
    {
        auto* action = new cOpenShareDialogAction();
        action->m_eventId = event.m_id;
        return action;
    }
    case kEventTournament:
        return madeBy<cTournamentEventInfo>(event);
    case kEventFriends:
        return madeBy<cFriendsEventInfo>(event);
    case kEventRecieveHalloween:
        return madeBy<cRecieveHalloweenEventInfo>(event);
    case kEventRecieveNewYear2015:
        return madeBy<cRecieveNewYear2015EventInfo>(event);
    default:
        return createPlainMessageAction(event);
    }
}

void installMessageActions()
{
    setMessageActionMaker(&createMessageAction);
    sFreeOfferActions offers;
    offers.make = &makeFreeOfferAction;
    offers.updateAmount = &updateFreeOfferAmount;
    setFreeOfferActions(offers);
}
