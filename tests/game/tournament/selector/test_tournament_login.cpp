// The tournament selector's login dialog (waiting for a player after the social-network button,
// closing when one appears, any other button closing it) and its processed dialog ("ok" sends the
// player back to the worlds, another child leaves it unconfirmed), on the selection screen.
#include "tournamentselectorkit.h"

#include "common/xmlrelease.h"
#include "gfx/gfxanimation.h"
#include "gui/guimanager.h"
#include "tournament/tournamentlogindialog.h"
#include "tournament/tournamentprocesseddialog.h"
#include "ui/dialogsmanager.h"
#include "ui/guilist.h"

namespace
{
    using namespace tournamentselectortest;

    // The login dialog (480 x 320) and the processed dialog (480 x 288) centred on 960 x 640.
    constexpr int kSocialButton[2] = {240 + 40 + 90, 160 + 236 + 28};
    // Each coordinate adds the dialog's corner, the button's place inside the dialog and an offset
    // into the button, so here x is 240 + 260 + 90 = 590 and y is 160 + 236 + 28 = 424.
    constexpr int kCloseButton[2] = {240 + 260 + 90, 160 + 236 + 28};
    // The processed dialog is 288 high, so its corner is at y = (640 - 288) / 2 = 176 and not at
    // the login dialog's 160.
    constexpr int kOkButton[2] = {240 + 150 + 90, 176 + 212 + 28};

    class TournamentLoginTest : public TournamentSelectorTest
    {
    protected:
        // The selector opened by a player without a login or guest mode.
        cLoginDialog& openWithoutPlayer()
        {
            // The manager has to exist before the tournament mode is entered, and the frame after
            // entering gives the selector its chance to bring up the login dialog.
            makeManager(false);
            enter(cSelectionManager::kModeTournament);
            frame();
            EXPECT_NE(selector().getLoginDialog(), nullptr);
            EXPECT_TRUE(selector().getLoginDialog()->isShown());
            return *selector().getLoginDialog();
        }

        bool socialButtonEnabled(cLoginDialog& dialog)
        {
            return dialog.getGui().getObject(cLoginDialog::kCommandSocialLogin)->isEnabled();
        }
    };

    TEST_F(TournamentLoginTest, TheSocialButtonWaitsFifteenSecondsOfFramesWithoutALogin)
    {
        cLoginDialog& dialog = openWithoutPlayer();
        click(kSocialButton[0], kSocialButton[1]);
        EXPECT_FALSE(socialButtonEnabled(dialog));
        EXPECT_TRUE(dialog.getProgressAnimation()->isPlaying());
        // Fourteen one-second frames leave the wait just short of its fifteen seconds, so the
        // button must still be disabled; the single frame after them completes it.
        for (int second = 0; second < 14; ++second)
            frame(1.0f);
        EXPECT_FALSE(socialButtonEnabled(dialog));
        frame(1.0f);
        EXPECT_TRUE(socialButtonEnabled(dialog));
        EXPECT_FALSE(dialog.getProgressAnimation()->isPlaying());
        // Running out of time only gives the button back and stops the animation. The dialog stays
        // open for another try and the screen does not leave the tournament.
        EXPECT_TRUE(dialog.isShown());
        EXPECT_EQ(m_screen->getMode(), cSelectionManager::kModeTournament);
    }

    TEST_F(TournamentLoginTest, APlayerAppearingClosesItAndTheSelectorShowsTheStandings)
    {
        cLoginDialog& dialog = openWithoutPlayer();
        click(kSocialButton[0], kSocialButton[1]);
        // The standings arrive while there is still no player, so they must not produce rows yet.
        // They are not sent again later.
        setStandings({{7, 10}, {3, 20}});
        EXPECT_EQ(selector().getList()->getItemCount(), 0u) << "no rows while nobody takes part";
        // Guest mode is enough to count as a player; the next frame notices it and closes the
        // dialog.
        m_manager->setGuestMode(true);
        frame();
        EXPECT_FALSE(dialog.isShown());
        // Closing also ends the wait started by the click, well before the fifteen seconds are
        // over.
        EXPECT_TRUE(socialButtonEnabled(dialog));
        EXPECT_FALSE(dialog.getProgressAnimation()->isPlaying());
        // Both rows come from the standings set before the player appeared.
        EXPECT_EQ(selector().getList()->getItemCount(), 2u);
        // A guest is not logged in to the social network, so the selector still offers its own
        // login button.
        EXPECT_TRUE(selector().getGui()->getObject(cTournamentSelector::kLoginButton)->isVisible());
        EXPECT_EQ(m_screen->getMode(), cSelectionManager::kModeTournament);
    }

