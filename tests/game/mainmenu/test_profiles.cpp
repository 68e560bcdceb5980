// The profiles dialog on the default content over the real profile store: the list and its
// selection, the new button's limit, the delete question with the name in it, and OK.
#include "mainmenutestkit.h"

#include "common/shellaccess.h"
#include "gfx/gfxsprite.h"
#include "gui/guitext.h"
#include "mainmenu/createprofile.h"
#include "mainmenu/profiles.h"
#include "ui/guibuttonex.h"
#include "ui/guilist.h"
#include "ui/guislider.h"
#include "ui/tooltip.h"

#include <algorithm>

namespace
{
    using namespace mainmenutest;

    // Works the profiles dialog with simulated clicks, drags and keys, and checks the result in
    // the dialog, the profile store and the loaded game state. SetUp leaves one profile in the
    // store, so the counts in the tests are one more than the names they add. addProfile makes the
    // new profile current, and open shows the dialog with the current one selected. clickOwner and
    // ownerFrame return true once the dialog is done and false while it stays open, which is how
    // the tests tell a finished OK from one that led elsewhere.
    class ProfilesTest : public MainMenuTest
    {
    protected:
        void SetUp() override
        {
            MainMenuTest::SetUp();
            startContent();
            startState();
        }

        // Runs one frame after show, so that callers get a dialog that has already been updated
        // once.
        std::unique_ptr<cProfiles> open()
        {
            auto dialog = std::make_unique<cProfiles>();
            EXPECT_TRUE(dialog->isLoaded());
            dialog->show(true);
            ownerFrame(*dialog);
            return dialog;
        }
    };

    TEST_F(ProfilesTest, TheDeleteQuestionPutsTheNameInAsText)
    {
        EXPECT_EQ(cProfiles::fillName(L"Delete %s?", L"Ann"), L"Delete Ann?");
        // The name is itself "%s", so the filled text looks just like the pattern; %d and %% must
        // come through untouched, which a printf-style call would not allow.
        EXPECT_EQ(cProfiles::fillName(L"%d%% of %s, %s", L"%s"), L"%d%% of %s, %s");
        EXPECT_EQ(cProfiles::fillName(L"No field", L"Ann"), L"No field");
    }

    TEST_F(ProfilesTest, OnlyTheExactCaseOfTheCurrentNameIsSelected)
    {
        // The two names differ only in case and the second becomes current, so a search that
        // ignored case could stop at "player" and select the wrong row.
        addProfile("player");
        addProfile("Player");
        auto dialog = open();
        ASSERT_EQ(dialog->getNames().size(), 3u);
        const int selection = dialog->getList()->getSelection();
        ASSERT_GE(selection, 0);
        EXPECT_EQ(dialog->getNames()[static_cast<size_t>(selection)], "Player");
    }

    TEST_F(ProfilesTest, ElevenProfilesDisableNewAndADeleteEnablesItAgain)
    {
        // Ten names plus the profile from SetUp reach the limit of eleven. Each name ends in "%d"
        // to show later that the delete question does not treat a name as a format.
        for (int i = 1; i <= 10; ++i)
            addProfile("P" + std::to_string(i) + "%d");
        ASSERT_EQ(profileNames().size(), cProfiles::kMaxProfiles);
        auto dialog = open();
        // The frame lets the dialog bring its buttons in line with the number of profiles before
        // they are checked; the same is done after the delete below.
        ownerFrame(*dialog);
        EXPECT_FALSE(dialog->getNewButton()->isEnabled());
        EXPECT_TRUE(dialog->getDeleteButton()->isEnabled());

        clickOwner(*dialog, kProfilesDeleteX, kProfilesDeleteY);
        ASSERT_NE(dialog->getConfirmDialog(), nullptr);
        auto* text = dynamic_cast<guiText*>(dialog->getConfirmDialog()->findObject(0));
        ASSERT_NE(text, nullptr);
        // The current profile's name holds "%d": it is shown as written.
        EXPECT_EQ(text->getText(), L"Delete P10%d?");
        // Yes deletes the selected profile, P10%d, and leaves ten, one below the limit.
        clickOwner(*dialog, kDeleteYesX, kDeleteYesY);
        EXPECT_EQ(dialog->getConfirmDialog(), nullptr);
        EXPECT_EQ(profileNames().size(), 10u);
        ownerFrame(*dialog);
        EXPECT_TRUE(dialog->getNewButton()->isEnabled());
    }

