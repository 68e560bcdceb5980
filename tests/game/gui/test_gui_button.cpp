// Buttons: state groups and their layers, the pressed look, listeners, alpha, captions and a
// button built from a missing child; pixels read back from the real device where the look counts.
#include "guitestkit.h"

#include "file/resource.h"
#include "gfx/gfxsprite.h"
#include "gui/guibutton.h"
#include "gui/guitext.h"
#include "resource/soundresource.h"
#include "sound/soundmanager.h"
#include "soundfiles.h"

#include <string>
#include <vector>

namespace
{
    using namespace guitest;

    // The listeners are plain functions with no object to write to, so they log here. The log
    // outlives a single test and is therefore cleared in SetUp.
    std::vector<std::string> s_calls;

    // An entry is the listener's letter and the id of the button it was given, so "A3" means
    // listenerA was called for button 3.
    void listenerA(guiButton* b) { s_calls.push_back("A" + std::to_string(b->getId())); }
    void listenerB(guiButton* b) { s_calls.push_back("B" + std::to_string(b->getId())); }

    class GuiButtonTest : public GuiTest
    {
    protected:
        void SetUp() override
        {
            GuiTest::SetUp();
            s_calls.clear();
            writeData("click.wav", soundtest::wave16(1, 22050, 2205));
            startGui();
        }
    };

    TEST_F(GuiButtonTest, AGroupWithoutALayerKeepsThePreviousGroupsSprite)
    {
        // The boxes directly under the button form group 0, red with a blue disabled look. Two
        // groups then claim number 1, a green and a white one, and neither has a disabled box.
        const std::string xml = "<b><button>" + box("out", 10, 10, 20, 20, "FFFF0000") + box("disabled", 10, 10, 20, 20, "FF0000FF") +
                                "<group group_id=\"1\">" + box("out", 10, 10, 20, 20, "FF00FF00") + "</group>" +
                                "<group group_id=\"1\">" + box("out", 10, 10, 20, 20, "FFFFFFFF") + "</group>" + "</button></b>";
        guiButton button(1, node(xml));
        EXPECT_EQ(button.getState(), 0);
        gfxSprite* firstDisabled = button.getDisabledLayer();
        ASSERT_NE(firstDisabled, nullptr);
        button.setState(1);
        EXPECT_EQ(button.getNormalLayer()->getColor(), 0xFF00FF00u) << "the first group of a number keeps its sprites";
        // Group 1 brings no disabled sprite, so the very same sprite object of group 0 stays in
        // place; the pointers are compared, not the colours.
        EXPECT_EQ(button.getDisabledLayer(), firstDisabled);
        button.setEnabled(false);
        // The drawn layer is chosen anew here, so the disabled look is checked without running a
        // frame.
        button.updateLayer();
        EXPECT_EQ(button.getCurrentLayer(), firstDisabled);
        // An unknown group takes the number and leaves the layers.
        button.setState(5);
        EXPECT_EQ(button.getState(), 5);
        EXPECT_EQ(button.getNormalLayer()->getColor(), 0xFF00FF00u);
    }

    TEST_F(GuiButtonTest, WithoutAPressedLookTheOutLookIsDrawnShiftedWhileHeld)
    {
        // There is no pressed box, only an offset of 30 downwards. The button makes its pressed
        // layer from the out box, at 100 + 30 = 130.
        const std::string xml = "<b><button pressed_offset=\"0,30\">" + box("out", 100, 100, 100, 20, "FFFF0000") + "</button></b>";
        guiManager manager;
        // The manager owns the children added to it and destroys them with itself, so the tests
        // delete no button they have added.
        auto* button = new guiButton(1, node(xml));
        manager.add(button);
        ASSERT_NE(button->getPressedLayer(), nullptr);
        EXPECT_EQ(button->getPressedLayer()->getPosition().y, 130.0f);
        press(150, 110);
        frame(manager);
        ASSERT_EQ(button->getCurrentLayer(), button->getPressedLayer());
        // The box is 20 high. Its shifted copy covers y 130 to 150 while the original ended at
        // 120, so red at y 140 can only come from the pressed layer.
        EXPECT_TRUE(near(at(150, 140), kRed)) << std::hex << at(150, 140);
        // Moving the button moves the copy with its offset.
        button->setPosition(Engine::cVector2(10, 10));
        // The new position 10 plus the offset 30 gives 40: the offset is kept and not applied
        // twice.
        EXPECT_EQ(button->getPressedLayer()->getPosition().y, 40.0f);
        release(150, 110);
        frame(manager);
    }

