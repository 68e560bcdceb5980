// Fading views: the passes stand still while a top-level view fades and run again the frame
// after, closing fades out, hides, discards and deletes with the children, and a fade asked of
// a child view ends at once instead of holding the passes back for good.
#include "uitestkit.h"

#include <gtest/gtest.h>

using namespace uitest;

namespace
{
    class ViewFadeTest : public UiTest
    {
    protected:
        // One frame of dt seconds; true when the passes ran (the probe "watch" was rendered).
        bool frame(float dt)
        {
            events().clear();
            stepViews(dt);
            return countEvents("render:watch") == 1 && countEvents("update:watch") == 1;
        }
    };

    TEST_F(ViewFadeTest, ThePassesStandStillWhileATopLevelViewFades)
    {
        view("watch", nullptr, true);
        cProbeView* fading = view("fading");

        fading->fadeIn(); // from alpha 0 at 3.3 per second: four frames of 0.1 s
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_FALSE(frame(0.1f)) << "frame " << i;
            EXPECT_EQ(countEvents("render:fading"), 0);
        }
        EXPECT_EQ(fading->getFadeState(), cView::kFadeNone);
        EXPECT_GE(fading->getAlpha(), 1.0f);
        EXPECT_TRUE(frame(0.1f));

        fading->fadeOut(); // from about 1.32: two frames of 0.25 s
        EXPECT_FALSE(frame(0.25f));
        EXPECT_TRUE(fading->isVisibleInTree());
        EXPECT_FALSE(frame(0.25f));
        EXPECT_FALSE(fading->isVisibleInTree());
        EXPECT_FLOAT_EQ(fading->getAlpha(), 0.0f);
        EXPECT_TRUE(frame(0.25f));
    }

    TEST_F(ViewFadeTest, CloseFadesOutThenHidesDiscardsAndDeletesTheSubtree)
    {
        cProbeView* top = view("top", nullptr, true);
        view("child", top, true);

        top->close();
        EXPECT_FALSE(top->isRenderEnabled());
        EXPECT_FALSE(top->isUpdateEnabled());
        for (int i = 0; i < 3; ++i)
        {
            stepViews(0.1f);
            cScavenger::freeDiscarded();
            ASSERT_EQ(countEvents("delete:top"), 0) << "frame " << i;
            EXPECT_TRUE(top->isVisibleInTree());
            EXPECT_GT(top->getAlpha(), 0.0f);
        }
        stepViews(0.1f); // about 0.3 s: the alpha is spent
        EXPECT_FALSE(top->isVisibleInTree());
        EXPECT_EQ(countEvents("delete:top"), 0); // deleted only by the scavenger's pass

        cScavenger::freeDiscarded();
        EXPECT_EQ(countEvents("delete:top"), 1);
        EXPECT_EQ(countEvents("delete:child"), 1);
        EXPECT_TRUE(liveViews().empty());
    }

    TEST_F(ViewFadeTest, ReFadingInAClosingViewCancelsTheDiscard)
    {
        cProbeView* top = view("top", nullptr, true);
        top->close();
        stepViews(0.1f);
        top->fadeIn();
        for (int i = 0; i < 5; ++i)
        {
            stepViews(0.1f);
            cScavenger::freeDiscarded();
        }
        EXPECT_EQ(countEvents("delete:top"), 0);
        EXPECT_TRUE(top->isVisibleInTree());
        EXPECT_EQ(top->getFadeState(), cView::kFadeNone);
    }

    struct sChildFadeCase
    {
        const char* name;
        void (cView::*fade)();
        bool visibleAfter;
        float alphaAfter;
        bool deleted;
    };

    class ChildFadeTest : public ViewFadeTest, public ::testing::WithParamInterface<sChildFadeCase>
    {
    };

    // A child never steps its own alpha: its fade ends on the spot and the passes go on.
    TEST_P(ChildFadeTest, AFadeOnAChildEndsAtOnce)
    {
        const sChildFadeCase& c = GetParam();
        view("watch", nullptr, true);
        cProbeView* parent = view("parent", nullptr, true);
        cProbeView* child = view("child", parent);
        if (c.fade != &cView::fadeIn)
            child->showNow();

        (child->*c.fade)();

        EXPECT_EQ(child->getFadeState(), cView::kFadeNone);
        EXPECT_EQ(child->isVisibleInTree(), c.visibleAfter);
        EXPECT_FLOAT_EQ(child->getAlpha(), c.alphaAfter);
        EXPECT_TRUE(frame(0.1f));
        EXPECT_TRUE(frame(0.1f));
        cScavenger::freeDiscarded();
        EXPECT_EQ(countEvents("delete:child"), c.deleted ? 1 : 0);
        EXPECT_EQ(parent->getChildren().size(), c.deleted ? 0u : 1u);
    }

    INSTANTIATE_TEST_SUITE_P(Fades, ChildFadeTest,
                             ::testing::Values(sChildFadeCase{"fadeIn", &cView::fadeIn, true, 1.0f, false},
                                               sChildFadeCase{"fadeOut", &cView::fadeOut, false, 0.0f, false},
                                               sChildFadeCase{"close", &cView::close, false, 0.0f, true}),
                             [](const auto& info) { return std::string(info.param.name); });

    TEST_F(ViewFadeTest, AFadeLeftOnAViewThatGainsAParentEndsAtTheNextStep)
    {
        view("watch", nullptr, true);
        cProbeView* parent = view("parent", nullptr, true);
        cProbeView* moved = view("moved", nullptr, true);
        moved->fadeOut();
        moved->setParent(parent);

        EXPECT_FALSE(frame(0.01f)); // still counted as fading in this frame
        EXPECT_FALSE(moved->isVisibleInTree());
        EXPECT_TRUE(frame(0.01f));
    }
}
