// Template and simple dialogs: no clicks while the appear effect runs, the back key as the close
// button, the top test while appearing and disappearing, hiding and closing through the effect,
// commands by child name, and a missing layout refused.
#include "dialogtestkit.h"

#include "debug.h"
#include "ui/appeareffect.h"
#include "ui/simple_dialog.h"

#include <string>
#include <vector>

namespace
{
    using namespace dialogtest;

    // A 400 x 300 dialog in the middle of the screen with an "ok" button (child 1) at its
    // top-left and a "close" button (child 2) at its top-right.
    std::string layout(float appearTime)
    {
        return "<dialog size=\"400,300\" autocenter=\"1\"><appearing_effect appear_time=\"" + std::to_string(appearTime) + "\"/>" +
               boxButton("button", 300, 10, 80, 40, "FF0000FF", " tag=\"close\"") +
               boxButton("button", 20, 10, 80, 40, "FF00FF00", " tag=\"ok\"") + "</dialog>";
    }

    // The middle of the "ok" and "close" buttons on the screen (the dialog's corner is 280, 170).
    constexpr int kOkX = 340, kOkY = 200, kCloseX = 620, kCloseY = 200;

    class TemplateDialogTest : public DialogTest
    {
    protected:
        void load(cTemplateDialog& dialog, float appearTime)
        {
            const auto node = parseNode(layout(appearTime));
            dialog.load(node.get());
        }

        // One frame that runs the dialog's own update (the manager's top dialog) and returns it.
        int dialogFrame(cTemplateDialog& dialog, float dt)
        {
            beginFrame();
            const int id = dialog.update(dt);
            g_dialogsManager->render();
            m_renderer->flush();
            return id;
        }

        // Press and release over two frames; what the release frame reported.
        int clickDialog(cTemplateDialog& dialog, int x, int y, float dt)
        {
            press(x, y);
            const int pressed = dialogFrame(dialog, dt);
            release(x, y);
            return pressed + dialogFrame(dialog, dt);
        }

        size_t layers() const { return g_dialogsManager->getLayers().size(); }
    };

    TEST_F(TemplateDialogTest, ClicksAreIgnoredWhileTheDialogAppearsThenReported)
    {
        startDialogs();
        cTemplateDialog dialog;
        load(dialog, 0.5f);
        const int ok = dialog.getChildId("ok");
        ASSERT_NE(ok, 0);
        dialog.show();
        EXPECT_FALSE(dialog.isOnTop()) << "still appearing";

        // 0.5 s of the run in four frames of 0.125 s: both clicks fall inside it.
        EXPECT_EQ(clickDialog(dialog, kOkX, kOkY, 0.125f), 0);
        EXPECT_EQ(clickDialog(dialog, kOkX, kOkY, 0.125f), 0);
        ASSERT_TRUE(dialog.m_appearEffect->isFinished());
        EXPECT_TRUE(dialog.isOnTop());
        EXPECT_EQ(clickDialog(dialog, kOkX, kOkY, 0.125f), ok);

        // Showing it again neither restarts the run nor adds a layer.
        dialog.show();
        EXPECT_TRUE(dialog.m_appearEffect->isFinished());
        EXPECT_EQ(layers(), 2u);
    }

    TEST_F(TemplateDialogTest, HidingRunsTheEffectBackwardsAndClosesWhenItEnds)
    {
        startDialogs();
        cTemplateDialog dialog;
        load(dialog, 0.25f);
        dialog.show();
        dialogFrame(dialog, 0.125f);
        dialogFrame(dialog, 0.125f);
        ASSERT_TRUE(dialog.isOnTop());

        dialog.hide();
        EXPECT_TRUE(dialog.isOnTop()) << "a disappearing dialog is still on top";
        EXPECT_EQ(clickDialog(dialog, kOkX, kOkY, 0.1f), 0);
        EXPECT_EQ(layers(), 2u);
        dialogFrame(dialog, 0.1f);
        EXPECT_EQ(layers(), 1u) << "closed in the update in which the run ended";
        EXPECT_FALSE(dialog.isEnabled());
        EXPECT_FALSE(dialog.isOnTop());

        // Without a duration a hide closes in the same call.
        cTemplateDialog instant;
        load(instant, 0.0f);
        instant.show();
        EXPECT_TRUE(instant.isOnTop());
        instant.hide();
        EXPECT_EQ(layers(), 1u);
        EXPECT_FALSE(instant.isVisible());
    }