    TEST_F(ProfilesTest, WithoutProfilesOkOpensTheCreateDialogAndBackReturnsToIt)
    {
        auto dialog = open();
        // The profile from SetUp is the only one, so this single delete empties the store and
        // leaves the list without a selection.
        clickOwner(*dialog, kProfilesDeleteX, kProfilesDeleteY);
        clickOwner(*dialog, kDeleteYesX, kDeleteYesY);
        EXPECT_TRUE(profileNames().empty());
        EXPECT_EQ(dialog->getList()->getSelection(), -1);
        ownerFrame(*dialog);
        EXPECT_FALSE(dialog->getDeleteButton()->isEnabled());
        // OK has no profile to switch to, so the click returns false: the dialog stays open and
        // puts up the create form in place of closing.
        EXPECT_FALSE(clickOwner(*dialog, kProfilesOkX, kProfilesOkY));
        ASSERT_NE(dialog->getCreateDialog(), nullptr);
        EXPECT_TRUE(dialog->getCreateDialog()->getCloseButton()->isVisible());
        // Closing the create dialog brings back the list, and the back key opens it again.
        clickOwner(*dialog, 220 + 280 + 90, 150 + 250 + 28);
        EXPECT_EQ(dialog->getCreateDialog(), nullptr);
        typeEscape();
        // The back key may not leave the dialog while there is no profile, so the frame returns
        // false and the create form comes back.
        EXPECT_FALSE(ownerFrame(*dialog));
        EXPECT_NE(dialog->getCreateDialog(), nullptr);
    }

    TEST_F(ProfilesTest, OkSwitchesToTheSelectedProfileAndReloadsItsProgress)
    {
        addProfile("Ann");
        m_state->load();
        m_state->setInt("is_first_launch", 0);
        m_state->setCoins(77);
        // Saved while Ann is still current; once Bob is added and loaded, the state holds his
        // progress and the 77 coins exist only in her file.
        m_state->save();
        addProfile("Bob");
        m_state->load();
        auto dialog = open();
        ASSERT_EQ(dialog->getNames()[static_cast<size_t>(dialog->getList()->getSelection())], "Bob");
        const auto it = std::find(dialog->getNames().begin(), dialog->getNames().end(), "Ann");
        ASSERT_NE(it, dialog->getNames().end());
        dialog->getList()->setSelection(static_cast<int>(it - dialog->getNames().begin()));
        EXPECT_TRUE(clickOwner(*dialog, kProfilesOkX, kProfilesOkY));
        EXPECT_EQ(Engine::cProfile::getInstance()->getName(), "Ann");
        // The test does not load the state after the click, so the 77 shows that OK itself
        // reloaded the progress.
        EXPECT_EQ(m_state->getCoins(), 77);
    }

