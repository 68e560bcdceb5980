// The scavenger's deferred deletion: a parent and a child discarded together are each deleted
// once, the freeing flag frames the pass, cancelled views survive, views discarded during the
// pass wait for the next one, and deleting a view any other way is reported.
#include "uitestkit.h"

#include <gtest/gtest.h>

using namespace uitest;

namespace
{
    class ScavengerTest : public UiTest
    {
    };

    TEST_F(ScavengerTest, AParentAndItsChildDiscardedTogetherAreEachDeletedOnce)
    {
        cProbeView* parent = view("parent", nullptr, true);
        cProbeView* child = view("child", parent, true);
        view("grandchild", child, true);
        cScavenger::discard(child);
        cScavenger::discard(parent);
        cScavenger::discard(parent); // a second discard changes nothing

        cScavenger::freeDiscarded();

        EXPECT_EQ(countEvents("delete:parent"), 1);
        EXPECT_EQ(countEvents("delete:child"), 1);
        EXPECT_EQ(countEvents("delete:grandchild"), 1);
        EXPECT_TRUE(liveViews().empty());
        stepViews(0.01f);
        EXPECT_EQ(countEvents("render:parent") + countEvents("render:child"), 0);
    }

    TEST_F(ScavengerTest, TheFreeingFlagIsSetOnlyWhileThePassDeletes)
    {
        cScavenger::freeDiscarded(); // nothing pending
        EXPECT_FALSE(cScavenger::isNowFreeing());

        cProbeView* v = view("v");
        bool freeingDuringDelete = false;
        v->m_onDelete = [&] { freeingDuringDelete = cScavenger::isNowFreeing(); };
        cScavenger::discard(v);
        EXPECT_FALSE(cScavenger::isNowFreeing());
        cScavenger::freeDiscarded();
        EXPECT_TRUE(freeingDuringDelete);
        EXPECT_FALSE(cScavenger::isNowFreeing());
    }

    TEST_F(ScavengerTest, ACancelledViewSurvivesThePass)
    {
        cProbeView* v = view("v");
        cScavenger::discard(v);
        EXPECT_EQ(cScavenger::cancel(v), 1u);
        EXPECT_EQ(cScavenger::cancel(v), 0u);
        cScavenger::freeDiscarded();
        EXPECT_EQ(countEvents("delete:v"), 0);
    }

    TEST_F(ScavengerTest, ViewsDiscardedDuringThePassWaitForTheNextOne)
    {
        cProbeView* first = view("first");
        cProbeView* later = view("later");
        first->m_onDelete = [later] { cScavenger::discard(later); };
        cScavenger::discard(first);

        cScavenger::freeDiscarded();
        EXPECT_EQ(takeEvents(), (std::vector<std::string>{"delete:first"}));
        cScavenger::freeDiscarded();
        EXPECT_EQ(takeEvents(), (std::vector<std::string>{"delete:later"}));
    }

    TEST_F(ScavengerTest, DeletingAViewDirectlyOrDiscardingNullIsReported)
    {
        delete view("v");
        ASSERT_EQ(assertions().size(), 1u);
        EXPECT_EQ(assertions()[0], "cScavenger::isNowFreeing()");

        cScavenger::discard(nullptr);
        ASSERT_EQ(assertions().size(), 2u);
        EXPECT_NE(assertions()[1].find("Discard error - NULL pointer"), std::string::npos);
        cScavenger::freeDiscarded(); // the null entry was never kept
        assertions().clear();
    }
}
