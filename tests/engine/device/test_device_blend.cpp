// Blending, alpha test, colour write mask and the stage-1 texture-factor add, read back as
// pixels drawn over a known background.
#include "devicetestutil.h"

namespace devicetest
{
    namespace
    {
        constexpr uint32_t kBackground = 0xFF4080C0;
        // The four channels differ from one another and from the background, so swapped channels
        // or factors show up in the result.
        constexpr uint32_t kSource = 0x80C06020; // alpha 128

        // Expected colours follow source * src + destination * dest per channel. For "alpha over",
        // red is 192 * 128/255 + 64 * 127/255, about 128 or 0x80. "saturated alpha" uses the
        // smaller of source alpha and 1 - destination alpha; the latter is 0 here, so the
        // background stays.
        struct sBlendCase
        {
            const char* name;
            eBlend src;
            eBlend dest;
            uint32_t expected;
        };

        // Background alpha counts as 1: the back buffer keeps no alpha of its own.
        const sBlendCase kBlendCases[] = {
            {"alpha over", eBlend::kSrcAlpha, eBlend::kInvSrcAlpha, 0xFF807070},
            {"additive", eBlend::kOne, eBlend::kOne, 0xFFFFE0E0},
            {"sprite flag multiply", eBlend::kDestColor, eBlend::kSrcAlpha, 0xFF507078},
            {"particle additive", eBlend::kSrcAlpha, eBlend::kOne, 0xFFA0B0D0},
            {"particle premultiplied", eBlend::kOne, eBlend::kInvSrcAlpha, 0xFFE0A080},
            {"particle multiply", eBlend::kDestColor, eBlend::kZero, 0xFF303018},
            {"modulate by source", eBlend::kZero, eBlend::kSrcColor, 0xFF303018},
            {"particle screen", eBlend::kInvDestColor, eBlend::kOne, 0xFFD0B0C8},
            {"destination alpha", eBlend::kDestAlpha, eBlend::kInvDestAlpha, 0xFFC06020},
            {"saturated alpha", eBlend::kSrcAlphaSat, eBlend::kOne, kBackground},
            {"keep destination", eBlend::kZero, eBlend::kOne, kBackground},
        };
    }

    using GLDeviceBlend = cGLDeviceTest;

    TEST_F(GLDeviceBlend, EveryFactorPairBlendsAsSpecified)
    {
        ASSERT_EQ(m_device->setRenderState(eRenderState::kAlphaBlendEnable, 1), eDeviceResult::kOk);
        for (const sBlendCase& c : kBlendCases)
        {
            SCOPED_TRACE(c.name);
            // The result depends on what is already in the target, so the background is laid down
            // again before the next pair is drawn.
            clearTo(kBackground);
            m_device->setRenderState(eRenderState::kSrcBlend, static_cast<uint32_t>(c.src));
            m_device->setRenderState(eRenderState::kDestBlend, static_cast<uint32_t>(c.dest));
            ASSERT_EQ(drawQuad(0, 0, 16, 16, kSource), eDeviceResult::kOk);
            // Two steps of tolerance allow for rounding of products in 8-bit channels.
            EXPECT_COLOR_NEAR(pixel(8, 8), c.expected, 2);
            // The quad ends at x = 16, so this pixel shows that nothing was drawn outside it.
            EXPECT_COLOR_NEAR(pixel(20, 8), kBackground, 0);
        }
    }

    TEST_F(GLDeviceBlend, BlendingOffWritesSourceAndReverseSubtractApplies)
    {
        clearTo(kBackground);
        ASSERT_EQ(drawQuad(0, 0, 16, 16, kSource), eDeviceResult::kOk);
        // Blending has not been switched on for this fresh device, so the source colour lands
        // unmixed despite its alpha of 128.
        EXPECT_COLOR_NEAR(pixel(8, 8), 0xFFC06020, 0);

        m_device->setRenderState(eRenderState::kAlphaBlendEnable, 1);
        m_device->setRenderState(eRenderState::kSrcBlend, static_cast<uint32_t>(eBlend::kOne));
        m_device->setRenderState(eRenderState::kDestBlend, static_cast<uint32_t>(eBlend::kOne));
        // Reverse subtract takes the source from the destination: 40 - 20 = 20, 80 - 10 = 70 and
        // C0 - 10 = B0. Plain subtract would go below zero in these three channels and clamp to
        // black.
        m_device->setRenderState(eRenderState::kBlendOp, static_cast<uint32_t>(eBlendOp::kRevSubtract));
        clearTo(kBackground);
        ASSERT_EQ(drawQuad(0, 0, 16, 16, 0xFF201010), eDeviceResult::kOk);
        EXPECT_COLOR_NEAR(pixel(8, 8), 0xFF2070B0, 1);
    }

