// Leaving the message centre for the tournament selector, by the screen below it: the shop
// closes towards the selector (over a battle only when it has "close"), the battle and the
// selection screen keep their screen, and the tap is reported where the way leads from a menu.
#include "shoptestkit.h"

#include "events/eventsstore.h"
#include "messagecenter/messagecenter.h"
#include "shell/tournamentscreens.h"
#include "tournament/tournamentnavigation.h"
#include "ui/dialogsmanager.h"

namespace
{
    using namespace shoptest;

    class TournamentNavigation : public ShopTest
    {
    protected:
        void SetUp() override
        {
            // The centre's layout is in the content before the kit starts it.
            copyGameData("message_center");
            ShopTest::SetUp();
            // The way reaches the message centre, the shop and the selection through the shell.
            installShellTournamentScreens();
            m_events = std::make_unique<cEventsStore>();
            setEventsStore(m_events.get());
            getModeLinks().selectionStartMode = 1;
        }
        void TearDown() override
        {
            setMessageCenter(nullptr);
            m_center.reset();
            setEventsStore(nullptr);
            m_events.reset();
            getModeLinks().selectionStartMode = 1;
            ShopTest::TearDown();
        }

        void openCenter()
        {
            if (!m_center)
            {
                m_center = std::make_unique<cMessageCenter>();
                setMessageCenter(m_center.get());
            }
            m_center->show();
            for (int i = 0; i < 30; ++i)
                managerFrame();
            // Else every "gone" below would hold without a hide.
            EXPECT_TRUE(g_dialogsManager->isOpen(m_center.get())) << "the centre's layout is loaded";
        }
        // Whether the centre has gone once its closing ran.
        bool centreGone()
        {
            for (int i = 0; i < 30; ++i)
                managerFrame();
            return !g_dialogsManager->isOpen(m_center.get());
        }
        int taps()
        {
            int count = 0;
            for (const auto& event : m_reports.events())
                count += event.name == "tap_tournament_in_mainmenu" ? 1 : 0;
            return count;
        }

        std::unique_ptr<cEventsStore> m_events;
        std::unique_ptr<cMessageCenter> m_center;
    };

    TEST_F(TournamentNavigation, WithoutTheMessageCentreNothingHappens)
    {
        appMode = kModeMainMenu;
        goToTournaments();
        goToTournamentsCallback(nullptr);
        hideMessageCentreCallback(nullptr);
        EXPECT_EQ(taps(), 0);
    }

    TEST_F(TournamentNavigation, WithoutTheShellsScreensTheCentreStays)
    {
        installTournamentScreens({});
        appMode = kModeMainMenu;
        openCenter();
        goToTournaments();
        goToTournamentsCallback(nullptr);
        hideMessageCentreCallback(nullptr);
        EXPECT_FALSE(centreGone());
        EXPECT_EQ(taps(), 0);
    }

    TEST_F(TournamentNavigation, OverABattleOrTheSelectionOnlyTheCentreHides)
    {
        for (int mode : {kModeMission, kModeSelection})
        {
            appMode = mode;
            openCenter();
            goToTournaments();
            EXPECT_TRUE(centreGone()) << mode;
            EXPECT_EQ(getModeLinks().selectionStartMode, 1);
        }
        EXPECT_EQ(taps(), 0);
        // The callback also reports over the selection screen; from the main menu both report.
        openCenter();
        goToTournamentsCallback(nullptr);
        EXPECT_EQ(taps(), 1);
        appMode = kModeMainMenu;
        openCenter();
        goToTournaments();
        EXPECT_TRUE(centreGone());
        EXPECT_EQ(taps(), 2);
        openCenter();
        hideMessageCentreCallback(nullptr);
        EXPECT_TRUE(centreGone());
    }

    TEST_F(TournamentNavigation, TheShopClosesTowardsTheSelector)
    {
        // Over the selection screen: closed as by its "close", the selector next, reported.
        openShop();
        openCenter();
        goToTournaments();
        EXPECT_TRUE(centreGone());
        EXPECT_EQ(getModeLinks().selectionStartMode, 3);
        EXPECT_EQ(taps(), 1);
        shopFrame();
        EXPECT_EQ(appMode, kModeSelection);

        // Over a battle: closed back to the battle, nothing reported.
        getModeLinks().selectionStartMode = 1;
        openShop();
        m_shop->setReturnMode(kModeMission);
        openCenter();
        goToTournamentsCallback(nullptr);
        EXPECT_TRUE(centreGone());
        EXPECT_EQ(getModeLinks().selectionStartMode, 3);
        EXPECT_EQ(taps(), 1);
        shopFrame();
        EXPECT_EQ(appMode, kModeMission);
    }

    TEST_F(TournamentNavigation, AShopOverABattleWithoutCloseStays)
    {
        // A shop whose layout has no "close" (not loaded): only the centre hides.
        appMode = kModeShop;
        m_shop->setReturnMode(kModeMission);
        openCenter();
        goToTournaments();
        EXPECT_TRUE(centreGone());
        EXPECT_EQ(getModeLinks().selectionStartMode, 1);
        shopFrame();
        EXPECT_EQ(appMode, kModeShop);
        EXPECT_EQ(taps(), 0);
    }
}
