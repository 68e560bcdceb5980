// Stencil clipping as the renderer's clip rectangles and the stencil mask use it.
#include "devicetestutil.h"

namespace devicetest
{
    using GLDeviceStencil = cGLDeviceTest;

    // Clears a rectangle of the stencil to a reference value, then draws a quad over the whole
    // target with an equality test, so the pixels that change colour show where that value lies.
    // The second round repeats this with a new reference.
    TEST_F(GLDeviceStencil, ClipRectanglesPassOnlyTheirOwnReference)
    {
        clearTo(kBlack);
        // Each clip rectangle clears its area of the stencil to a new reference and draws where
        // the stencil equals it.
        const sDeviceRect first{4, 4, 20, 12};
        // Overlaps the first rectangle in x 10 to 19 and y 8 to 11, so the second clear has to
        // replace stencil values left by the first.
        const sDeviceRect second{10, 8, 30, 30};
        m_device->setRenderState(eRenderState::kStencilEnable, 1);
        m_device->setRenderState(eRenderState::kStencilFunc, static_cast<uint32_t>(eCompare::kEqual));
        // Keeping the stencil on a pass means a draw leaves the references in place.
        m_device->setRenderState(eRenderState::kStencilPass, static_cast<uint32_t>(eStencilOp::kKeep));

        // The flags name the stencil alone, so the black colour buffer survives; the last
        // argument, 1, is the value written.
        ASSERT_EQ(m_device->clear(1, &first, kClearStencil, 0, 1.0f, 1), eDeviceResult::kOk);
        m_device->setRenderState(eRenderState::kStencilRef, 1);
        ASSERT_EQ(drawQuad(0, 0, kWidth, kHeight, kRed), eDeviceResult::kOk);
        // Right and bottom edges are exclusive: {4, 4, 20, 12} covers x 4 to 19 and y 4 to 11. The
        // probes take both end corners and a neighbour beyond the right, bottom and left edges.
        EXPECT_EQ(pixel(4, 4), kRed);
        EXPECT_EQ(pixel(19, 11), kRed);
        EXPECT_EQ(pixel(20, 11), kBlack);
        EXPECT_EQ(pixel(19, 12), kBlack);
        EXPECT_EQ(pixel(3, 4), kBlack);

        ASSERT_EQ(m_device->clear(1, &second, kClearStencil, 0, 1.0f, 2), eDeviceResult::kOk);
        m_device->setRenderState(eRenderState::kStencilRef, 2);
        // The quad covers the first rectangle again, but its remaining area holds 1 and fails the
        // test against 2, so it stays red.
        ASSERT_EQ(drawQuad(0, 0, kWidth, kHeight, 0xFF00FF00), eDeviceResult::kOk);
        EXPECT_EQ(pixel(29, 29), 0xFF00FF00u);
        EXPECT_EQ(pixel(5, 5), kRed); // the first rectangle's area outside the second
        EXPECT_EQ(pixel(30, 29), kBlack);

        // Stencil off: everything is drawn again.
        m_device->setRenderState(eRenderState::kStencilEnable, 0);
        // Pixel (40, 40) lies outside both rectangles, so a stencil test still in force would keep
        // the blue from it.
        ASSERT_EQ(drawQuad(0, 0, kWidth, kHeight, 0xFF0000FF), eDeviceResult::kOk);
        EXPECT_EQ(pixel(40, 40), 0xFF0000FFu);
    }

