// The message centre, the shop and the selection screen as the tournament's way to its selector
// sees them.
#include "shell/tournamentscreens.h"

#include "common/shellstate.h"
#include "messagecenter/messagecenter.h"
#include "missionselector/selectionmanager.h"
#include "shop/shopextendedview.h"
#include "tournament/tournamentnavigation.h"

namespace
{
    // The cast gives null both when no shop screen exists and when the screen is of another type,
    // so each caller checks the result.
    cShopExtendedView* shopScreen()
    {
        return dynamic_cast<cShopExtendedView*>(getModeScreen(kModeShop));
    }

    bool hideMessageCentre()
    {
        cMessageCenter* center = getMessageCenter();
        if (!center)
            return false;
        center->hide();
        return true;
    }

    // kModeNone stands for having no shop screen to ask.
    int shopReturnMode()
    {
        const cShopExtendedView* shop = shopScreen();
        return shop ? shop->getReturnMode() : kModeNone;
    }

    bool closeShop()
    {
        cShopExtendedView* shop = shopScreen();
        // Id 0 means there is nothing to close with: a missing shop and a shop without a "close"
        // child both end in false, and no request is made.
        const int close = shop ? shop->getChildId("close") : 0;
        if (close == 0)
            return false;
        shop->requestClose(close);
        return true;
    }

    // Without a selection screen the call does nothing, and the caller is not told.
    void setSelectionMode(int subMode)
    {
        if (auto* selection = dynamic_cast<cSelectionManager*>(getModeScreen(kModeSelection)))
            selection->setMode(subMode);
    }
}

void installShellTournamentScreens()
{
    // The callbacks are matched by position, so their order must follow the members that the
    // receiving type declares.
    installTournamentScreens({hideMessageCentre, shopReturnMode, closeShop, setSelectionMode});
}
