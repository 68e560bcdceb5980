// The dialog manager: one layer per shown dialog above the base layer's null floor, only the top
// dialog updated, delete-on-close dialogs deleted at the next update, and the two drawing modes
// read back from the picture.
#include "dialogtestkit.h"

#include "ui/appeareffect.h"
#include "ui/templatedialog.h"

#include <vector>

namespace
{
    using namespace dialogtest;

    // A template dialog that counts what the manager does to it and can close itself in its
    // own update.
    class cProbeDialog : public cTemplateDialog
    {
    public:
        // Probes on the stack leave m_deleted null. When it is set, the flag must outlive the
        // dialog, because it is written during destruction.
        ~cProbeDialog() override
        {
            if (m_deleted)
                *m_deleted = true;
        }
        // Counted before the base class acts, so a test can compare the count around a call to see
        // whether the manager activated the dialog again.
        void setActive(bool active) override
        {
            ++m_setActiveCalls;
            cTemplateDialog::setActive(active);
        }
        int update(float dt) override
        {
            ++m_updates;
            if (m_onUpdate)
                m_onUpdate();
            // The base update still runs on this object after close(), so a delete-on-close dialog
            // must survive its own update. Deleting it inside close() would leave the next call on
            // freed memory.
            if (m_closeInUpdate)
                close();
            return cTemplateDialog::update(dt);
        }

        int m_setActiveCalls = 0;
        int m_updates = 0;
        bool m_closeInUpdate = false;
        bool* m_deleted = nullptr;
        // Runs in the middle of the manager's update, which lets a test record the state at that
        // moment and not just after the frame.
        std::function<void()> m_onUpdate;
    };

    class DialogsManagerTest : public DialogTest
    {
    protected:
        // A dialog covering a box of that colour; "appear_time" and "fullscreen" as given.
        void load(cTemplateDialog& dialog, float x, const char* color, float appearTime = 0.0f, bool fullscreen = false)
        {
            // The box spans x to x + 200 and 100 to 300 down the screen. With x = 100 its middle
            // is (200, 200), with x = 500 it is (600, 200), the two points most tests read.
            const auto node = parseNode("<dialog size=\"960,640\" autocenter=\"1\" appear_time=\"" + std::to_string(appearTime) + "\" fullscreen=\"" +
                                        (fullscreen ? "1" : "0") + "\">" + box("image", x, 100, 200, 200, color) + "</dialog>");
            dialog.load(node.get());
        }

        // The base layer is counted too, so the result is 1 with nothing open and 2 with one
        // dialog shown.
        size_t layers() const { return g_dialogsManager->getLayers().size(); }
    };

    TEST_F(DialogsManagerTest, WithNothingOpenNothingIsUpdatedOrDrawn)
    {
        startDialogs();
        cProbeDialog closed;
        load(closed, 100, "FFFF0000");
        EXPECT_FALSE(managerFrame());
        EXPECT_TRUE(near(at(200, 200), kBlack));
        EXPECT_FALSE(g_dialogsManager->isTopDialog(&closed));
        EXPECT_FALSE(g_dialogsManager->isTopDialog(nullptr)) << "the floor entry is no dialog";
        EXPECT_EQ(closed.m_updates, 0);
        // Showing null must not push a layer, or a second null entry would lie above the floor.
        g_dialogsManager->showDialog(nullptr);
        EXPECT_EQ(layers(), 1u);
    }

