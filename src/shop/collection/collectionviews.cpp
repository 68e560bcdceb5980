// The collections screens as the hero lists see them: none is built yet.
#include "shop/collection/collectionviews.h"

#include "debug.h"

cCommanderManagementView* findSlotManagementView()
{
    Engine::debugLog("hero lists: no collections screen holds a management view");
    return nullptr;
}

bool requestStarsFromEditView()
{
    Engine::debugLog("hero lists: no collections edit view to ask for stars");
    return false;
}

bool requestCoinsFromEditView()
{
    Engine::debugLog("hero lists: no collections edit view to ask for coins");
    return false;
}