    TEST_F(GLDeviceBlend, AlphaTestPassesOnlyAboveReference)
    {
        struct sCase
        {
            eCompare func;
            uint32_t reference;
            uint32_t alpha;
            bool drawn;
        };
        // Pairs one step apart pin the edge of the comparison: with kGreater and reference 136,
        // alpha 136 is dropped and 137 is drawn. A rounding slip in converting the reference would
        // flip one of them.
        const sCase cases[] = {
            {eCompare::kGreater, 0, 0, false},     {eCompare::kGreater, 0, 1, true},
            {eCompare::kGreater, 136, 136, false}, {eCompare::kGreater, 136, 137, true},
            {eCompare::kGreater, 0xA0, 0xA0, false}, {eCompare::kGreater, 0xA0, 0xA1, true},
            {eCompare::kLessEqual, 100, 100, true}, {eCompare::kLessEqual, 100, 101, false},
            {eCompare::kEqual, 50, 50, true},      {eCompare::kNever, 0, 255, false},
        };
        m_device->setRenderState(eRenderState::kAlphaTestEnable, 1);
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(testing::Message() << "func " << static_cast<int>(c.func) << " ref " << c.reference << " alpha " << c.alpha);
            clearTo(kBackground);
            m_device->setRenderState(eRenderState::kAlphaFunc, static_cast<uint32_t>(c.func));
            m_device->setRenderState(eRenderState::kAlphaRef, c.reference);
            // The tested alpha goes into the top byte over plain red. Blending is off, so a
            // fragment that passes writes full red however low its alpha, and a dropped one leaves
            // the background.
            ASSERT_EQ(drawQuad(0, 0, 16, 16, (c.alpha << 24) | 0xFF0000), eDeviceResult::kOk);
            EXPECT_EQ(pixel(8, 8), c.drawn ? 0xFFFF0000u : kBackground);
        }

