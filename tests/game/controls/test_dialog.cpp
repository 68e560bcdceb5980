// The older dialog base and the message box: centring, static ids, buttons and the back key
// turned into results and callbacks, a hidden or layout-less dialog, and the message lines.
#include "dialogtestkit.h"

#include "controls/dialog.h"
#include "controls/messagebox.h"
#include "gui/guiimage.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "gui/guitiledimage.h"
#include "ui/guibuttonex.h"

#include <memory>
#include <string>

namespace
{
    using namespace dialogtest;

    // Which callback ran, with which data.
    struct sCalls
    {
        int left = 0;
        int right = 0;
        // The address given to the latest callback, which tells whose registered data came with
        // the call.
        void* lastData = nullptr;
    };
    // Global because the callbacks are plain functions; the counts add up until someone assigns a
    // fresh sCalls.
    sCalls s_calls;
    void onLeft(void* data)
    {
        ++s_calls.left;
        s_calls.lastData = data;
    }
    void onRight(void* data)
    {
        ++s_calls.right;
        s_calls.lastData = data;
    }

    // A 301 x 201 dialog centred at (329, 219), with four static elements and the buttons asked
    // for: left at (10, 150), right at (200, 150), both 80 x 40 inside the dialog.
    std::string layout(bool left, bool right)
    {
        // The order matters: the static elements take the ids 3 to 6 as they stand here, while 1
        // and 2 belong to the buttons.
        return std::string("<dialog autocenter=\"1\" bounding_box=\"301,201\"><static>") + "<a_caption string=\"hello\"/>" +
               "<b_frame rect=\"0,0,12,12\" tile_size=\"4,4\" extents=\"301,201\"/>" + box("c_icon", 0, 0, 10, 10, "FF808080") +
               box("d_icon", 20, 0, 10, 10, "FF808080") + "</static>" +
               (left ? boxButton("btnleft", 10, 150, 80, 40, "FF00FF00") : "") + (right ? boxButton("btnright", 200, 150, 80, 40, "FFFF0000") : "") +
               "</dialog>";
    }
    // Centres of the buttons on the screen: the dialog's corner, the button's place and half its
    // size. For the left one that is 329 + 10 + 40 = 379 and 219 + 150 + 20 = 389; for the right
    // one 329 + 200 + 40 = 569.
    constexpr int kLeftX = 379, kLeftY = 389, kRightX = 569, kRightY = 389;

    // Runs dialogs built from the small layout above, with callbacks that record into s_calls. A
    // test shows the dialog, feeds it input through ownerFrame or processInput, and compares the
    // returned flag, the result and the recorded calls.
    class DialogBaseTest : public DialogTest
    {
    protected:
        void SetUp() override
        {
            DialogTest::SetUp();
            // The record outlives a test, so counts from the one before must be cleared.
            s_calls = sCalls();
        }

        std::unique_ptr<cDialog> makeDialog(bool left = true, bool right = true)
        {
            // The node ends with this method, so the dialog has to take what it needs from it
            // while it is constructed.
            const auto node = parseNode(layout(left, right));
            auto dialog = std::make_unique<cDialog>(node.get());
            // Both callbacks are set even when a button is left out, which is how the back key can
            // run the left one in a dialog without buttons.
            dialog->setLeftCallback(onLeft, &m_leftData);
            dialog->setRightCallback(onRight, &m_rightData);
            return dialog;
        }


        // Only the addresses count, as marks that tell the two registrations apart; the values are
        // not read.
        int m_leftData = 0, m_rightData = 0;
    };

    TEST_F(DialogBaseTest, ALayoutIsCentredWithIntegerHalvesAndNumbersItsStaticElements)
    {
        startDialogs();
        auto dialog = makeDialog();
        EXPECT_TRUE(dialog->isLoaded());
        // (960 - 301) / 2 is 329 and (640 - 201) / 2 is 219, both with the half dropped.
        EXPECT_POINT(dialog->getPosition(), Engine::cVector2(329, 219));
        EXPECT_NE(dynamic_cast<guiText*>(dialog->findObject(3)), nullptr);
        EXPECT_NE(dynamic_cast<guiTiledImage*>(dialog->findObject(4)), nullptr);
        EXPECT_NE(dynamic_cast<guiImage*>(dialog->findObject(5)), nullptr);
        EXPECT_NE(dynamic_cast<guiImage*>(dialog->findObject(6)), nullptr);
        // Numbering stops after the fourth static element.
        EXPECT_EQ(dialog->findObject(7), nullptr);
        EXPECT_EQ(dialog->findObject(1), dialog->getLeftButton());
        EXPECT_EQ(dialog->findObject(2), dialog->getRightButton());
        // Widgets take the dialog's corner as their origin.
        EXPECT_POINT(dialog->findObject(5)->getOffset(), Engine::cVector2(329, 219));
    }

