// The interface through which the events store tells the views that follow it (the message
// centre, the bank's free page, the achievements dialog) about each delivered change.
#pragma once

class cEventInfo;

class iEventHandler
{
public:
    virtual ~iEventHandler() = default;
    // One change of a record: 0 added (or new again), 1 changed, 2 done, 3 removed (the record
    // is deleted right after this call and must not be kept).
    virtual void onEvent(cEventInfo* event, int state) = 0;
    // The changes of one delivery (a flush, or the replay to a new handler) have all been told:
    // a view that follows thousands of records can do its building once, here.
    virtual void onEventsDelivered() {}
};
