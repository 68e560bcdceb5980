// The table of makers and tower handlers of the self-driven hints, one slot per id.
#include "common/tutorialmakers.h"

#include "common/gamestate.h"
#include "common/tutorial.h"
#include "common/tutorialmanager.h"

namespace
{
    // Ids 0 to 31 match the bits of the tutorial manager's 32-bit masks.
    constexpr int kSlots = 32;
    TutorialMaker s_makers[kSlots] = {};
    TutorialTowerRemovedHandler s_towerRemoved[kSlots] = {};
    TutorialTowerTargetHandler s_towerTarget[kSlots] = {};
    TutorialCancelHandler s_cancel[kSlots] = {};

    // Both bounds matter because id is signed: -1 and 32 would each index outside the tables.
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

void setTutorialTowerTargetHandler(int id, TutorialTowerTargetHandler handler)
{
    if (inRange(id))
        s_towerTarget[id] = handler;
}

void setTutorialCancelHandler(int id, TutorialCancelHandler handler)
{
    if (inRange(id))
        s_cancel[id] = handler;
}

// Live hints stay in the manager's list, but it can make no self-driven hint until that id's maker
// is registered again, and live tower hints no longer hear of removed towers.
void clearTutorialMakers()
{
    for (int id = 0; id < kSlots; ++id)
    {
        s_makers[id] = nullptr;
        s_towerRemoved[id] = nullptr;
        s_towerTarget[id] = nullptr;
        s_cancel[id] = nullptr;
    }
}

void pointTowerHint(cTutorial* tutorial, cTowerBase* tower, cTowerInfo* towerInfo)
{
    // The slot comes from the step's own id, so a step reaches only the handler registered for it;
    // the null and range tests must come before the table read.
    if (tutorial && inRange(tutorial->getId()) && s_towerTarget[tutorial->getId()])
        s_towerTarget[tutorial->getId()](tutorial, tower, towerInfo);
}

void cancelTowerHint(int id)
{
    const cTutorialManager* tutorials = getTutorialManager();
    cTutorial* tutorial = tutorials ? tutorials->getTutorial(id) : nullptr;
    // A hint that was never made, or has already finished and been deleted, gives a null step
    // here, so its handler is not called.
    if (tutorial && inRange(id) && s_cancel[id])
        s_cancel[id](tutorial);
}
