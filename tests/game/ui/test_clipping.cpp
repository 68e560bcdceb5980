// Clipping on the real device: scissors widgets cut what is drawn after them to their box (or
// switch clipping off), and a stencil mask passes drawing only where the mask sprite's alpha is
// above 136 of 255.
#include "uitestkit.h"

#include "gfx/gfxsprite.h"
#include "gui/stencilmask.h"
#include "ui/guiscissors.h"

#include <memory>

namespace
{
    using namespace uitest;

    // Each test sets up a clip, paints the whole logical screen red and probes pixels: a red probe
    // was let through, any other was cut. Clipping is renderer state that affects what is drawn
    // later, so the widget or mask has to be drawn before the fill. Two tests use the count of
    // queued quads instead, to show that a hidden scissors or a disabled mask leaves the pending
    // batch alone.
    class ClippingTest : public UiTest
    {
    protected:
        // A red quad over the whole logical screen.
        void fillRed()
        {
            auto red = plainSprite(static_cast<float>(gfxRenderer::getScreenWidth()), static_cast<float>(gfxRenderer::getScreenHeight()), kRed);
            red->renderAt(0, 0);
            // The flush sends the quad out while the clip under test is still in force; the mask
            // test ends its mask right after this call.
            m_renderer->flush();
        }

        bool isRed(float x, float y) { return near(at(x, y), kRed); }
    };

    TEST_F(ClippingTest, ScissorsCutLaterDrawingToTheirBoxUntilAZeroSizeOneStopsIt)
    {
        startGui();
        cGuiScissors scissors(1, node("<scissors position=\"100,100\" scissors_size=\"200,100\"/>"));
        EXPECT_TRUE(scissors.isAnchorRelativeParent());
        // The offset adds to the position, so the box runs from 110, 120 to 310, 220. The probes
        // sit one unit inside or outside its edges.
        scissors.setOffset(Engine::cVector2(10, 20));
        scissors.draw();
        fillRed();
        EXPECT_TRUE(isRed(111, 121));
        EXPECT_TRUE(isRed(309, 219));
        EXPECT_FALSE(isRed(109, 121));
        EXPECT_FALSE(isRed(311, 219));
        EXPECT_FALSE(isRed(150, 221));

        // Without scissors_size the size is zero. The first fill left 5, 5 and 700, 500 unpainted,
        // so only the second fill can turn them red.
        cGuiScissors off(2, node("<scissors deep=\"3\"/>"));
        EXPECT_EQ(off.getDepth(), 3.0f);
        off.draw();
        fillRed();
        EXPECT_TRUE(isRed(5, 5));
        EXPECT_TRUE(isRed(700, 500));
    }

    TEST_F(ClippingTest, ASizeBeyondTheIntRangeReachesTheScreensEnd)
    {
        startGui();
        // Both sizes are far too large for an int, and converting such a float directly is
        // undefined in C++. The left edge at 100 must still cut.
        cGuiScissors huge(1, node("<scissors position=\"100,100\" scissors_size=\"1e19,3e38\"/>"));
        huge.draw();
        fillRed();
        EXPECT_TRUE(isRed(101, 101));
        EXPECT_TRUE(isRed(700, 500));
        EXPECT_FALSE(isRed(99, 500));
    }

    TEST_F(ClippingTest, AHiddenScissorsChangesNothingNotEvenTheBatch)
    {
        startGui();
        cGuiScissors hidden(1, node("<scissors position=\"100,100\" scissors_size=\"10,10\" visible=\"0\" enable=\"0\"/>"));
        EXPECT_FALSE(hidden.isVisible());
        EXPECT_FALSE(hidden.isEnabled());
        // This quad stays queued on purpose: a flush inside the hidden draw would drop the count
        // below 1.
        plainSprite(4, 4, kGreen)->renderAt(0, 0);
        hidden.draw();
        EXPECT_EQ(m_renderer->getQueuedQuads(), 1u);
        fillRed();
        EXPECT_TRUE(isRed(500, 500));
    }

    TEST_F(ClippingTest, AnAnchoredScissorsOnTheScreenCentresItsBox)
    {
        startGui();
        // Anchor 4 counts from the screen's middle, so -100, -50 with a size of 200 x 100 spans
        // 100 units to each side and 50 up and down.
        cGuiScissors centred(1, node("<scissors anchor=\"4\" position=\"-100,-50\" scissors_size=\"200,100\"/>"));
        centred.setAnchorRelativeParent(false);
        centred.draw();
        fillRed();
        const float cx = static_cast<float>(gfxRenderer::getScreenWidth()) * 0.5f;
        const float cy = static_cast<float>(gfxRenderer::getScreenHeight()) * 0.5f;
        EXPECT_TRUE(isRed(cx - 99, cy - 49));
        EXPECT_TRUE(isRed(cx + 99, cy + 49));
        EXPECT_FALSE(isRed(cx - 101, cy));
        EXPECT_FALSE(isRed(cx + 101, cy));
        EXPECT_FALSE(isRed(cx, cy + 51));

        // Placed inside a parent the anchor does not apply.
        m_renderer->clear(0, 0, 0, 1);
        // Now the box starts at 10, 10 itself. With the anchor still applied it would start right
        // and below of the middle, and 11, 11 would stay black.
        centred.setAnchorRelativeParent(true);
        centred.setPosition(Engine::cVector2(10, 10));
        centred.draw();
        fillRed();
        EXPECT_TRUE(isRed(11, 11));
        EXPECT_FALSE(isRed(cx, cy));
    }

    TEST_F(ClippingTest, AStencilMaskPassesAlpha137AndStops136)
    {
        // Left half of the mask at alpha 137, right half at 136.
        writeData("soft.raw", rawImage(4, 2, [](int x, int) { return (x < 2 ? 137u : 136u) << 24 | 0xFFFFFF; }));
        startGui();
        // Four texels over 200 units make 50 units each, so the alpha changes from 137 to 136 at x
        // = 200.
        gfxSprite maskSprite(node("<m texture=\"soft.raw\" rect=\"0,0,4,2\" sprite_size=\"200,100\" position=\"100,100\"/>"), nullptr);

        sStencilMask mask(1);
        mask.clear();
        mask.beginWrite(false);
        maskSprite.render();
        mask.endWrite();
        // The mask itself wrote no colour.
        EXPECT_TRUE(near(at(150, 150), kBlack));
        mask.beginUse();
        fillRed();
        mask.end();
        EXPECT_TRUE(isRed(110, 110));
        EXPECT_TRUE(isRed(190, 190));
        EXPECT_FALSE(isRed(210, 110));
        EXPECT_FALSE(isRed(290, 190));
        EXPECT_FALSE(isRed(50, 50));

        // After end nothing is masked; a disabled mask does nothing at all.
        plainSprite(20, 20, kGreen)->renderAt(600, 400);
        EXPECT_TRUE(near(at(610, 410), kGreen));
        // The blue quad below is left in the queue, and the count of 1 shows that the disabled
        // clear did not flush it.
        sStencilMask disabled(1);
        disabled.m_enabled = false;
        plainSprite(20, 20, kBlue)->renderAt(600, 450);
        disabled.clear();
        EXPECT_EQ(m_renderer->getQueuedQuads(), 1u);
    }
}