    TEST_F(DialogsManagerTest, OnlyTheTopLayerClosesAndOnlyTheTopDialogIsUpdated)
    {
        startDialogs();
        cProbeDialog a, b;
        load(a, 100, "FFFF0000");
        load(b, 500, "FF00FF00");
        a.show();
        b.show();
        // The base layer plus one layer each for A and B.
        EXPECT_EQ(layers(), 3u);
        EXPECT_TRUE(managerFrame());
        EXPECT_EQ(a.m_updates, 0);
        EXPECT_EQ(b.m_updates, 1);
        // Both are drawn, in stacking order.
        EXPECT_TRUE(near(at(200, 200), kRed));
        // A was drawn although its update count stayed 0: being covered stops a dialog's updates,
        // not its drawing.
        EXPECT_TRUE(near(at(600, 200), kGreen));

        g_dialogsManager->closeDialog(&a);
        EXPECT_EQ(layers(), 3u) << "A is covered by B: nothing closes";
        EXPECT_TRUE(a.isEnabled());

        // Showing A again only looks in the top layer: it stays below, no new layer.
        const int calls = a.m_setActiveCalls;
        g_dialogsManager->showDialog(&a);
        EXPECT_EQ(layers(), 3u);
        EXPECT_EQ(a.m_setActiveCalls, calls);

        // Closing has to go from the top down. Once B's layer is gone A is the top dialog, and the
        // same close that was ignored before now works.
        b.close();
        EXPECT_FALSE(b.isVisible());
        EXPECT_TRUE(g_dialogsManager->isTopDialog(&a));
        a.close();
        EXPECT_EQ(layers(), 1u);
        EXPECT_FALSE(managerFrame());
        EXPECT_TRUE(near(at(200, 200), kBlack));
    }

    TEST_F(DialogsManagerTest, ShowingTheTopDialogAgainKeepsOneLayerWithoutReactivating)
    {
        startDialogs();
        cProbeDialog a;
        load(a, 100, "FFFF0000");
        a.show();
        const int calls = a.m_setActiveCalls;
        g_dialogsManager->showDialog(&a);
        EXPECT_EQ(layers(), 2u);
        EXPECT_EQ(a.m_setActiveCalls, calls);
    }

    TEST_F(DialogsManagerTest, ADialogClosingItselfIsDeletedAtTheNextUpdateBeforeTheNewTopUpdates)
    {
        startDialogs();
        cProbeDialog below;
        load(below, 500, "FF00FF00");
        below.show();
        bool deleted = false;
        // Allocated with new because m_deleteOnClose hands the deletion to the manager; a dialog
        // on the stack must leave that flag off.
        auto* top = new cProbeDialog();
        load(*top, 100, "FFFF0000");
        top->m_deleteOnClose = true;
        top->m_closeInUpdate = true;
        top->m_deleted = &deleted;
        top->show();

        // The frame's update calls close() from inside the dialog, which leaves the stack at once
        // but is only queued for deletion.
        EXPECT_TRUE(managerFrame());
        EXPECT_FALSE(deleted) << "still valid for the rest of the frame in which it closed";
        EXPECT_EQ(g_dialogsManager->getDeleteQueueSize(), 1u);
        EXPECT_EQ(top->m_updates, 1);

        bool deletedBeforeUpdate = false;
        // Reading the flag from inside the update of the dialog below tells a deletion before that
        // update from one later in the same frame; the check after the frame could not.
        below.m_onUpdate = [&] { deletedBeforeUpdate = deleted; };
        EXPECT_TRUE(managerFrame());
        EXPECT_TRUE(deleted);
        EXPECT_TRUE(deletedBeforeUpdate);
        EXPECT_EQ(g_dialogsManager->getDeleteQueueSize(), 0u);
    }