    TEST_F(GuiButtonTest, AButtonFromANamedChildGetsTheDefaultPressedOffset)
    {
        auto* parent = node("<screen><ok><button>" + box("out", 0, 0, 10, 10, "FFFFFFFF") + "</button></ok></screen>");
        guiButton fromChild(1, parent, "ok");
        // With no pressed_offset in the layout the copy is shifted 2 down, and since the out box
        // stands at 0 the pressed layer stands at 2.
        EXPECT_EQ(fromChild.getPressedOffset().y, 2.0f);
        EXPECT_EQ(fromChild.getPressedLayer()->getPosition().y, 2.0f);
        // A missing child: no groups, nothing drawn or hit.
        guiButton missing(2, parent, "cancel");
        EXPECT_EQ(missing.getCurrentLayer(), nullptr);
        EXPECT_FALSE(missing.hasGroup(0));
        EXPECT_FALSE(missing.isInside(Engine::cVector2(0, 0)));
        EXPECT_EQ(missing.getPosition().x, 0.0f);
        missing.draw();
        EXPECT_EQ(m_renderer->getQueuedQuads(), 0u);
    }

    TEST_F(GuiButtonTest, ListenersRunPerTypeOnceEachWithTheirFirstData)
    {
        const std::string xml = "<b><button>" + box("out", 0, 0, 50, 50, "FFFFFFFF") + "</button></b>";
        guiManager manager;
        auto* button = new guiButton(3, node(xml));
        manager.add(button);
        button->addActionListener("release", listenerA, 11);
        // A listener counts once per type. The second adding of listenerA for "release" changes
        // nothing, so its data stays 11 and not 22.
        button->addActionListener("release", listenerA, 22);
        button->addActionListener("release", listenerB, 33);
        button->addActionListener("press", listenerA, 44);
        button->addActionListener("unhover", listenerB, 55);
        // "click" is no type the button knows, and the null listener below is refused as well.
        // Neither is stored, and getData answers 0 for a pair that was not registered.
        button->addActionListener("click", listenerA, 66);
        button->addActionListener("press", nullptr, 77);
        EXPECT_EQ(button->getData("release", listenerA), 11);
        EXPECT_EQ(button->getData("press", listenerA), 44);
        EXPECT_EQ(button->getData("press", listenerB), 0);
        EXPECT_EQ(button->getData("click", listenerA), 0);

        press(10, 10);
        // The frame of the press runs the "press" listener only and reports 0; the id comes with
        // the release.
        EXPECT_EQ(frame(manager), 0);
        EXPECT_EQ(s_calls, (std::vector<std::string>{"A3"}));
        s_calls.clear();
        release(10, 10);
        const int clicked = frame(manager);
        EXPECT_EQ(clicked, 3);
        // Both release listeners ran (in table order) before the manager reported the click,
        // then the manager un-hovered the button at the end of the frame.
        std::vector<std::string> expected = {"A3", "B3"};
        // The release listeners run in the order of their function addresses, which differs from
        // build to build. std::less gives a total order even for unrelated pointers, where a plain
        // < need not, so the expected list is put in the same order here.
        if (std::less<guiActionListener>()(listenerB, listenerA))
            std::swap(expected[0], expected[1]);
        // The "unhover" call follows both release listeners in the same frame, so it is added last
        // whichever of the two came first.
        expected.push_back("B3");
        EXPECT_EQ(s_calls, expected);
        s_calls.clear();
        // Every frame away from the pointer calls the "unhover" listeners again.
        press(300, 300);
        frame(manager);
        frame(manager);
        EXPECT_EQ(s_calls, (std::vector<std::string>{"B3", "B3"}));
        release(300, 300);
        frame(manager);
        // Removing takes the type and the function together. The frame after it leaves the log
        // empty, although the pointer is still away from the button.
        button->removeActionListener("unhover", listenerB);
        s_calls.clear();
        frame(manager);
        EXPECT_TRUE(s_calls.empty());
    }

    TEST_F(GuiButtonTest, APressAndReleaseWithinOneFrameStillClickTheButton)
    {
        // A tap or a fast click: both events arrive between two frames.
        const std::string xml = "<b><button>" + box("out", 0, 0, 50, 50, "FFFFFFFF") + "</button></b>";
        guiManager manager;
        auto* button = new guiButton(3, node(xml));
        manager.add(button);
        button->addActionListener("press", listenerA, 0);
        button->addActionListener("release", listenerB, 0);
        move(10, 10);
        press(10, 10);
        release(10, 10);
        // The two events are spread over two frames. This one handles the press and reports
        // nothing; the next handles the release and reports the click, without any further event
        // being pushed.
        EXPECT_EQ(frame(manager), 0);
        EXPECT_EQ(s_calls, (std::vector<std::string>{"A3"}));
        EXPECT_EQ(frame(manager), 3);
        EXPECT_EQ(s_calls, (std::vector<std::string>{"A3", "B3"}));
    }

