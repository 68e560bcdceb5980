// The actions of the message centre's rows, made by each record kind's own maker. Built with the
// event actions above the message centre and the bank, which reach them through the makers
// installed here.
#pragma once

class cActionForEvent;
class cEventInfo;

// The action of the event's row by its kind, its event id set; null for a row without one.
cActionForEvent* createMessageAction(cEventInfo& event);
// Makes the message centre's rows take their actions from createMessageAction, and the bank's
// free-page rows theirs from their free-money records.
void installMessageActions();