    TEST_F(DialogsManagerTest, NoDialogIsDeletedTwiceOrWhileOpenOrUsedAfterItsOwnerDeletedIt)
    {
        startDialogs();
        bool deleted = false;
        auto* dialog = new cProbeDialog();
        load(*dialog, 100, "FFFF0000");
        dialog->m_deleteOnClose = true;
        dialog->m_deleted = &deleted;

        // Closed twice before the next update: queued once.
        dialog->show();
        dialog->close();
        // Showing the dialog again takes it out of the delete queue. If it stayed queued, the next
        // update would delete a dialog that is open.
        g_dialogsManager->showDialog(dialog);
        EXPECT_EQ(g_dialogsManager->getDeleteQueueSize(), 0u) << "shown again, it is no longer waiting for deletion";
        dialog->close();
        dialog->show();
        dialog->close();
        EXPECT_EQ(g_dialogsManager->getDeleteQueueSize(), 1u);
        managerFrame();
        EXPECT_TRUE(deleted);

        // A dialog whose layout would not load never shows; closed, it is still the manager's.
        bool unshownDeleted = false;
        // load() is never called on this one, so show() has nothing to open. Closing it twice must
        // still queue it exactly once, or it would leak or be deleted twice.
        auto* unshown = new cProbeDialog();
        unshown->m_deleteOnClose = true;
        unshown->m_deleted = &unshownDeleted;
        unshown->show();
        EXPECT_FALSE(g_dialogsManager->isOpen(unshown));
        unshown->close();
        unshown->close();
        EXPECT_EQ(g_dialogsManager->getDeleteQueueSize(), 1u);
        managerFrame();
        EXPECT_TRUE(unshownDeleted);

        // An owner deleting an open dialog takes it out of the stack.
        cProbeDialog below;
        load(below, 500, "FF00FF00");
        below.show();
        auto* owned = new cProbeDialog();
        load(*owned, 100, "FFFF0000", 0.0f, true);
        owned->show();
        // The dialog below now stands in two layers: its own and the one it shares with the owned
        // dialog. That is why three layers remain after the deletion, as the shared layer is not
        // left empty.
        g_dialogsManager->addToTopLayer(&below);
        delete owned;
        // The deleted dialog was the fullscreen one, so the flag must go with it; otherwise the
        // frame that follows would still treat the stack as having one.
        EXPECT_FALSE(g_dialogsManager->hasFullscreen());
        EXPECT_EQ(layers(), 3u);
        EXPECT_TRUE(g_dialogsManager->isTopDialog(&below));
        EXPECT_TRUE(managerFrame());
        EXPECT_TRUE(near(at(600, 200), kGreen));
    }

    TEST_F(DialogsManagerTest, ADialogLeftToTheManagerAndStillOpenBelowAnotherGoesWithTheManager)
    {
        startDialogs();
        bool deleted = false;
        auto* left = new cProbeDialog();
        load(*left, 100, "FFFF0000");
        left->m_deleteOnClose = true;
        left->m_deleted = &deleted;
        left->show();
        cProbeDialog above;
        load(above, 500, "FF00FF00");
        above.show();
        // This close is ignored because another dialog covers it, so the dialog never enters the
        // delete queue. The manager's destructor must therefore also look through the open layers.
        left->close();
        ASSERT_TRUE(g_dialogsManager->isOpen(left)) << "only the top layer closes";

        delete g_dialogsManager;
        // The dialog above is still on the stack here and is destroyed after the manager, so the
        // global must not keep pointing at freed memory.
        g_dialogsManager = nullptr;
        EXPECT_TRUE(deleted);
    }

    TEST_F(DialogsManagerTest, AFullscreenDialogHidesWhatLiesBelowOnceItHasAppeared)
    {
        startDialogs();
        cProbeDialog lower, fullscreen;
        load(lower, 100, "FFFF0000");
        load(fullscreen, 500, "FF00FF00", 0.5f, true);
        lower.show();
        EXPECT_FALSE(g_dialogsManager->hasFullscreen());
        fullscreen.show();
        EXPECT_TRUE(g_dialogsManager->hasFullscreen());

        // While it appears everything is drawn in place, without the effect's motion.
        managerFrame(0.125f);
        EXPECT_FALSE(fullscreen.m_appearEffect->isFinished());
        EXPECT_TRUE(near(at(200, 200), kRed));
        EXPECT_TRUE(near(at(600, 200), kGreen));

        // Four more steps bring the time to 5 x 0.125 = 0.625 seconds, past the 0.5 the effect
        // takes.
        for (int i = 0; i < 4; ++i)
            managerFrame(0.125f);
        ASSERT_TRUE(fullscreen.m_appearEffect->isFinished());
        EXPECT_TRUE(near(at(200, 200), kBlack)) << "the dialog below is no longer drawn";
        EXPECT_TRUE(near(at(600, 200), kGreen));

        // A plain dialog above leaves the flag set; closing the fullscreen one clears it.
        cProbeDialog above;
        // The flag must follow the fullscreen dialog wherever it lies in the stack, not just the
        // state of the topmost one.
        load(above, 300, "FF0000FF");
        above.show();
        above.close();
        EXPECT_TRUE(g_dialogsManager->hasFullscreen());
        fullscreen.close();
        EXPECT_FALSE(g_dialogsManager->hasFullscreen());
        managerFrame();
        EXPECT_TRUE(near(at(200, 200), kRed));
    }