    TEST_F(GuiButtonTest, AlphaIsClampedAndCaptionsFollowTheAnchoredPoint)
    {
        // The element inside the caption makes a second caption, so index 0 is "one" and index 1
        // is "two".
        const std::string xml = "<b><button>" + box("out", 20, 30, 50, 50, "FFFFFFFF") + box("disabled", 20, 30, 50, 50, "FF000000") +
                                "</button><caption string=\"one\" localized=\"0\" position=\"5,6\"><more string=\"two\" localized=\"0\"/></caption></b>";
        guiButton button(1, node(xml));
        // Alpha is held within 0 to 1: 3 becomes 1 and -1 becomes 0. The disabled and the pressed
        // layers receive the same value, even while they are not drawn.
        button.setAlpha(3.0f);
        EXPECT_FLOAT_EQ(button.getAlpha(), 1.0f);
        EXPECT_FLOAT_EQ(button.getDisabledLayer()->getAlpha(), 1.0f);
        button.setAlpha(-1.0f);
        EXPECT_FLOAT_EQ(button.getAlpha(), 0.0f);
        EXPECT_FLOAT_EQ(button.getPressedLayer()->getAlpha(), 0.0f);
        ASSERT_EQ(button.getCaptionCount(), 2u);
        button.setText(L"changed", 1);
        // Two captions have the indices 0 and 1, so index 2 is out of range and the call has no
        // effect.
        button.setText(L"ignored", 2);
        EXPECT_EQ(button.getCaption(1)->getText(), L"changed");
        Engine::cVector2 anchored;
        button.setOffset(Engine::cVector2(100, 0));
        button.getAnchoredPosition(anchored);
        // The anchored point is the button's place plus its offset: 20 + 100 = 120 across and 30 +
        // 0 = 30 down.
        EXPECT_EQ(anchored.x, 120.0f);
        EXPECT_EQ(anchored.y, 30.0f);
    }

    TEST_F(GuiButtonTest, AResetButtonDrawsNothingAndCannotBeHit)
    {
        const std::string xml = "<b><button>" + box("out", 0, 0, 50, 50, "FFFFFFFF") + "</button></b>";
        guiButton button(1, node(xml));
        EXPECT_TRUE(button.isInside(Engine::cVector2(10, 10)));
        button.setOffset(Engine::cVector2(100, 100));
        // The hit area moves with the offset. It now starts at 100,100, so the point 10,10 falls
        // outside it and 110,110 inside.
        EXPECT_FALSE(button.isInside(Engine::cVector2(10, 10)));
        EXPECT_TRUE(button.isInside(Engine::cVector2(110, 110)));
        button.reset();
        // After a reset no group is chosen, which the state shows as -1. Hit test and drawing then
        // find nothing, although the offset is still set.
        EXPECT_EQ(button.getState(), -1);
        EXPECT_FALSE(button.isInside(Engine::cVector2(110, 110)));
        button.draw();
        EXPECT_EQ(m_renderer->getQueuedQuads(), 0u);
    }

    TEST_F(GuiButtonTest, TheClickSoundIsHeldWhileTheButtonLivesAndPlaysOnAClick)
    {
        // The sound manager has to exist before the sound is fetched, and it is released by hand
        // at the end because the order matters there.
        auto sound = std::make_unique<Engine::cSoundManager>();
        // The test's own use of the sound, to watch the count.
        Engine::cSoundResource* click = m_resources->getSound("click.wav");
        // The count is read through the base class. The pointer stays usable after the button is
        // gone because the test holds a use of its own.
        auto uses = [click] { return static_cast<Engine::cResource*>(click)->getUseCount(); };
        ASSERT_EQ(uses(), 1);
        {
            guiManager manager;
            const std::string xml = "<b><button>" + box("out", 0, 0, 50, 50, "FFFFFFFF") + "</button><sounds click=\"click.wav\"/></b>";
            auto* button = new guiButton(1, node(xml));
            manager.add(button);
            // One use is the test's and one the button's.
            EXPECT_EQ(uses(), 2);
            // Loading again gives the first use back before taking a new one.
            button->load(node(xml));
            // A count of 3 here would mean the second load had kept the use taken by the first.
            EXPECT_EQ(uses(), 2);
            press(10, 10);
            frame(manager);
            release(10, 10);
            EXPECT_EQ(frame(manager), 1);
        }
        // Leaving the block destroys the manager and with it the button, so only the test's own
        // use is left.
        EXPECT_EQ(uses(), 1) << "the button gave its use back";
        // The audio buffers belong to the sound manager's device: resources go first.
        m_resources.reset();
        sound.reset();
    }
}
