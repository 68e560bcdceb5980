// The collections screens as the hero lists see them: the shop's collections page registers its
// management view and its lists' rebuild, the collections edit view itself.
#include "shop/collection/collectionviews.h"

#include "debug.h"

namespace
{
    cCommanderManagementView* g_pageView = nullptr;
    CollectionsPageRefresh g_pageRefresh = nullptr;
    iCollectionsEditRequests* g_editView = nullptr;

    // The edit view counts while the player sees it: once closed, the page's lists must not
    // reach the hidden view's management view or currencies bar.
    iCollectionsEditRequests* shownEditView()
    {
        return g_editView && g_editView->isShownToPlayer() ? g_editView : nullptr;
    }
}

cCommanderManagementView* findSlotManagementView()
{
    if (iCollectionsEditRequests* editView = shownEditView(); editView && editView->getSlotManagementView())
        return editView->getSlotManagementView();
    if (!g_pageView)
        Engine::debugLog("hero lists: no collections screen holds a management view");
    return g_pageView;
}

void setSlotManagementView(cCommanderManagementView* view)
{
    g_pageView = view;
}

void setCollectionsPageRefresh(CollectionsPageRefresh refresh)
{
    g_pageRefresh = refresh;
}

void refreshCollectionsPage()
{
    if (g_pageRefresh)
        g_pageRefresh();
}

void setCollectionsEditRequests(iCollectionsEditRequests* view)
{
    g_editView = view;
}

bool requestStarsFromEditView()
{
    iCollectionsEditRequests* editView = shownEditView();
    if (editView)
        editView->requestStars();
    return editView != nullptr;
}

bool requestCoinsFromEditView()
{
    iCollectionsEditRequests* editView = shownEditView();
    if (editView)
        editView->requestCoins();
    return editView != nullptr;
}