    // A clear is cut to the viewport even when its rectangle is larger, and malformed clears are
    // refused.
    TEST_F(GLDeviceStencil, ClearRectanglesStayInsideTheViewport)
    {
        clearTo(kBlack);
        // Covers pixels 16 to 31 on both axes. It is set after the black clear, which it would
        // otherwise cut down too.
        ASSERT_EQ(m_device->setViewport({16, 16, 16, 16, 0.0f, 1.0f}), eDeviceResult::kOk);
        const sDeviceRect wide{0, 0, kWidth, kHeight};
        ASSERT_EQ(m_device->clear(1, &wide, kClearTarget, kRed, 1.0f, 0), eDeviceResult::kOk);
        EXPECT_EQ(pixel(16, 16), kRed);
        EXPECT_EQ(pixel(31, 31), kRed);
        EXPECT_EQ(pixel(15, 16), kBlack);
        EXPECT_EQ(pixel(32, 31), kBlack);
        // A count of 1 with no rectangle array is refused, and so is a clear whose flags name no
        // buffer.
        EXPECT_EQ(m_device->clear(1, nullptr, kClearTarget, kRed, 1.0f, 0), eDeviceResult::kInvalidCall);
        EXPECT_EQ(m_device->clear(0, nullptr, 0, kRed, 1.0f, 0), eDeviceResult::kInvalidCall);
    }

    // Works in two passes: an invisible sprite writes its shape into the stencil, then a quad over
    // the whole target is drawn through that shape.
    TEST_F(GLDeviceStencil, MaskSpriteLimitsLaterDrawingToItsOpaquePixels)
    {
        // A 4 x 1 mask texture: alpha 255, 137, 136, 0 from left to right, each texel over
        // eight pixels.
        auto mask = makeTexture(4, 1, eFormat::kA8R8G8B8, {0xFFFFFFFF, 0x89FFFFFF, 0x88FFFFFF, 0x00FFFFFF});
        ASSERT_NE(mask, nullptr);
        clearTo(kBlack);

        // Write: the colour buffer untouched, the stencil set where alpha exceeds 136.
        m_device->setRenderState(eRenderState::kStencilEnable, 1);
        m_device->setRenderState(eRenderState::kStencilFunc, static_cast<uint32_t>(eCompare::kAlways));
        m_device->setRenderState(eRenderState::kStencilRef, 1);
        m_device->setRenderState(eRenderState::kStencilMask, 0xFFFFFFFF);
        m_device->setRenderState(eRenderState::kStencilZFail, static_cast<uint32_t>(eStencilOp::kKeep));
        m_device->setRenderState(eRenderState::kStencilFail, static_cast<uint32_t>(eStencilOp::kKeep));
        // Pixels discarded by the alpha test never reach this operation, so the reference 1 is
        // written under the passing texels alone.
        m_device->setRenderState(eRenderState::kStencilPass, static_cast<uint32_t>(eStencilOp::kReplace));
        m_device->setRenderState(eRenderState::kAlphaTestEnable, 1);
        m_device->setRenderState(eRenderState::kAlphaFunc, static_cast<uint32_t>(eCompare::kGreater));
        // The comparison is strict: alpha 137 passes and 136 fails, which puts the mask's edge
        // between the second and third texels.
        m_device->setRenderState(eRenderState::kAlphaRef, 136);
        m_device->setRenderState(eRenderState::kColorWriteEnable, 0);
        m_device->setTexture(0, mask.get());
        // The half pixel offset puts pixel x at u = (x + 0.5) / 32, so texel 0 covers pixels 0 to
        // 7 exactly, texel 1 pixels 8 to 15, and so on.
        ASSERT_EQ(drawQuad(-0.5f, -0.5f, 31.5f, 7.5f, 0xFFFFFFFF), eDeviceResult::kOk);

        m_device->setRenderState(eRenderState::kStencilEnable, 0);
        m_device->setRenderState(eRenderState::kAlphaTestEnable, 0);
        m_device->setRenderState(eRenderState::kColorWriteEnable, kColorWriteAll);
        EXPECT_EQ(pixel(2, 2), kBlack);

        // Use: drawn where reference <= stencil.
        m_device->setTexture(0, nullptr);
        m_device->setRenderState(eRenderState::kStencilEnable, 1);
        // The reference is still 1 from the write pass: 1 <= 1 passes under the first two texels,
        // 1 <= 0 fails elsewhere.
        m_device->setRenderState(eRenderState::kStencilFunc, static_cast<uint32_t>(eCompare::kLessEqual));
        m_device->setRenderState(eRenderState::kStencilPass, static_cast<uint32_t>(eStencilOp::kKeep));
        ASSERT_EQ(drawQuad(0, 0, kWidth, kHeight, kRed), eDeviceResult::kOk);
        const std::vector<uint32_t> expected = {kRed, kRed, kBlack, kBlack};
        for (int texel = 0; texel < 4; ++texel)
            EXPECT_EQ(pixel(texel * 8 + 4, 4), expected[texel]) << "texel " << texel;
        // In the column of an opaque texel but below the mask's rows 0 to 7.
        EXPECT_EQ(pixel(4, 20), kBlack);
    }