    TEST_F(DialogsManagerTest, WithoutAFullscreenDialogARunningEffectMovesItsDialog)
    {
        startDialogs();
        cProbeDialog moving;
        // The box is centred on (480, 320), the middle of the dialog. With that middle moved to
        // (0, 0), the box spans -50 to 50 on both axes and covers (20, 20).
        const auto node = parseNode("<dialog size=\"960,640\" autocenter=\"1\"><appearing_effect appear_time=\"0.5\" appear_pos=\"0,0\" appear_anchor=\"0\"/>" +
                                    box("image", 430, 270, 100, 100, "FF00FF00") + "</dialog>");
        moving.load(node.get());
        moving.show();
        // A zero time step draws the effect at its very start, before any motion towards the final
        // place.
        managerFrame(0.0f);
        // At the start of the run the dialog's middle sits on the top-left corner.
        EXPECT_TRUE(near(at(480, 320), kBlack));
        EXPECT_TRUE(near(at(20, 20), kGreen));
    }

    TEST_F(DialogsManagerTest, TwoDialogsInOneLayerKeepTheirOrderAndCloseTogether)
    {
        startDialogs();
        cProbeDialog a, b;
        load(a, 100, "FFFF0000");
        load(b, 500, "FF00FF00");
        a.show();
        g_dialogsManager->addToTopLayer(&b);
        ASSERT_EQ(layers(), 2u);
        const std::vector<cTemplateDialog*> order{&a, &b};
        // The call reports success for A, which is in the layer, yet the order does not change;
        // the return value does not mean that something moved.
        EXPECT_TRUE(g_dialogsManager->bringToFront(&a));
        EXPECT_EQ(g_dialogsManager->getLayers().back(), order) << "the layer's first entry stays first";
        EXPECT_TRUE(g_dialogsManager->bringToFront(&b));
        EXPECT_EQ(g_dialogsManager->getLayers().back(), order);
        EXPECT_FALSE(g_dialogsManager->bringToFront(nullptr));

        // Closing acts on the whole top layer, so naming B disables A as well and leaves just the
        // base layer.
        g_dialogsManager->closeDialog(&b);
        EXPECT_EQ(layers(), 1u);
        EXPECT_FALSE(a.isEnabled());
        EXPECT_FALSE(b.isEnabled());
    }

    TEST_F(DialogsManagerTest, TheBaseLayerAndItsFloorAlwaysStay)
    {
        startDialogs();
        // With the base layer alone on the stack, popping must do nothing: the later calls rely on
        // there being a top layer to add to.
        g_dialogsManager->popTopLayer();
        ASSERT_EQ(layers(), 1u);
        EXPECT_EQ(g_dialogsManager->getLayers()[0], std::vector<cTemplateDialog*>{nullptr});

        // A dialog added to the base layer and removed again leaves the floor.
        cProbeDialog a, b;
        load(a, 100, "FFFF0000");
        load(b, 500, "FF00FF00");
        // A joins the null floor in the base layer and becomes the top dialog. Removing it must
        // take out that one entry and leave the null in place.
        g_dialogsManager->addToTopLayer(&a);
        EXPECT_TRUE(g_dialogsManager->isTopDialog(&a));
        g_dialogsManager->removeDialog(&a);
        EXPECT_FALSE(a.isEnabled());
        EXPECT_EQ(g_dialogsManager->getLayers()[0], std::vector<cTemplateDialog*>{nullptr});
        EXPECT_FALSE(managerFrame());

        // Removing the only dialog of a layer drops the layer; popping leaves the base.
        b.show();
        g_dialogsManager->removeDialog(&b);
        EXPECT_EQ(layers(), 1u);
        b.show();
        g_dialogsManager->popTopLayer();
        // The first pop removed B's layer, so this one meets the base layer and must leave it.
        // Showing A afterwards proves the stack still works.
        g_dialogsManager->popTopLayer();
        EXPECT_EQ(layers(), 1u);
        EXPECT_FALSE(managerFrame());
        a.show();
        EXPECT_TRUE(g_dialogsManager->isTopDialog(&a));
    }
}
