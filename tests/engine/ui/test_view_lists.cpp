// The render and update lists: changes asked for during a pass take effect after it, flags
// carried down the tree and across a change of parent, and views read from XML elements.
#include "uitestkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using namespace uitest;

namespace
{
    // One of the two lists: how a view joins and leaves it, and the event its pass logs.
    struct sListCase
    {
        // Serves twice: as the prefix of the logged events and as the choice of probe hook. It has
        // to be exactly "render" or "update", because any other text hooks the update pass and
        // matches no event.
        const char* pass;
        void (cView::*join)();
        void (cView::*leave)();
    };

    class ViewListTest : public UiTest, public ::testing::WithParamInterface<sListCase>
    {
    };

    // Three views are sorted by address, with the first and last on the list and the middle one
    // off it. The first view's hook edits the list while the pass is walking it, so both a removal
    // and an insertion happen ahead of the walk's position.
    TEST_P(ViewListTest, ChangesDuringThePassTakeEffectAfterIt)
    {
        const sListCase& c = GetParam();
        std::array<cProbeView*, 3> v = {view("a"), view("b"), view("c")};
        std::sort(v.begin(), v.end()); // the passes walk in address order
        // All three are shown first, so that list membership alone decides which of them the
        // passes reach.
        for (cProbeView* probe : v)
            probe->showNow();
        (v[0]->*c.join)();
        (v[2]->*c.join)();
        // The first view walked takes the last one out and puts the middle one in.
        auto edit = [&] {
            (v[2]->*c.leave)();
            (v[1]->*c.join)();
        };
        // Wrapped in std::string because comparing two const char pointers would compare
        // addresses, not text. The hook holds references to this body's locals, so no pass may run
        // once the body has ended.
        if (std::string(c.pass) == "render")
            v[0]->m_onRender = edit;
        else
            v[0]->m_onUpdate = edit;
        const std::string pass = std::string(c.pass) + ":";

        // In the first frame only v[0] logs: v[2] was taken out before its turn, and v[1] has to
        // wait although its address is still ahead of the walk. The second frame walks v[0] and
        // then v[1]. The hook fires again there, so leaving or joining a second time must change
        // nothing.
        stepViews(0.01f);
        EXPECT_EQ(takeEvents(), (std::vector<std::string>{pass + v[0]->m_name}));
        stepViews(0.01f);
        EXPECT_EQ(takeEvents(), (std::vector<std::string>{pass + v[0]->m_name, pass + v[1]->m_name}));
    }

    INSTANTIATE_TEST_SUITE_P(BothLists, ViewListTest,
                             ::testing::Values(sListCase{"render", &cView::enable, &cView::disable},
                                               sListCase{"update", &cView::enableUpdate, &cView::disableUpdate}));

    class ViewTreeTest : public UiTest
    {
    };

    TEST_F(ViewTreeTest, AChildIsRenderedOnlyWhileEveryAncestorIsVisibleAndEnabled)
    {
        cProbeView* parent = view("parent", nullptr, true);
        cProbeView* child = view("child", parent, true);
        // Clears the log and runs one frame, so the answer depends on that frame alone. A child
        // rendered twice in a frame counts as a failure too.
        auto childRendered = [] {
            events().clear();
            stepViews(0.01f);
            return countEvents("render:child") == 1;
        };
        EXPECT_TRUE(childRendered());

        // Only the parent is touched here and below. The child's own flags were set once by
        // view(), so it must come back by itself as soon as the parent does.
        parent->hideNow();
        EXPECT_FALSE(child->isVisibleInTree());
        EXPECT_FALSE(childRendered());
        parent->showNow();
        EXPECT_TRUE(childRendered());

        parent->disable();
        EXPECT_FALSE(childRendered());
        parent->enable();
        EXPECT_TRUE(childRendered());

        // Update-disabling the parent stops the child's updates, not its rendering.
        parent->disableUpdate();
        // The last childRendered() left an "update:child" in the log, which would be counted here
        // without this clear.
        events().clear();
        stepViews(0.01f);
        EXPECT_EQ(countEvents("update:child"), 0);
        EXPECT_EQ(countEvents("render:child"), 1);
    }

    TEST_F(ViewTreeTest, AChangeOfParentTakesOverTheNewParentsFlags)
    {
        // Created without the active flag, so this parent is neither shown nor on either list. The
        // child starts with all three switched on, which makes every flag it loses below come from
        // the change of parent.
        cProbeView* hidden = view("hidden");
        cProbeView* child = view("child", nullptr, true);

        child->setParent(hidden);
        EXPECT_EQ(child->getParent(), hidden);
        EXPECT_EQ(hidden->getChildren().count(child), 1u);
        EXPECT_FALSE(child->isVisibleInTree());
        EXPECT_FALSE(child->isRenderEnabled());
        EXPECT_FALSE(child->isUpdateEnabled());
        // Logs nothing for the child, which is why the counts of 1 after the move back need no
        // clear in between.
        stepViews(0.01f);
        EXPECT_EQ(countEvents("render:child"), 0);
        EXPECT_EQ(countEvents("update:child"), 0);

        // Back at the top level nothing holds it back any more.
        child->setParent(nullptr);
        EXPECT_TRUE(hidden->getChildren().empty());
        EXPECT_TRUE(child->isVisibleInTree());
        EXPECT_TRUE(child->isRenderEnabled());
        EXPECT_TRUE(child->isUpdateEnabled());
        stepViews(0.01f);
        EXPECT_EQ(countEvents("render:child"), 1);
        EXPECT_EQ(countEvents("update:child"), 1);
    }

