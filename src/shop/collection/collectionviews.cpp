// The collections screens as the hero lists see them: the shop's collections page registers its
// management view; the edit view is not built yet.
#include "shop/collection/collectionviews.h"

#include "debug.h"

namespace
{
    cCommanderManagementView* g_pageView = nullptr;
    InviteViewFactory g_inviteViewFactory = nullptr;
}

cCommanderManagementView* findSlotManagementView()
{
    if (!g_pageView)
        Engine::debugLog("hero lists: no collections screen holds a management view");
    return g_pageView;
}

void setSlotManagementView(cCommanderManagementView* view)
{
    g_pageView = view;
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

void setInviteViewFactory(InviteViewFactory factory)
{
    g_inviteViewFactory = factory;
}

cTemplateDialog* createInviteView(cTowersListControl* owner)
{
    return g_inviteViewFactory ? g_inviteViewFactory(owner) : nullptr;
}
