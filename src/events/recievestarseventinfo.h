// cRecieveStarsEventInfo: a pending gift of stars, posted by the reminder; its action in the
// message centre pays the stars.
#pragma once

#include "events/eventinfo.h"

class cActionForEvent;

class cRecieveStarsEventInfo : public cEventInfo
{
public:
    // A gift of that many stars, without a unique name.
    explicit cRecieveStarsEventInfo(int stars) : cEventInfo(kEventRecieveStars, std::string()), m_stars(stars) {}
    // A gift from the events file: the base attributes and "stars" (0 when absent).
    explicit cRecieveStarsEventInfo(Engine::iXML* element);

    // The base attributes, then "stars".
    void save(Engine::cXML* element) override;
    // "recieve_stars" under "messages" of the message centre's layout, or null.
    Engine::iXML* getMessageLayout() const;
    // The handler that pays the stars, carrying the gift's id. The caller owns it.
    cActionForEvent* createAction() const;

    int m_stars = 0;
};
