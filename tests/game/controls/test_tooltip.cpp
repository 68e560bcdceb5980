// Hint bubbles: which requests are taken, dismissal after the timeout by a click or a key with
// the profile flag written, placement by the screen's halves, and the queue on a size change.
#include "guitestkit.h"

#include "common/gamestate.h"
#include "common/profilekeys.h"
#include "gfx/gfxrenderer.h"
#include "gui/guimanager.h"
#include "logic/properties.h"
#include "rect.h"
#include "ui/tooltip.h"
#include "ui/tooltipback.h"

#include <cstdlib>
#include <memory>

namespace
{
    using namespace guitest;

    // Middle cells 32 wide, arrow delta 20 in every variant.
    std::string variant(const char* name)
    {
        // The middle cell's 32 and the arrow delta of 20 are the numbers behind the widths and
        // positions expected in the placement test.
        return std::string("<") + name + " arrow_delta=\"20\">" + box("left", 0, 0, 8, 40, "FFFFFFFF") + box("middle", 0, 0, 32, 40, "FFFFFFFF") +
               box("right", 0, 0, 8, 40, "FFFFFFFF") + box("arrow", 0, 0, 16, 10, "FFFFFFFF") +
               "<text font=\"fonts/regular_16.fnt\" texture=\"fonts/regular_16.png\" localized=\"0\"/></" + name + ">";
    }

    std::string tooltipFile()
    {
        // A tip's place in the list is its hint number. Hint 0 has a position of its own, hint 2
        // its own timeout of 1 s over the common 0.5 s, hint 3 only a blank as text, and hint 4 a
        // text wider than its width of 60.
        return "<tooltip required_timeout=\"0.5\"><background>" + variant("background_up") + variant("background_dn") + variant("background_le") +
               variant("background_ri") +
               "</background><tips><tip text=\"zero\" width=\"150\" position=\"100,500\"/><tip text=\"one\" width=\"150\"/>"
               "<tip text=\"two\" width=\"150\" timeout=\"1\"/><tip text=\" \" width=\"150\"/>"
               "<tip text=\"a text far wider than its stated width\" width=\"60\"/></tips></tooltip>";
    }

    class ToolTipTest : public GuiTest
    {
    protected:
        void SetUp() override
        {
            GuiTest::SetUp();
            const char* data = std::getenv("QM_GAME_DATA");
            // Checked first because a std::string can't be built from a null pointer.
            ASSERT_NE(data, nullptr);
            // The tips need a real font, since the bubble's width also depends on its text.
            for (const char* name : {"fonts/regular_16.png", "fonts/regular_16.fnt"})
                writeData(name, qmtest::readFile(std::string(data) + "/" + name));
            writeData("common/tooltip.xml", tooltipFile());
            startGui();
            m_state = std::make_unique<cGameState>();
            // The global only points at the state the fixture owns, which is why TearDown has to
            // clear it.
            setGameState(m_state.get());
        }

        void TearDown() override
        {
            // The global pointer goes before the state it points to, so nothing can reach a
            // destroyed object. The property values are class-wide and would otherwise carry over
            // into the next test.
            setGameState(nullptr);
            m_state.reset();
            Engine::cProperties::clearAllValues();
            GuiTest::TearDown();
        }

        // One frame of the shell: input, pointers, the tool-tip's advance.
        void frame(cToolTip& tip, float dt)
        {
            // Events are pumped, the input is updated from them and the pointers from the input,
            // so the tip sees this frame's click. Only the tip receives dt, so the tests control
            // its timeout exactly.
            pump();
            m_input->update();
            updatePointers();
            tip.advance(dt);
        }

        // The default of 0 makes a hint that was never recorded read the same as one not yet
        // shown.
        int storedFlag(int hint) { return m_state->getInt(formatProfileKey1(12, hint), 0); }

        // The bubble is object 1 of the tip's own GUI; the cast gives null if that object is
        // missing or of another type.
        cToolTipBack* bubble(cToolTip& tip) { return dynamic_cast<cToolTipBack*>(tip.getGui().getObject(1)); }

        std::unique_ptr<cGameState> m_state;
    };

    TEST_F(ToolTipTest, RequestsForShownQueuedOrUnknownHintsAreIgnored)
    {
        // Marks hint 1 as already shown before the tip is built.
        m_state->setInt(formatProfileKey1(12, 1), 1);
        cToolTip tip;
        ASSERT_EQ(tip.getHintCount(), 5u);
        EXPECT_TRUE(tip.isTipShown(1));
        EXPECT_FALSE(tip.isTipShown(7));
        // A hint without text is never shown, forced or not, above, below or beside.
        tip.requestTip(3, {10, 10}, false, true);
        tip.requestTipBeside(3, {10, 10}, false);
        EXPECT_EQ(tip.getQueueSize(), 0u);

        // With false as the last argument a hint already shown is refused; the same call with true
        // is taken further down.
        tip.requestTip(1, {10, 10}, false, false);
        tip.requestTip(3, {10, 10}, false, true);
        EXPECT_EQ(tip.getQueueSize(), 0u);
        tip.requestTip(1, {10, 10}, false, true);
        tip.requestTip(1, {10, 10}, false, true);
        tip.requestTipBeside(2, {10, 10}, false);
        tip.requestTipBeside(2, {10, 10}, false);
        // Four requests leave two entries, as a hint already waiting is not queued a second time.
        EXPECT_EQ(tip.getQueueSize(), 2u);
        tip.removeRequest(1);
        EXPECT_FALSE(tip.isQueued(1));
        EXPECT_TRUE(tip.isQueued(2));
    }

