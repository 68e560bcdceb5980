// Extended buttons and check boxes: extra sprites over the main layer, their pressed copies,
// undefined groups, and the check box's toggle as listeners and the manager see it.
#include "guitestkit.h"

#include "gfx/gfxsprite.h"
#include "ui/guibuttonex.h"

#include <vector>

namespace
{
    using namespace guitest;

    // The tests build buttons from XML, click them through a manager with simulated pointer
    // events, and check pixels, extras or states. The listener is a free function with no object
    // of its own, so it records into this shared vector, which SetUp empties before each test. A
    // press and its release each need their own frame, and the frame after the release returns the
    // id of the clicked widget.
    std::vector<int> s_statesSeen;

    void onRelease(guiButton* button)
    {
        // The state is taken while the listener runs, which shows whether the toggle has happened
        // by then.
        s_statesSeen.push_back(button->getState());
    }

    class GuiButtonExTest : public GuiTest
    {
    protected:
        void SetUp() override
        {
            GuiTest::SetUp();
            s_statesSeen.clear();
            startGui();
        }
    };

    TEST_F(GuiButtonExTest, ExtrasDrawOverTheMainSpriteInElementNameOrderAndShiftWhenHeld)
    {
        // Main sprite red; extras "a" green and "b" blue, "b" overlapping "a" on its right half.
        const std::string out = box("out", 100, 100, 100, 40, "FFFF0000", box("b", 30, 0, 20, 20, "FF0000FF") + box("a", 10, 0, 40, 20, "FF00FF00"));
        // In the markup "b" comes before "a", so drawing in document order would put green on top
        // at 135, 105.
        const std::string xml = "<b><button pressed_offset=\"0,100\">" + out + "</button></b>";
        guiManager manager;
        auto* button = new guiButtonEx(1, node(xml));
        manager.add(button);
        ASSERT_EQ(button->getCurrentExtras().size(), 2u);
        frame(manager);
        // The extras count from the main sprite's corner: "a" covers x 110 to 150 and "b" x 130 to
        // 150, both from y 100 to 120. The point 180, 130 is clear of both.
        EXPECT_TRUE(near(at(115, 105), kGreen)) << std::hex << at(115, 105);
        EXPECT_TRUE(near(at(135, 105), kBlue)) << "the later name draws on top";
        EXPECT_TRUE(near(at(180, 130), kRed));
        // Held without a pressed section: main sprite and both extras move by the offset.
        press(180, 130);
        // The offset of 100 is more than the button's height of 40, so the held button leaves its
        // old place entirely. Without this clear the earlier frame's pixels would remain there and
        // the black check would fail.
        m_renderer->clear(0, 0, 0, 1);
        frame(manager);
        ASSERT_EQ(button->getCurrentLayer(), button->getPressedLayer());
        EXPECT_TRUE(near(at(115, 205), kGreen)) << std::hex << at(115, 205);
        EXPECT_TRUE(near(at(135, 205), kBlue));
        EXPECT_TRUE(near(at(115, 105), kBlack));
        release(180, 130);
        frame(manager);
    }

    TEST_F(GuiButtonExTest, AnUndefinedGroupLeavesTheStateAsItWas)
    {
        // Only group 0 exists here, so a request for state 4 is ignored and does not leave the
        // button without a look.
        const std::string xml = "<b><button>" + box("out", 0, 0, 10, 10, "FFFFFFFF") + "</button></b>";
        guiButtonEx button(1, node(xml));
        EXPECT_EQ(button.getState(), 0);
        button.setState(4);
        EXPECT_EQ(button.getState(), 0);
    }

    TEST_F(GuiButtonExTest, TheCheckBoxTogglesAfterItsReleaseListenersRan)
    {
        // The main sprite belongs to state 0 and is red; the group with id 1 gives state 1 its
        // green one.
        const std::string xml = "<c><button>" + box("out", 0, 0, 40, 40, "FFFF0000") + "<group group_id=\"1\">" +
                                box("out", 0, 0, 40, 40, "FF00FF00") + "</group></button></c>";
        guiManager manager;
        auto* check = new guiCheckBox(5, node(xml));
        check->addActionListener("release", onRelease, 0);
        manager.add(check);
        EXPECT_FALSE(check->isChecked());
        // Three clicks leave the box at 1, 0, 1, while the listener sees the state before each
        // toggle: 0, 1, 0. The last click leaves it on, hence the green pixel.
        for (int expected : {1, 0, 1})
        {
            press(10, 10);
            frame(manager);
            release(10, 10);
            EXPECT_EQ(frame(manager), 5);
            EXPECT_EQ(check->isChecked(), expected == 1);
        }
        EXPECT_EQ(s_statesSeen, (std::vector<int>{0, 1, 0}));
        EXPECT_TRUE(near(at(20, 20), kGreen)) << std::hex << at(20, 20);
    }

    TEST_F(GuiButtonExTest, ACheckBoxWithGroupZeroOnlyNeverTurnsOn)
    {
        // There is no group 1, so the toggle has no state to go to and the box stays off.
        const std::string xml = "<c><button>" + box("out", 0, 0, 40, 40, "FFFF0000", box("icon", 0, 0, 10, 10, "FF0000FF")) + "</button></c>";
        guiManager manager;
        auto* check = new guiCheckBox(5, node(xml));
        manager.add(check);
        press(10, 10);
        frame(manager);
        release(10, 10);
        EXPECT_EQ(frame(manager), 5) << "the click is still reported";
        EXPECT_FALSE(check->isChecked());
        // Disabled without a disabled sprite: the out extras stay.
        check->setEnabled(false);
        // No frame runs after the disabling, so the layer is brought up to date by hand before its
        // extras are read.
        check->updateLayer();
        ASSERT_EQ(check->getCurrentExtras().size(), 1u);
        EXPECT_EQ(check->getCurrentExtras().front()->getColor(), 0xFF0000FFu);
    }

    TEST_F(GuiButtonExTest, ANamedChildIsReadWithItsExtrasAndAMissingOneLeavesStateZero)
    {
        auto* parent = node("<screen><ok><button>" + box("out", 0, 0, 40, 40, "FFFF0000", box("icon", 1, 1, 5, 5, "FF0000FF")) +
                            "</button></ok></screen>");
        // Given a parent and a name, the constructor reads the child element of that name. The
        // element sets no pressed_offset, so the 2 checked below is the default.
        guiCheckBox check(2, parent, "ok");
        ASSERT_EQ(check.getCurrentExtras().size(), 1u);
        EXPECT_EQ(check.getPressedOffset().y, 2.0f);
        guiButtonEx missing(3, parent, "nothing");
        // A button whose element is missing has no layer at all, so code that uses getCurrentLayer
        // must expect null.
        EXPECT_EQ(missing.getCurrentLayer(), nullptr);
        EXPECT_EQ(missing.getState(), 0);
        EXPECT_TRUE(missing.getCurrentExtras().empty());
    }
}