    TEST_F(TournamentLoginTest, AnotherButtonClosesItAndWithoutAPlayerTheScreenGoesBack)
    {
        cLoginDialog& dialog = openWithoutPlayer();
        click(kCloseButton[0], kCloseButton[1]);
        EXPECT_FALSE(dialog.isShown());
        // Closed without a player it would only open again: the player is back at the worlds.
        EXPECT_EQ(m_screen->getMode(), cSelectionManager::kModeWorlds);
        EXPECT_EQ(cTournamentSelector::getCurrent(), nullptr);
    }

    TEST_F(TournamentLoginTest, TheProcessedDialogShowsWhileTheManagerWorksAndOkGoesBack)
    {
        // The flag is set before the mode is entered, so the first frame already finds the manager
        // busy.
        makeManager().m_processing = true;
        enter(cSelectionManager::kModeTournament);
        frame();
        cProcessedDialog* dialog = selector().getProcessedDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isEnabled());
        EXPECT_FALSE(dialog->isConfirmed());
        // These frames let the dialog finish appearing before the click.
        for (int i = 0; i < 30; ++i)
            frame();
        click(kOkButton[0], kOkButton[1]);
        // Going back may take some frames after the click. The loop stops as soon as the mode
        // changes, and the limit of 60 turns a screen that never leaves into a failed expectation
        // instead of a hang.
        for (int i = 0; i < 60 && m_screen->getMode() == cSelectionManager::kModeTournament; ++i)
            frame();
        EXPECT_EQ(m_screen->getMode(), cSelectionManager::kModeWorlds);
    }

    // A processed dialog with a second child beside "ok".
    class TournamentProcessedDialogTest : public TournamentSelectorTest
    {
    protected:
        void prepareFiles() override
        {
            // The two buttons lie far apart, at (150, 212) and (290, 20), so a click meant for one
            // cannot land on the other.
            writeData("missionselector/processed_test.xml",
                      "<processed size=\"480,288\" autocenter=\"1\"><appearing_effect appear_time=\"0.25\" appear_anchor=\"4\"/>"
                      "<button tag=\"ok\" deep=\"3\"><button><out texture=\"button_green_m_out\" position=\"150,212\"/></button></button>"
                      "<button tag=\"later\" deep=\"3\"><button><out texture=\"button_red_m_out\" position=\"290,20\"/></button></button>"
                      "</processed>");
        }
    };

    TEST_F(TournamentProcessedDialogTest, ClosedByAnotherChildItStaysUnconfirmed)
    {
        Engine::iXML* node = getExistingXml("missionselector/processed_test.xml");
        ASSERT_NE(node, nullptr);
        cProcessedDialog dialog(node);
        // The node is released before the dialog is first shown, so the constructor must have
        // taken all it needs from the layout.
        releaseXml(node);
        dialog.show();
        for (int i = 0; i < 30; ++i)
            managerFrame();
        // "later" at (290, 20) + the dialog's corner (240, 176).
        clickWith(240 + 290 + 90, 176 + 20 + 28, [&] { managerFrame(); });
        EXPECT_FALSE(dialog.isConfirmed());
        // Right after the first click the dialog still takes input, which lets the "ok" click
        // below change the answer to confirmed.
        EXPECT_TRUE(dialog.isEnabled());
        clickWith(kOkButton[0], kOkButton[1], [&] { managerFrame(); });
        EXPECT_TRUE(dialog.isConfirmed());
        for (int i = 0; i < 30; ++i)
            managerFrame();
        EXPECT_TRUE(dialog.isConfirmed()) << "the answer outlasts the disappear run";
        // Showing the dialog again clears the earlier answer, so one object can ask more than
        // once.
        dialog.show();
        EXPECT_FALSE(dialog.isConfirmed());
        dialog.close();
    }
}