    TEST_F(DialogBaseTest, DrawingInAFrameWhoseScreenSizeChangedCentresTheDialogAgain)
    {
        startDialogs();
        // Loaded while the logical screen is 500 wide; the next scene takes the game's 960.
        m_renderer->endScene();
        m_renderer->init(20000, 500, -1);
        auto dialog = makeDialog();
        // (500 - 301) / 2 gives 99; the height has not changed, so y is 219 as before.
        EXPECT_POINT(dialog->getPosition(), Engine::cVector2(99, 219));
        m_renderer->beginScene();
        // Without the flag set in this scene the draw below would prove nothing.
        ASSERT_TRUE(isScreenSizeChanged());
        dialog->draw();
        EXPECT_POINT(dialog->getPosition(), Engine::cVector2(329, 219));
        // The widgets keep their own copy of the origin, which has to move along with the dialog.
        EXPECT_POINT(dialog->findObject(1)->getOffset(), Engine::cVector2(329, 219));
    }

    // A dialog drawn only while shown, hidden in the frame the screen changed: it opens centred
    // on the new screen, also when its first frame takes input before drawing.
    TEST_F(DialogBaseTest, AHiddenDialogOpensCentredOnAScreenThatChangedWhileItWasHidden)
    {
        startDialogs();
        m_renderer->endScene();
        m_renderer->init(20000, 500, -1);
        // Two dialogs, because the first draw or input already centres one and would leave the
        // other path untested.
        auto drawnFirst = makeDialog();
        auto clickedFirst = makeDialog();
        m_renderer->beginScene();
        ASSERT_TRUE(isScreenSizeChanged());
        // A whole further scene passes, so the change is no longer reported when the dialogs open.
        m_renderer->endScene();
        m_renderer->beginScene();
        ASSERT_FALSE(isScreenSizeChanged());

        drawnFirst->show(true);
        drawnFirst->draw();
        EXPECT_POINT(drawnFirst->getPosition(), Engine::cVector2(329, 219));
        clickedFirst->show(true);
        // Input has to centre the dialog before it tests the pointer, or the buttons would still
        // be hit 230 to the left of where they are drawn.
        clickedFirst->processInput(1.0f / 60.0f);
        EXPECT_POINT(clickedFirst->getPosition(), Engine::cVector2(329, 219));
        EXPECT_POINT(clickedFirst->findObject(1)->getOffset(), Engine::cVector2(329, 219));
    }

    TEST_F(DialogBaseTest, AClickFiresItsButtonTakesThePointerAndRunsThePointerHookOnce)
    {
        startDialogs();
        // Static so that the hook can reach it without a capture. The separate assignment resets
        // it on each run, which an initialiser would do only once.
        static int s_hookRuns;
        s_hookRuns = 0;
        cDialog::setPointerTakenHook([] { ++s_hookRuns; });
        auto dialog = makeDialog();
        dialog->show(true);
        // A frame without input fires nothing, but it draws the picture that the next check reads.
        EXPECT_FALSE(ownerFrame(*dialog));
        EXPECT_TRUE(near(at(kLeftX, kLeftY), kGreen));

        bool fired = false;
        // processInput stands before the ||, so it runs in each step, while fired keeps an earlier
        // true.
        clickWith(kRightX, kRightY, [&] { fired = dialog->processInput(1.0f / 60.0f) || fired; });
        EXPECT_TRUE(fired);
        EXPECT_EQ(dialog->getResult(), 2);
        EXPECT_EQ(s_calls.right, 1);
        EXPECT_EQ(s_calls.lastData, &m_rightData);
        EXPECT_TRUE(isPointerBlocked(0));
        EXPECT_EQ(s_hookRuns, 1);
        EXPECT_EQ(s_calls.left, 0);
    }

    TEST_F(DialogBaseTest, TheBackKeyActsAsTheRightButtonElseTheLeft)
    {
        startDialogs();
        struct sCase
        {
            bool left, right;
            int result, leftCalls, rightCalls;
        };
        // Without buttons the result is still 1, and the left callback runs when one is set.
        const sCase cases[] = {{true, true, 2, 0, 1}, {true, false, 1, 1, 0}, {false, false, 1, 1, 0}};
        for (const sCase& c : cases)
        {
            // A fresh record for each case, since the expected counts are absolute.
            s_calls = sCalls();
            auto dialog = makeDialog(c.left, c.right);
            dialog->show(true);
            typeEscape();
            EXPECT_TRUE(ownerFrame(*dialog)) << c.left << c.right;
            EXPECT_EQ(dialog->getResult(), c.result) << c.left << c.right;
            EXPECT_EQ(s_calls.left, c.leftCalls) << c.left << c.right;
            EXPECT_EQ(s_calls.right, c.rightCalls) << c.left << c.right;
            // The shown dialog has used the request up, so the next case starts without one.
            EXPECT_FALSE(backPressed);
        }
    }

