// The records telling the player that a seasonal event's rewards wait in the message centre:
// Halloween 2014 (kind 7) and New Year 2015 (kind 8). They keep the base attributes only.
#pragma once

#include "events/eventinfo.h"

class cActionForEvent;

class cRecieveHalloweenEventInfo : public cEventInfo
{
public:
    cRecieveHalloweenEventInfo() : cEventInfo(kEventRecieveHalloween, std::string()) {}
    explicit cRecieveHalloweenEventInfo(const std::string& uniqueName) : cEventInfo(kEventRecieveHalloween, uniqueName) {}
    explicit cRecieveHalloweenEventInfo(Engine::iXML* element);

    // "recieve_halloween_rewards" under "messages" of the message centre's layout, or null.
    Engine::iXML* getMessageLayout() const;
    // The handler that presents the season's rewards, carrying the record's id. The caller owns it.
    cActionForEvent* createAction() const;
};

class cRecieveNewYear2015EventInfo : public cEventInfo
{
public:
    cRecieveNewYear2015EventInfo() : cEventInfo(kEventRecieveNewYear2015, std::string()) {}
    explicit cRecieveNewYear2015EventInfo(const std::string& uniqueName) : cEventInfo(kEventRecieveNewYear2015, uniqueName) {}
    explicit cRecieveNewYear2015EventInfo(Engine::iXML* element);

    // "recieve_newyear_2015_rewards" under "messages" of the message centre's layout, or null.
    Engine::iXML* getMessageLayout() const;
    // The handler that presents the season's rewards, carrying the record's id. The caller owns it.
    cActionForEvent* createAction() const;
};
