// The seasonal managers' global pointers.
#include "events/seasonalmanagers.h"

namespace
{
    cHalloween2014Manager* s_halloween2014 = nullptr;
    cNewYear2015Manager* s_newYear2015 = nullptr;
}

cHalloween2014Manager* getHalloween2014Manager()
{
    return s_halloween2014;
}

void setHalloween2014Manager(cHalloween2014Manager* manager)
{
    s_halloween2014 = manager;
}

cNewYear2015Manager* getNewYear2015Manager()
{
    return s_newYear2015;
}

void setNewYear2015Manager(cNewYear2015Manager* manager)
{
    s_newYear2015 = manager;
}
