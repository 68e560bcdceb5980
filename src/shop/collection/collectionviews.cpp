// The collections screens as the hero lists see them: the shop's collections page registers its
// management view and its lists' rebuild; the collections edit view is the open one.
#include "shop/collection/collectionviews.h"

#include "debug.h"
#include "shop/collection/collectionseditview.h"

namespace
{
    cCommanderManagementView* g_pageView = nullptr;
    CollectionsPageRefresh g_pageRefresh = nullptr;

    // The edit view counts while the player sees it: once closed, the page's lists must not
    // reach the hidden view's management view or currencies bar.
    cCollectionsEditView* shownEditView()
    {
        cCollectionsEditView* editView = getCollectionsEditView();
        return editView && editView->isVisible() ? editView : nullptr;
    }
}

cCommanderManagementView* findSlotManagementView()
{
    if (cCollectionsEditView* editView = shownEditView(); editView && editView->getSlotManagementView())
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

bool requestStarsFromEditView()
{
    cCollectionsEditView* editView = shownEditView();
    if (editView)
        editView->requestStars();
    return editView != nullptr;
}

bool requestCoinsFromEditView()
{
    cCollectionsEditView* editView = shownEditView();
    if (editView)
        editView->requestCoins();
    return editView != nullptr;
}
