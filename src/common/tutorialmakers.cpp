// The table of makers and tower-removed handlers of the self-driven hints, one slot per id.
#include "common/tutorialmakers.h"

namespace
{
    constexpr int kSlots = 32;
    TutorialMaker s_makers[kSlots] = {};
    TutorialTowerRemovedHandler s_towerRemoved[kSlots] = {};

    bool inRange(int id) { return id >= 0 && id < kSlots; }
}

void setTutorialMaker(int id, TutorialMaker maker)
{
    if (inRange(id))
        s_makers[id] = maker;
}

TutorialMaker getTutorialMaker(int id)
{
    return inRange(id) ? s_makers[id] : nullptr;
}

void setTutorialTowerRemovedHandler(int id, TutorialTowerRemovedHandler handler)
{
    if (inRange(id))
        s_towerRemoved[id] = handler;
}

TutorialTowerRemovedHandler getTutorialTowerRemovedHandler(int id)
{
    return inRange(id) ? s_towerRemoved[id] : nullptr;
}

void clearTutorialMakers()
{
    for (int id = 0; id < kSlots; ++id)
    {
        s_makers[id] = nullptr;
        s_towerRemoved[id] = nullptr;
    }
}