    TEST_F(ToolTipTest, ClickAfterTheTimeoutDismissesAndRemembersTheHint)
    {
        cToolTip tip;
        // Hint 0 is asked for at its own position with holding on, and hint 2 waits behind it
        // without.
        tip.requestTipAtOwnPosition(0, true, false);
        tip.requestTip(2, {700, 100}, false, false);
        frame(tip, 0.1f);
        ASSERT_TRUE(tip.isShowing());
        EXPECT_TRUE(tip.isHolding());
        EXPECT_EQ(bubble(tip)->getOwner(), 0);

        // A click 0.2 s after the bubble went up is forgotten.
        press(300, 300);
        frame(tip, 0.1f);
        release(300, 300);
        frame(tip, 0.1f);
        EXPECT_TRUE(tip.isShowing());
        // Brings the bubble's time to about 0.6 s, past the common timeout of 0.5 s.
        for (int i = 0; i < 4; ++i)
            frame(tip, 0.1f);
        press(300, 300);
        frame(tip, 0.1f);
        // The press alone does not close the bubble; the release that completes the click does.
        EXPECT_TRUE(tip.isShowing());
        release(300, 300);
        frame(tip, 0.1f);
        EXPECT_FALSE(tip.isShowing());
        EXPECT_FALSE(tip.isHolding());
        EXPECT_EQ(storedFlag(0), 1);
        // Hint 2 is still waiting, so only the dismissed hint has been recorded.
        EXPECT_EQ(storedFlag(2), 0);

        // The next hint comes up at the following update, and a key after its timeout closes it.
        frame(tip, 0.1f);
        ASSERT_TRUE(tip.isShowing());
        EXPECT_EQ(bubble(tip)->getOwner(), 2);
        // About 1.1 s, past hint 2's own timeout of 1 s. The bubble is still up afterwards: the
        // timeout permits dismissal but does not close anything by itself.
        for (int i = 0; i < 11; ++i)
            frame(tip, 0.1f);
        EXPECT_TRUE(tip.isShowing());
        push(inputtest::keyEvent(SDL_SCANCODE_A, SDLK_a, true));
        frame(tip, 0.1f);
        // For a key the press is enough, without a release.
        EXPECT_FALSE(tip.isShowing());
        EXPECT_EQ(storedFlag(2), 1);
    }

    TEST_F(ToolTipTest, BubbleExtendsTowardTheScreenMiddleWithItsArrowOnThePoint)
    {
        cToolTip tip;
        cToolTipBack* back = bubble(tip);
        ASSERT_NE(back, nullptr);
        // The flags name the half of the screen the point lies in, here the lower left, and the
        // bubble runs the other way, to the right.
        back->showAt({100, 500}, 150);
        EXPECT_EQ(back->getFlags(), cToolTipBack::kDown | cToolTipBack::kLeft);
        // 150 needs five cells of 32, as four give only 128, and the width becomes 5 * 32 = 160.
        EXPECT_EQ(back->getCellCount(), 5);
        EXPECT_FLOAT_EQ(back->getWidth(), 160.0f);
        // The arrow sits 20 in from the left end, so the bubble starts at 100 - 20 = 80.
        EXPECT_FLOAT_EQ(back->getPosition().x, 80.0f);

        back->showAt({700, 100}, 150);
        EXPECT_EQ(back->getFlags(), cToolTipBack::kUp | cToolTipBack::kRight);
        // Mirrored for the right half: the arrow is 20 from the right end, so the left end is at
        // 700 + 20 - 160 = 560.
        EXPECT_FLOAT_EQ(back->getPosition().x, 560.0f);
        back->draw();

        // Beside a point only the left or right half counts, so no up or down flag is set, and the
        // fraction of 700.7 is dropped from the position.
        back->showBeside({700.7f, 100.2f}, 150);
        EXPECT_EQ(back->getFlags(), cToolTipBack::kRight);
        EXPECT_FLOAT_EQ(back->getPosition().x, 700.0f);
        back->draw();

        // A bubble never placed, and one whose variants are missing, draw nothing.
        cToolTipBack unplaced(1, node("<b/>"));
        unplaced.draw();
        unplaced.showAt({100, 100}, 150);
        unplaced.draw();
        EXPECT_EQ(unplaced.getCellCount(), 1);
    }

