// cRecieveStarsEventInfo: a pending gift of stars, posted by the reminder; its action in the
// message centre pays the stars.
#pragma once

#include "events/eventinfo.h"

class cRecieveStarsEventInfo : public cEventInfo
{
public:
    // A gift of that many stars, without a unique name.
    explicit cRecieveStarsEventInfo(int stars) : cEventInfo(kEventRecieveStars, std::string()), m_stars(stars) {}
    // A gift from the events file: the base attributes and "stars" (0 when absent).
    explicit cRecieveStarsEventInfo(Engine::iXML* element);

    // The base attributes, then "stars".
    void save(Engine::cXML* element) override;

    int m_stars = 0;
};