    TEST_F(GLDeviceStencil, NestedMaskRaisesStencilOnlyInsideOuterMask)
    {
        clearTo(kBlack);
        m_device->setRenderState(eRenderState::kColorWriteEnable, 0);
        m_device->setRenderState(eRenderState::kStencilEnable, 1);
        m_device->setRenderState(eRenderState::kStencilRef, 1);
        m_device->setRenderState(eRenderState::kStencilFunc, static_cast<uint32_t>(eCompare::kAlways));
        m_device->setRenderState(eRenderState::kStencilPass, static_cast<uint32_t>(eStencilOp::kReplace));
        ASSERT_EQ(drawQuad(0, 0, 32, 32, kRed), eDeviceResult::kOk);
        // Nested: where the stencil equals 1, raise it (saturating), twice.
        m_device->setRenderState(eRenderState::kStencilFunc, static_cast<uint32_t>(eCompare::kEqual));
        // The reference stays 1, so the overlap, pixels 16 to 31 on both axes, goes from 1 to 2.
        // The rest of the inner quad holds 0 and fails the test.
        m_device->setRenderState(eRenderState::kStencilPass, static_cast<uint32_t>(eStencilOp::kIncrSat));
        ASSERT_EQ(drawQuad(16, 16, 48, 48, kRed), eDeviceResult::kOk);

        m_device->setRenderState(eRenderState::kColorWriteEnable, kColorWriteAll);
        m_device->setRenderState(eRenderState::kStencilPass, static_cast<uint32_t>(eStencilOp::kKeep));
        // The function is still equality, so raising the reference to 2 selects the overlap.
        m_device->setRenderState(eRenderState::kStencilRef, 2);
        ASSERT_EQ(drawQuad(0, 0, kWidth, kHeight, 0xFF00FF00), eDeviceResult::kOk);
        EXPECT_EQ(pixel(20, 20), 0xFF00FF00u); // inside both
        EXPECT_EQ(pixel(8, 8), kBlack);   // outer only
        EXPECT_EQ(pixel(40, 40), kBlack); // inner only

        // The write mask keeps stencil bits: with mask 0 nothing is raised.
        m_device->setRenderState(eRenderState::kStencilWriteMask, 0);
        m_device->setRenderState(eRenderState::kStencilRef, 1);
        m_device->setRenderState(eRenderState::kStencilPass, static_cast<uint32_t>(eStencilOp::kIncrSat));
        // The outer area holds 1 and passes, so blue is drawn, but the raise is masked out.
        ASSERT_EQ(drawQuad(0, 0, 16, 16, 0xFF0000FF), eDeviceResult::kOk);
        m_device->setRenderState(eRenderState::kStencilPass, static_cast<uint32_t>(eStencilOp::kKeep));
        // Yellow replaces the blue only if the stencil is still 1; had it been raised to 2, this
        // draw would fail.
        ASSERT_EQ(drawQuad(0, 0, 16, 16, 0xFFFFFF00), eDeviceResult::kOk);
        EXPECT_EQ(pixel(8, 8), 0xFFFFFF00u);
    }
}