    TEST_F(DialogBaseTest, OnlyALoadedShownDialogWithoutAClickConsumesTheBackKey)
    {
        startDialogs();
        auto dialog = makeDialog();

        // Hidden: nothing fires, the result is reset and the request stays for others.
        typeEscape();
        EXPECT_FALSE(ownerFrame(*dialog));
        EXPECT_EQ(dialog->getResult(), 0);
        EXPECT_TRUE(backPressed);
        // The hidden dialog left the request set; cleared by hand so that it does not act in the
        // next step.
        backPressed = false;

        // A click in the same frame as Escape wins; the request stays.
        dialog->show(true);
        // The click completes on release, in the same frame as Escape. The left button is used
        // because its result, 1, differs from the 2 that the back key would give.
        press(kLeftX, kLeftY);
        ownerFrame(*dialog);
        release(kLeftX, kLeftY);
        typeEscape();
        EXPECT_TRUE(ownerFrame(*dialog));
        EXPECT_EQ(dialog->getResult(), 1);
        EXPECT_TRUE(backPressed);

        // Hiding resets the result.
        dialog->show(false);
        // The back request is still waiting here, yet the hidden dialog does not fire.
        EXPECT_FALSE(ownerFrame(*dialog));
        EXPECT_EQ(dialog->getResult(), 0);
    }

    TEST_F(DialogBaseTest, ADialogWithoutItsLayoutAnswersCancelOnceWhenShown)
    {
        startDialogs();
        cDialog dialog("dialogs/missing.xml");
        dialog.setRightCallback(onRight, &m_rightData);
        EXPECT_FALSE(dialog.isLoaded());
        EXPECT_FALSE(ownerFrame(dialog)) << "not shown";

        dialog.show(true);
        // An owner waiting for an answer gets a cancel instead of waiting on a dialog that cannot
        // be drawn.
        EXPECT_TRUE(ownerFrame(dialog));
        EXPECT_EQ(dialog.getResult(), 2);
        EXPECT_EQ(s_calls.right, 1);
        // Still shown, but the answer is not repeated and the result goes back to 0.
        EXPECT_FALSE(ownerFrame(dialog));
        EXPECT_EQ(dialog.getResult(), 0);

        // Its widget manager exists all the same.
        auto* widget = new cCountingWidget(42);
        dialog.addObject(widget);
        EXPECT_EQ(dialog.findObject(42), widget);
    }

    TEST_F(DialogBaseTest, AMessageBoxSetsAndReadsItsLinesByIndex)
    {
        copyGameData("fonts");
        writeData("common/messagebox.xml",
                  "<messagebox autocenter=\"1\" bounding_box=\"400,200\"><texts>"
                  "<line font=\"fonts/regular_16.fnt\" texture=\"fonts/regular_16.png\" position=\"10,10\"/>"
                  "<line font=\"fonts/regular_16.fnt\" texture=\"fonts/regular_16.png\" position=\"10,40\"/>"
                  "<line font=\"fonts/regular_16.fnt\" texture=\"fonts/regular_16.png\" position=\"10,70\"/>"
                  "</texts></messagebox>");
        // The file is written first, because the box looks for its layout when it is constructed.
        startDialogs();
        cMessageBox box;
        ASSERT_TRUE(box.isLoaded());
        // (960 - 400) / 2 is 280 and (640 - 200) / 2 is 220.
        EXPECT_POINT(box.getPosition(), Engine::cVector2(280, 220));
        box.setText(L"third", 2);
        EXPECT_EQ(box.getText(2), L"third");
        // A line's id is 1000 plus its index, so index 2 is found as 1002, the last object of the
        // three.
        EXPECT_EQ(box.findObject(1002), box.getGui().getObjects().back());
        box.setText(L"fourth", 3);
        EXPECT_EQ(box.getText(3), L"");
        EXPECT_EQ(box.getText(0), L"");
    }

    TEST_F(DialogBaseTest, AMessageBoxWithoutItsLayoutIgnoresItsLines)
    {
        startDialogs();
        // This case writes no common/messagebox.xml, so the box has no lines to set.
        cMessageBox box;
        EXPECT_FALSE(box.isLoaded());
        box.setText(L"lost", 0);
        EXPECT_EQ(box.getText(0), L"");
    }
}