    TEST_F(TemplateDialogTest, TheBackKeyGivesTheCloseButtonsIdAndIsConsumed)
    {
        startDialogs();
        cTemplateDialog dialog;
        load(dialog, 0.0f);
        dialog.show();

        typeEscape();
        EXPECT_EQ(dialogFrame(dialog, 0.1f), 0) << "no close button set: the back key is swallowed";
        EXPECT_FALSE(backPressed);

        dialog.setCloseButtonId(dialog.getChildId("close"));
        typeEscape();
        EXPECT_EQ(dialogFrame(dialog, 0.1f), dialog.getChildId("close"));
        EXPECT_FALSE(backPressed);

        // Another character typed after Escape in the same frame cancels the request.
        typeEscape();
        push(inputtest::textEvent("a"));
        EXPECT_EQ(dialogFrame(dialog, 0.1f), 0);
    }

    TEST_F(TemplateDialogTest, ClosingADialogBelowTheTopOnlyDeactivatesIt)
    {
        startDialogs();
        cTemplateDialog below, top;
        load(below, 0.0f);
        load(top, 0.0f);
        below.show();
        top.show();
        below.close();
        EXPECT_EQ(layers(), 3u);
        EXPECT_FALSE(below.isEnabled());
        EXPECT_TRUE(g_dialogsManager->isOpen(&below));
        top.close();
        g_dialogsManager->closeDialog(&below);
        EXPECT_EQ(layers(), 1u);

        // Without a manager a close only deactivates, and a show does nothing.
        delete g_dialogsManager;
        g_dialogsManager = nullptr;
        below.close();
        below.show();
        EXPECT_FALSE(below.isEnabled());
    }

    class SimpleDialogTest : public TemplateDialogTest
    {
    protected:
        void startSimple()
        {
            writeData("dialogs/simple.xml", layout(0.0f));
            startDialogs();
        }
    };

    TEST_F(SimpleDialogTest, TheCloseChildHidesTheDialogUntilRebound)
    {
        startSimple();
        cSimpleDialog dialog("dialogs/simple.xml");
        ASSERT_TRUE(dialog.isLoaded());
        dialog.show();
        EXPECT_EQ(clickDialog(dialog, kCloseX, kCloseY, 0.1f), 0);
        EXPECT_EQ(layers(), 1u) << "hidden and, without a duration, closed";

        int closes = 0, oks = 0;
        dialog.bindCommand("close", [&] { ++closes; });
        dialog.bindCommand("ok", [&] { ++oks; });
        dialog.show();
        EXPECT_EQ(clickDialog(dialog, kCloseX, kCloseY, 0.1f), 0);
        EXPECT_EQ(clickDialog(dialog, kOkX, kOkY, 0.1f), 0);
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(oks, 1);
        EXPECT_EQ(layers(), 2u) << "the rebinding replaced the hide";

        // The back key reports nothing (no close button id) and is consumed.
        typeEscape();
        EXPECT_EQ(dialogFrame(dialog, 0.1f), 0);
        EXPECT_FALSE(backPressed);
        EXPECT_EQ(closes, 1);
    }

    std::vector<std::string> s_assertions;

    TEST_F(SimpleDialogTest, AClickWithoutACommandIsReportedAndIgnored)
    {
        startSimple();
        s_assertions.clear();
        Engine::setAssertHandler([](const char* expression, const char*, int) { s_assertions.emplace_back(expression); });
        cSimpleDialog dialog("dialogs/simple.xml");
        dialog.show();
        EXPECT_EQ(clickDialog(dialog, kOkX, kOkY, 0.1f), 0);
        Engine::setAssertHandler(nullptr);
        EXPECT_EQ(s_assertions, std::vector<std::string>{"can't find command"});
        EXPECT_EQ(layers(), 2u);
    }

    TEST_F(SimpleDialogTest, AMissingLayoutIsRefusedAndTheDialogNeverShows)
    {
        startSimple();
        cSimpleDialog dialog("dialogs/missing.xml");
        EXPECT_FALSE(dialog.isLoaded());
        dialog.show();
        EXPECT_EQ(layers(), 1u);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FALSE(managerFrame());
    }
}