    TEST_F(ViewTreeTest, HideClearsTheShownMarkOfTheSubtreeOnly)
    {
        cProbeView* parent = view("parent", nullptr, true);
        cProbeView* child = view("child", parent, true);
        cProbeView* grandchild = view("grandchild", child, true);
        // show() sets the mark that isVisible() reads, down to the grandchild. That mark is
        // separate from the flag behind isVisibleInTree(), which showNow() had already set.
        parent->show();
        EXPECT_TRUE(grandchild->isVisible());

        parent->hide();
        for (cView* v : {static_cast<cView*>(parent), static_cast<cView*>(child), static_cast<cView*>(grandchild)})
        {
            EXPECT_FALSE(v->isVisible());
            EXPECT_TRUE(v->isVisibleInTree()); // the visible flags and the lists stay
        }
        // The grandchild is still rendered after hide(), so the render pass does not go by the
        // shown mark.
        stepViews(0.01f);
        EXPECT_EQ(countEvents("render:grandchild"), 1);
    }

    TEST_F(ViewTreeTest, ACopyTakesTheParentAndFlagsButStartsTransparent)
    {
        cProbeView* parent = view("parent", nullptr, true);
        cProbeView* original = view("original", parent, true);
        // The copy joins the original's parent by itself, without a setParent() call. From then on
        // it is deleted with that parent, so the test does not delete it.
        auto* copy = new cProbeView(*original, "copy");

        EXPECT_EQ(copy->getParent(), parent);
        EXPECT_EQ(parent->getChildren().count(copy), 1u);
        EXPECT_TRUE(copy->isVisibleInTree());
        EXPECT_FLOAT_EQ(copy->getAlpha(), 0.0f);
        // An alpha of 0 does not keep a view out of the passes: the copy is rendered and updated
        // once like any other.
        stepViews(0.01f);
        EXPECT_EQ(countEvents("render:copy"), 1);
        EXPECT_EQ(countEvents("update:copy"), 1);

        // Discarding only the parent shows that the copy really belongs to its subtree. The
        // deletion itself happens in freeDiscarded().
        cScavenger::discard(parent);
        cScavenger::freeDiscarded();
        EXPECT_EQ(countEvents("delete:copy"), 1);
    }

    struct sLoadCase
    {
        // Pasted between "<view " and "/>", so it must be well-formed attribute text. An empty
        // string gives an element without attributes.
        const char* attributes;
        // Switches updates on before load(), to tell a flag that load() leaves alone from one that
        // it clears.
        bool updateEnabledBefore;
        bool visible;
        bool enabled;
        bool updateEnabled;
        float alpha;
        // Alpha change per second. The rows without a speed attribute expect 3.3, the value a view
        // has by default.
        float fadeSpeed;
    };

    class ViewLoadTest : public UiTest, public ::testing::WithParamInterface<sLoadCase>
    {
    };

    TEST_P(ViewLoadTest, FlagsComeFromTheElement)
    {
        const sLoadCase& c = GetParam();
        cProbeView* v = view("v");
        if (c.updateEnabledBefore)
            v->enableUpdate();
        // The returned pointer owns the document, so it is held in a local until load() has
        // finished reading it.
        auto node = element(std::string("<view ") + c.attributes + "/>");

        v->load(node.get());

        EXPECT_EQ(v->isVisibleInTree(), c.visible);
        EXPECT_EQ(v->isRenderEnabled(), c.enabled);
        EXPECT_EQ(v->isUpdateEnabled(), c.updateEnabled);
        EXPECT_FLOAT_EQ(v->getAlpha(), c.alpha);
        EXPECT_FLOAT_EQ(v->getFadeSpeed(), c.fadeSpeed);
        stepViews(0.01f);
        // Rendering needs the visible and the enabled flag together, while updating goes by its
        // own flag alone. The last row shows it: a hidden view with updates on is still updated
        // once.
        EXPECT_EQ(countEvents("render:v"), c.visible && c.enabled ? 1 : 0);
        EXPECT_EQ(countEvents("update:v"), c.updateEnabled ? 1 : 0);
    }

    // Attribute names must match what load() looks up letter for letter, or the row falls back to
    // the defaults. In the third row "Enable" is still taken although "Visible" is not, so the
    // view is enabled but not rendered.
    INSTANTIATE_TEST_SUITE_P(
        Elements, ViewLoadTest,
        ::testing::Values(sLoadCase{"", false, false, false, false, 0.0f, 3.3f},
                          sLoadCase{"Visible='1' Enable='1' AbsoluteEnable='1' TranparencySpeed='2.5'", false, true, true, true, 1.0f, 2.5f},
                          // The boolean reader understands numbers only: a word counts as absent.
                          sLoadCase{"Visible='true' Enable='1'", false, false, true, false, 0.0f, 3.3f},
                          // A false "AbsoluteEnable" does not switch updates off.
                          sLoadCase{"AbsoluteEnable='0'", true, false, false, true, 0.0f, 3.3f}));
}
