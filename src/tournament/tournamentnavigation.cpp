// The way from the message centre to the tournament selector.
#include "tournament/tournamentnavigation.h"

#include "common/loader/screen.h"
#include "common/shellstate.h"
#include "debug.h"
#include "engine/reportsystem.h"

namespace
{
    constexpr int kTournamentSubMode = 3;

    // Every call is null until the shell installs its own, so the helpers below test each pointer
    // and answer as if that screen did not exist.
    sTournamentScreens s_screens;

    void reportTournamentTap()
    {
        if (Engine::iReportSystem* reports = Engine::getReportSystem())
            reports->logEventWithParams("tap_tournament_in_mainmenu", static_cast<const char*>(nullptr));
    }

    bool hideMessageCentre()
    {
        if (!s_screens.hideMessageCentre)
        {
            Engine::debugLog("(WW) The tournament's screens are not installed; the message centre stays");
            return false;
        }
        return s_screens.hideMessageCentre();
    }

    int shopReturnMode()
    {
        return s_screens.shopReturnMode ? s_screens.shopReturnMode() : kModeNone;
    }

    bool closeShop()
    {
        return s_screens.closeShop && s_screens.closeShop();
    }

    void setSelectionMode(int subMode)
    {
        if (s_screens.setSelectionMode)
            s_screens.setSelectionMode(subMode);
    }

    // Nothing else happens unless the message centre was really hidden. After that appMode
    // decides, and for the shop also the mode it would return to, because the shop may lie over a
    // battle or over the selection screen.
    void leaveForTournaments(bool reportOverSelection)
    {
        if (!hideMessageCentre())
            return;
        switch (appMode)
        {
        case kModeShop:
            switch (shopReturnMode())
            {
            case kModeMission:
                // A shop that cannot close ends the way here, before the hero slots or the start
                // mode are touched. A successful request only takes effect on the shop's next
                // update, so both are stored while the shop is still open.
                if (!closeShop())
                    return;
                if (cScreen* battle = getModeScreen(kModeMission))
                    battle->storeHeroSlots();
                getModeLinks().selectionStartMode = kTournamentSubMode;
                return;
            case kModeSelection:
                closeShop();
                // The sub-mode is set twice on purpose: as the start mode in the shared links, and
                // directly on a selection screen that already exists.
                getModeLinks().selectionStartMode = kTournamentSubMode;
                setSelectionMode(kTournamentSubMode);
                reportTournamentTap();
                return;
            default:
                return;
            }
        case kModeSelection:
            // This flag is the one difference between the two entry points: the dialog callback
            // passes true, the plain call false.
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

void installTournamentScreens(const sTournamentScreens& screens)
{
    s_screens = screens;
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
    hideMessageCentre();
}
