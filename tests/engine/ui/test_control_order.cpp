// The draw pass's order: attached controls by depth, equal depths by address, re-sorted at
// once when a visible control's depth changes; hidden controls are not drawn.
#include "uitestkit.h"

#include "ui/controldraw.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace uitest;

namespace
{
    // Builds small sets of controls with shown(), changes depths or visibility, and compares the
    // names collected by drawOrder() with the expected sequence. Nothing is sorted by the tests
    // themselves, so each comparison sees the order the draw pass holds right after the change.
    class ControlOrderTest : public UiTest
    {
    protected:
        // Names of the controls the draw pass visits, in order.
        static std::vector<std::string> drawOrder()
        {
            std::vector<std::string> names;
            // The cast relies on the controls visited being cProbeControl objects, as those made
            // by control() are.
            drawControls([&](cControl& c) { names.push_back(static_cast<cProbeControl&>(c).m_name); });
            return names;
        }

        cProbeControl* shown(const std::string& name, float deep, cView* parent = nullptr)
        {
            cProbeControl* made = control(name, parent);
            made->setDeep(deep);
            made->showNow();
            return made;
        }
    };

    TEST_F(ControlOrderTest, DepthThenAddressAndAVisibleControlIsReSortedAtOnce)
    {
        cProbeControl* a = shown("a", 2.0f);
        cProbeControl* b = shown("b", 1.0f);
        cProbeControl* c = shown("c", 1.0f);
        // Which of b and c has the lower address varies between runs, so the expected names are
        // worked out here. std::less gives a consistent order even for pointers to unrelated
        // objects, which a plain < does not promise.
        const std::string low = std::less<cControl*>()(b, c) ? "b" : "c";
        const std::string high = low == "b" ? "c" : "b";
        EXPECT_EQ(drawOrder(), (std::vector<std::string>{low, high, "a"}));

        a->setDeep(0.5f);
        EXPECT_EQ(drawOrder(), (std::vector<std::string>{"a", low, high}));
        b->setDeep(5.0f);
        EXPECT_EQ(drawOrder(), (std::vector<std::string>{"a", "c", "b"}));
    }

    TEST_F(ControlOrderTest, AParentsDepthChangeMovesItsChildrenAlong)
    {
        cProbeControl* parent = shown("parent", 1.0f);
        cProbeControl* child = shown("child", 3.0f, parent);
        cProbeControl* other = shown("other", 4.0f);
        child->getQuad();

        // The child keeps its distance from the parent: 1 to 4.5 is a move of 3.5, so 3 becomes
        // 6.5. Both thereby pass the other control at 4.
        parent->setDeep(4.5f);

        EXPECT_FLOAT_EQ(child->getDeep(), 6.5f);
        EXPECT_TRUE(child->isDirty());
        EXPECT_EQ(drawOrder(), (std::vector<std::string>{"other", "parent", "child"}));
        (void)other;
    }

    TEST_F(ControlOrderTest, OnlyControlsVisibleInTheTreeAreDrawn)
    {
        control("never shown");
        cProbeView* parent = view("parent");
        cProbeControl* child = shown("child", 0.0f, parent); // visible, under a hidden parent
        cProbeControl* top = shown("top", 1.0f);
        EXPECT_EQ(drawOrder(), (std::vector<std::string>{"top"}));

        parent->showNow();
        EXPECT_EQ(drawOrder(), (std::vector<std::string>{"child", "top"}));
        top->hideNow();
        parent->hideNow();
        EXPECT_TRUE(drawOrder().empty());
        (void)child;
    }
}