        // Switched off, even alpha 0 is written.
        m_device->setRenderState(eRenderState::kAlphaTestEnable, 0);
        clearTo(kBackground);
        ASSERT_EQ(drawQuad(0, 0, 16, 16, 0x00FF0000), eDeviceResult::kOk);
        EXPECT_EQ(pixel(8, 8), 0xFFFF0000u);
    }

    TEST_F(GLDeviceBlend, ColorWriteMaskKeepsMaskedChannels)
    {
        struct sCase
        {
            uint32_t mask;
            uint32_t expected;
        };
        // Masked channels keep the background's 40, 80, C0. Writing white through red and alpha
        // alone changes red to FF and leaves 80 and C0, hence FFFF80C0.
        const sCase cases[] = {
            {kColorWriteAll, 0xFFFFFFFF},
            {kColorWriteRed | kColorWriteAlpha, 0xFFFF80C0},
            {kColorWriteGreen | kColorWriteBlue, 0xFF40FFFF},
            {0, kBackground},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.mask);
            // Opens the mask before clearing, so the background of these cases does not rest on
            // clear ignoring the mask; that is checked on its own at the end.
            m_device->setRenderState(eRenderState::kColorWriteEnable, kColorWriteAll);
            clearTo(kBackground);
            m_device->setRenderState(eRenderState::kColorWriteEnable, c.mask);
            ASSERT_EQ(drawQuad(0, 0, 16, 16, 0xFFFFFFFF), eDeviceResult::kOk);
            EXPECT_EQ(pixel(8, 8), c.expected);
        }
        // A clear writes every channel whatever the mask says.
        m_device->setRenderState(eRenderState::kColorWriteEnable, 0);
        clearTo(0xFF102030);
        EXPECT_EQ(pixel(8, 8), 0xFF102030u);
    }

    TEST_F(GLDeviceBlend, StageOneAddsTextureFactorUntilDisabled)
    {
        // The glow: stage 0 modulates, stage 1 adds the factor to the result.
        auto texture = makeTexture(1, 1, eFormat::kA8R8G8B8, {0xFFFFFFFF});
        ASSERT_NE(texture, nullptr);
        // The texture is white, so modulating with it passes the vertex colour through stage 0
        // unchanged. The test keeps ownership and must hold the texture until the last draw.
        m_device->setTexture(0, texture.get());
        m_device->setTextureStageState(0, eTextureStageState::kColorOp, static_cast<uint32_t>(eTextureOp::kModulate));
        m_device->setTextureStageState(0, eTextureStageState::kColorArg1, static_cast<uint32_t>(eTextureArg::kDiffuse));
        m_device->setTextureStageState(0, eTextureStageState::kColorArg2, static_cast<uint32_t>(eTextureArg::kTexture));
        m_device->setRenderState(eRenderState::kTextureFactor, 0xFF3F723F);
        // Stage 1 takes the result of stage 0 as kCurrent and adds the constant colour set as the
        // texture factor, without a texture of its own.
        m_device->setTextureStageState(1, eTextureStageState::kColorArg1, static_cast<uint32_t>(eTextureArg::kCurrent));
        m_device->setTextureStageState(1, eTextureStageState::kColorArg2, static_cast<uint32_t>(eTextureArg::kTextureFactor));
        m_device->setTextureStageState(1, eTextureStageState::kColorOp, static_cast<uint32_t>(eTextureOp::kAdd));

        clearTo(0xFF000000);
        ASSERT_EQ(drawQuad(0, 0, 16, 16, 0xFF404040), eDeviceResult::kOk);
        // Per channel, 40 + 3F = 7F and 40 + 72 = B2.
        EXPECT_COLOR_NEAR(pixel(8, 8), 0xFF7FB27F, 1);
        // Saturates instead of wrapping.
        ASSERT_EQ(drawQuad(16, 0, 32, 16, 0xFFF0F0F0), eDeviceResult::kOk);
        // F0 + 3F is 12F, which must stop at FF; wrapping would leave 2F.
        EXPECT_COLOR_NEAR(pixel(24, 8), 0xFFFFFFFF, 0);

        // Disabling the colour operation is enough to end the chain: the arguments and the factor
        // stay set, yet the vertex colour comes out alone. The three quads lie side by side, so
        // one clear serves them all.
        m_device->setTextureStageState(1, eTextureStageState::kColorOp, static_cast<uint32_t>(eTextureOp::kDisable));
        ASSERT_EQ(drawQuad(32, 0, 48, 16, 0xFF404040), eDeviceResult::kOk);
        EXPECT_COLOR_NEAR(pixel(40, 8), 0xFF404040, 1);
    }

    TEST_F(GLDeviceBlend, StageOperationsSelectTheirArguments)
    {
        auto texture = makeTexture(1, 1, eFormat::kA8R8G8B8, {0xFF00FF00});
        ASSERT_NE(texture, nullptr);
        m_device->setTexture(0, texture.get());
        // Swaps the fixture's order, which has the texture as the second argument, so that the two
        // select operations can be told apart.
        m_device->setTextureStageState(0, eTextureStageState::kColorArg1, static_cast<uint32_t>(eTextureArg::kTexture));
        m_device->setTextureStageState(0, eTextureStageState::kColorArg2, static_cast<uint32_t>(eTextureArg::kCurrent));
        // Modulate gives green FF * 80 = 80, while red and blue are multiplied by the texture's 0.
        // Modulate2x doubles that 80 and clamps it to FF, and add clamps green FF + 80 in the same
        // way. Disabling stage 0 lets the diffuse colour through.
        struct sCase
        {
            eTextureOp op;
            uint32_t expected;
        };
        // Argument 1 texture (green), argument 2 current (the diffuse, 0xFF8080FF).
        const sCase cases[] = {
            {eTextureOp::kModulate, 0xFF008000},
            {eTextureOp::kSelectArg1, 0xFF00FF00},
            {eTextureOp::kSelectArg2, 0xFF8080FF},
            {eTextureOp::kAdd, 0xFF80FFFF},
            {eTextureOp::kModulate2x, 0xFF00FF00},
            {eTextureOp::kDisable, 0xFF8080FF},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(static_cast<int>(c.op));
            clearTo(0xFF000000);
            // Only the operation changes between cases; the texture and both arguments stay as set
            // above, so a difference in colour comes from the operation alone.
            m_device->setTextureStageState(0, eTextureStageState::kColorOp, static_cast<uint32_t>(c.op));
            ASSERT_EQ(drawQuad(0, 0, 16, 16, 0xFF8080FF), eDeviceResult::kOk);
            EXPECT_COLOR_NEAR(pixel(8, 8), c.expected, 1);
        }
    }
}
