// The way from the message centre to the tournament selector, and the dialogs' makers.
#include "tournament/tournamentnavigation.h"

#include "common/loader/screen.h"
#include "common/shellstate.h"
#include "engine/reportsystem.h"
#include "messagecenter/messagecenter.h"
#include "missionselector/selectionmanager.h"
#include "shop/shopextendedview.h"
#include "tournament/tournamentnotificationqueue.h"
#include "tournament/tournamentovertake.h"

namespace
{
    constexpr int kTournamentSubMode = 3;

    void reportTournamentTap()
    {
        if (Engine::iReportSystem* reports = Engine::getReportSystem())
            reports->logEventWithParams("tap_tournament_in_mainmenu", static_cast<const char*>(nullptr));
    }

    // The shop closes as if its "close" were pressed; false when it has no such child.
    bool closeShop(cShopExtendedView& shop)
    {
        const int close = shop.getChildId("close");
        if (close == 0)
            return false;
        shop.requestClose(close);
        return true;
    }

    void leaveForTournaments(bool reportOverSelection)
    {
        cMessageCenter* center = getMessageCenter();
        if (!center)
            return;
        center->hide();
        switch (appMode)
        {
        case kModeShop:
        {
            auto* shop = dynamic_cast<cShopExtendedView*>(getModeScreen(kModeShop));
            if (!shop)
                return;
            if (shop->getReturnMode() == kModeMission)
            {
                if (!closeShop(*shop))
                    return;
                if (cScreen* battle = getModeScreen(kModeMission))
                    battle->storeHeroSlots();
                getModeLinks().selectionStartMode = kTournamentSubMode;
            }
            else if (shop->getReturnMode() == kModeSelection)
            {
                closeShop(*shop);
                getModeLinks().selectionStartMode = kTournamentSubMode;
                if (auto* selection = dynamic_cast<cSelectionManager*>(getModeScreen(kModeSelection)))
                    selection->setMode(kTournamentSubMode);
                reportTournamentTap();
            }
            return;
        }
        case kModeSelection:
            if (reportOverSelection)
                reportTournamentTap();
            return;
        case kModeMission:
            return;
        default:
            reportTournamentTap();
            return;
        }
    }
}

void goToTournaments()
{
    leaveForTournaments(false);
}

void goToTournamentsCallback(void*)
{
    leaveForTournaments(true);
}

void hideMessageCentreCallback(void*)
{
    if (cMessageCenter* center = getMessageCenter())
        center->hide();
}

void installTournamentDialogs()
{
    setTournamentOvertakeMaker(&makeTournamentOvertake);
}