    TEST_F(ProfilesTest, WithFiveProfilesADragUpOrDownScrollsTheListAndTheKnobRunsDownThePanel)
    {
        // Four names and the profile from SetUp make five rows, 300 units in a list 240 high, so
        // there are only 60 units to scroll.
        for (const char* name : {"Ann", "Bob", "Cid", "Dee"})
            addProfile(name);
        auto dialog = open();
        ASSERT_EQ(dialog->getNames().size(), 5u);
        guiList* list = dialog->getList();
        guiSlider* slider = list->getSlider();
        ASSERT_NE(slider, nullptr);
        ASSERT_TRUE(slider->isVisible()) << "five 60-unit rows do not fit the list's 240";
        EXPECT_TRUE(slider->isVertical()) << "the knob runs along the vertical list";

        // A drag over the rows (the list's corner is at 240, 170), held, then let go; the frames
        // run until the slider has stopped coasting.
        auto drag = [&](int fromX, int fromY, int toX, int toY) {
            // Ten moves with a frame after each let the slider follow the pointer gradually; from
            // 230 to 330 that is 10 units a frame. The limit of 600 frames keeps a slider that
            // does not settle from hanging the test.
            move(fromX, fromY);
            press(fromX, fromY);
            ownerFrame(*dialog);
            for (int step = 1; step <= 10; ++step)
            {
                move(fromX + (toX - fromX) * step / 10, fromY + (toY - fromY) * step / 10);
                ownerFrame(*dialog);
            }
            release(toX, toY);
            ownerFrame(*dialog);
            for (int i = 0; i < 600 && !slider->isIdle(); ++i)
                ownerFrame(*dialog);
            // A fatal failure here leaves only the lambda, so the calls are wrapped in
            // ASSERT_NO_FATAL_FAILURE to end the test as well.
            ASSERT_TRUE(slider->isIdle());
        };
        const int x = 240 + 160;
        ASSERT_FLOAT_EQ(list->getScroll(), 1.0f) << "the dialog opens with the current profile, the last, in view";
        // 100 units are more than the 60 there are to scroll, so the drag has to stop at exactly
        // 0, and the one up after it at exactly 1.
        ASSERT_NO_FATAL_FAILURE(drag(x, 170 + 60, x, 170 + 160));
        EXPECT_FLOAT_EQ(list->getScroll(), 0.0f) << "a drag down of 100 units shows the first row again";
        ASSERT_NO_FATAL_FAILURE(drag(x, 170 + 200, x, 170 + 100));
        EXPECT_FLOAT_EQ(list->getScroll(), 1.0f) << "a drag up of 100 units shows the fifth row";
        // At the end of its track the knob is drawn down the list's right side, on the panel
        // (the dialog's corner is at 200, 90; the knob is 36 x 40).
        ASSERT_NE(slider->getCurrentLayer(), nullptr);
        // The knob's drawn corner: its point less its hotspot (which centres it on the value).
        gfxSprite* layer = slider->getCurrentLayer();
        const Engine::cVector2 knob = layer->getPosition() + slider->getOffset() -
                                      Engine::cVector2(static_cast<float>(layer->getHotspot().x), static_cast<float>(layer->getHotspot().y));
        EXPECT_FLOAT_EQ(knob.x, 240.0f + 330.0f);
        // The list is 240 high and the knob 40, so at the end of its track the knob's top is 200
        // below the list's top.
        EXPECT_FLOAT_EQ(knob.y, 170.0f + 200.0f);
        EXPECT_LE(knob.x + 36.0f, 200.0f + 560.0f);
        EXPECT_LE(knob.y + 40.0f, 90.0f + 460.0f);

        ASSERT_NO_FATAL_FAILURE(drag(x - 50, 170 + 150, x + 50, 170 + 150));
        EXPECT_FLOAT_EQ(list->getScroll(), 1.0f) << "a drag sideways does not scroll the rows";
    }

    // A hint dismissed in one profile stays dismissed there, and only there, when the dialog
    // switches between profiles.
    TEST_F(ProfilesTest, SwitchingProfilesBringsBackEachProfilesDismissedHints)
    {
        auto tip = std::make_unique<cToolTip>();
        setToolTip(tip.get());
        // The test uses hint 1, counted from 0, so at least two hints must exist.
        ASSERT_GT(tip->getHintCount(), 1u);
        addProfile("Ann");
        m_state->load();
        // Put up and dismissed: remembered in Ann's profile.
        tip->requestTip(1, {100, 100}, false, false);
        tip->advance(0.1f);
        ASSERT_TRUE(tip->isShowing());
        tip->requestTipBeside(1, {100, 100}, false);
        tip->removeRequest(1);
        tip->advance(0.1f);
        EXPECT_FALSE(tip->isShowing());
        // Has to come before Bob is added, while Ann is still current, or her dismissed hint would
        // not be in her file when the dialog loads it again.
        m_state->save();
        addProfile("Bob");
        m_state->load();
        EXPECT_FALSE(tip->isTipShown(1)) << "a new profile starts with every hint to show";

        // Does what a player does: picks the row by name and presses OK, which must finish the
        // dialog. Each switch therefore needs a newly opened dialog.
        auto select = [&](cProfiles& dialog, const char* name) {
            const auto it = std::find(dialog.getNames().begin(), dialog.getNames().end(), name);
            ASSERT_NE(it, dialog.getNames().end());
            dialog.getList()->setSelection(static_cast<int>(it - dialog.getNames().begin()));
            EXPECT_TRUE(clickOwner(dialog, kProfilesOkX, kProfilesOkY));
        };
        auto dialog = open();
        select(*dialog, "Ann");
        EXPECT_TRUE(tip->isTipShown(1));
        tip->requestTip(1, {100, 100}, false, false);
        // A request for a hint already dismissed in this profile is dropped and does not reach the
        // queue.
        EXPECT_FALSE(tip->isQueued(1));
        dialog.reset();
        dialog = open();
        select(*dialog, "Bob");
        EXPECT_FALSE(tip->isTipShown(1));
        tip->requestTip(1, {100, 100}, false, false);
        EXPECT_TRUE(tip->isQueued(1));
        // The shared pointer is cleared before tip is destroyed at the end of the test.
        setToolTip(nullptr);
    }
}
