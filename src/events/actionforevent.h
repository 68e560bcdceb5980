// The command handler of an event's row: it keeps the id of its event in the events store and,
// on the row's command, takes the event (marks it done, which runs the event's action and pays
// its reward).
#pragma once

#include "gui/commandhandler.h"

#include <cstdint>

class cActionForEvent : public cCommandHandler
{
public:
    // Finds the event by its id and marks it done; false when the store or the event is gone or
    // the event was done already.
    virtual bool execute();

    // The id of the event in the events store.
    int32_t m_eventId = 0;
};