    // Wherever the point lies (at an edge, in a corner, off the screen), the bubble lies wholly
    // inside the screen, is at least as wide as its text, and stays off the boxes to keep clear.
    TEST_F(ToolTipTest, TheBubbleIsMovedInsideTheScreenAndOffTheBoxesToKeepClear)
    {
        const Engine::cRect pause(820, 8, 884, 72);
        // The source is set on the class and serves every tip in this test, so it has to be taken
        // off again at the end.
        cToolTip::setKeepClearSource([](std::vector<Engine::cRect>& boxes) { boxes.emplace_back(820, 8, 884, 72); });
        const float w = static_cast<float>(gfxRenderer::getScreenWidth()), h = static_cast<float>(gfxRenderer::getScreenHeight());
        struct sCase { float x, y; bool beside; int hint; };
        // Points at the edges, outside the corners, within the box to keep clear and close beside
        // it, tried with short texts and with the over-wide hint 4.
        for (const sCase& c : {sCase{2, 300, false, 0}, sCase{w - 1, 300, false, 0}, sCase{-40, -30, false, 0}, sCase{w + 50, h + 50, false, 0},
                               sCase{830, 10, false, 1}, sCase{900, 40, false, 4}, sCase{3, 320, false, 4}, sCase{w - 3, 320, false, 4},
                               sCase{4, 2, true, 0}, sCase{w - 4, h - 2, true, 4}, sCase{840, 30, true, 1}})
        {
            SCOPED_TRACE(testing::Message() << c.x << "," << c.y << (c.beside ? " beside" : "") << " hint " << c.hint);
            // A new tip has an empty queue, so the requested hint comes up on the very first
            // frame.
            cToolTip tip;
            if (c.beside)
                tip.requestTipBeside(c.hint, {c.x, c.y}, false);
            else
                tip.requestTip(c.hint, {c.x, c.y}, false, true);
            frame(tip, 0.1f);
            ASSERT_TRUE(tip.isShowing());
            const Engine::cRect box = bubble(tip)->getBox();
            ASSERT_FALSE(box.empty);
            EXPECT_GE(box.left, 0.0f);
            EXPECT_GE(box.top, 0.0f);
            EXPECT_LE(box.right, w);
            EXPECT_LE(box.bottom, h);
            // Two boxes overlap when each begins before the other ends, on both axes. Touching is
            // allowed: a bubble whose right edge is exactly 820 passes.
            EXPECT_FALSE(box.left < pause.right && pause.left < box.right && box.top < pause.bottom && pause.top < box.bottom)
                << box.left << "," << box.top << " " << box.right << "," << box.bottom;
            if (c.hint == 4)
            {
                // The tip states a width of 60, so reaching 200 shows that the text has decided
                // the width.
                EXPECT_GE(bubble(tip)->getWidth(), 200.0f) << "widened to its text";
            }
        }
        // Inside the screen and clear of the box, the arrow still lands on the point.
        cToolTip tip;
        tip.requestTip(0, {300, 500}, false, true);
        frame(tip, 0.1f);
        // The bubble's left end plus the arrow's offset must give back the requested x of 300, not
        // the 100 of the hint's own position.
        EXPECT_FLOAT_EQ(bubble(tip)->getPosition().x + bubble(tip)->getArrowOffset(), 300.0f);
        cToolTip::setKeepClearSource(nullptr);
    }

    TEST_F(ToolTipTest, RemovingTheHintOnShowWhileItIsQueuedAgainDismissesIt)
    {
        cToolTip tip;
        tip.requestTip(1, {100, 100}, false, false);
        frame(tip, 0.1f);
        // The same hint is now both on show and waiting, and a single removeRequest has to deal
        // with both.
        tip.requestTipBeside(1, {100, 100}, false);
        tip.removeRequest(1);
        // Only a hundredth of a second passes, far less than the timeout, so this dismissal does
        // not wait for it. The hint is still recorded as shown.
        frame(tip, 0.01f);
        EXPECT_FALSE(tip.isShowing());
        EXPECT_EQ(storedFlag(1), 1);
    }

    TEST_F(ToolTipTest, ScreenSizeChangeEmptiesTheQueueWithoutRememberingTheHint)
    {
        cToolTip tip;
        tip.requestTip(0, {100, 100}, false, false);
        tip.requestTip(1, {100, 100}, false, false);
        frame(tip, 0.1f);
        ASSERT_TRUE(tip.isShowing());
        // The scene is closed before the renderer is set up again and reopened after it, so that
        // the tip can draw.
        m_renderer->endScene();
        m_renderer->init(20000, 500, -1);
        m_renderer->beginScene();
        // Asserted because the rest of the test means nothing unless the renderer reports a
        // changed size.
        ASSERT_TRUE(gfxRenderer::isScreenSizeChanged());
        // Drawing alone makes the tip react to the new size; no advance is run in between.
        tip.draw();
        EXPECT_FALSE(tip.isShowing());
        EXPECT_EQ(tip.getQueueSize(), 0u);
        // The hint was dropped, not dismissed by the player, so its flag stays 0 and a later
        // unforced request can show it again.
        EXPECT_EQ(storedFlag(0), 0);
    }
}
