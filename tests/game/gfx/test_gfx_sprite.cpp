// Sprites through the renderer on the real device: anchors and hotspots placing the quad,
// flips, XML sizes, alpha, the blend pairs and repeated tiles read back as pixels.
#include "gfxtestkit.h"

#include <algorithm>

using namespace gfxtest;

namespace
{
    // One placement: the inputs given to the sprite and the corner they should lead to. The corner
    // is kept as a fraction of the screen plus an offset, because the screen size is known only
    // once the scene runs. BottomRight, for example, expects (W - 100, H - 50).
    struct sPlaceCase
    {
        const char* name;
        uint32_t anchor;
        float x, y;
        int hotspotX, hotspotY;
        // Expected top-left corner as a fraction of the screen plus game units.
        float fracX, fracY, dx, dy;
    };

    class GfxPlaceTest : public GfxTest, public ::testing::WithParamInterface<sPlaceCase>
    {
    };

    // Probes the drawn quad just inside two opposite corners and just outside all four sides, so a
    // quad that is shifted or has the wrong size fails at least one probe.
    TEST_P(GfxPlaceTest, AnchorAndHotspotPlaceTheQuad)
    {
        const sPlaceCase& c = GetParam();
        startScene();
        auto sprite = plainSprite(20, 10, kGreen);
        sprite->setAnchor(c.anchor);
        sprite->setHotspot(c.hotspotX, c.hotspotY);
        sprite->setPosition(cVector2(c.x, c.y));
        sprite->render();
        const float W = static_cast<float>(gfxRenderer::getScreenWidth());
        const float H = static_cast<float>(gfxRenderer::getScreenHeight());
        // For RightEdge this gives left = W - 40 and top = H / 2 + 10: that anchor counts x
        // inwards from the right side and y from the middle.
        const float left = c.fracX * W + c.dx;
        const float top = c.fracY * H + c.dy;
        // The probes keep at least two units away from the edges of the 20 x 10 quad, so rounding
        // between game units and screen pixels cannot flip a result.
        EXPECT_TRUE(near(at(left + 2, top + 2), kGreen)) << std::hex << at(left + 2, top + 2);
        EXPECT_TRUE(near(at(left + 17, top + 7), kGreen));
        EXPECT_TRUE(near(at(left - 2, top + 5), kBlack));
        EXPECT_TRUE(near(at(left + 22, top + 5), kBlack));
        EXPECT_TRUE(near(at(left + 10, top - 2), kBlack));
        EXPECT_TRUE(near(at(left + 10, top + 12), kBlack));
    }

    // An anchor moves the reference point, not the quad's own origin: Centre puts the top-left
    // corner, not the middle, at the screen's centre. A hotspot is subtracted, so (100, 50) with
    // hotspot (10, 5) starts at (90, 45). The names become part of the test names, so they must
    // stay unique and free of spaces.
    INSTANTIATE_TEST_SUITE_P(Kinds, GfxPlaceTest,
                             ::testing::Values(sPlaceCase{"TopLeft", 0, 100, 50, 0, 0, 0, 0, 100, 50},
                                               sPlaceCase{"BottomRight", 2, 100, 50, 0, 0, 1, 1, -100, -50},
                                               sPlaceCase{"Centre", 4, 0, 0, 0, 0, 0.5f, 0.5f, 0, 0},
                                               sPlaceCase{"RightEdge", 6, 40, 10, 0, 0, 1, 0.5f, -40, 10},
                                               sPlaceCase{"BottomEdge", 7, -30, 60, 0, 0, 0.5f, 1, -30, -60},
                                               sPlaceCase{"HotspotAtCentre", 0, 100, 50, 10, 5, 0, 0, 90, 45},
                                               sPlaceCase{"UnknownKindLeavesThePoint", 9, 100, 50, 0, 0, 0, 0, 100, 50}),
                             [](const ::testing::TestParamInfo<sPlaceCase>& info) { return std::string(info.param.name); });

    TEST_F(GfxTest, ScaledAndRotatedQuadsTurnAroundTheHotspot)
    {
        startScene();
        auto sprite = plainSprite(20, 10, kGreen);
        sprite->setHotspot(10, 5);
        // Twice the size around the hotspot: 40 x 20 centred on (200, 200).
        sprite->renderTransformed(200, 200, 0.0f, 2.0f, 0.0f);
        // The hotspot scales with the quad: 10 * 2 = 20 units to its left and 5 * 2 = 10 above it,
        // so the quad spans 180 to 220 across and 190 to 210 down.
        EXPECT_TRUE(near(at(182, 192), kGreen));
        EXPECT_TRUE(near(at(178, 200), kBlack));
        // A quarter turn: 10 wide and 20 tall around (400, 200).
        sprite->renderTransformed(400, 200, 1.5707964f, 1.0f, 0.0f);
        // The turned quad spans 395 to 405 across and 190 to 210 down. Both probes would give the
        // opposite answer without the turn, as the unturned quad spans 390 to 410 and 195 to 205.
        EXPECT_TRUE(near(at(403, 208), kGreen));
        EXPECT_TRUE(near(at(408, 203), kBlack));
    }

    // Holds the colours expected in three quarters of the drawn quad. The texture has a different
    // colour in each quarter, so three of them are enough to tell the four flips apart.
    struct sFlipCase
    {
        const char* name;
        const char* attributes;
        uint32_t topLeft, topRight, bottomLeft;
    };

    class GfxFlipTest : public GfxTest, public ::testing::WithParamInterface<sFlipCase>
    {
    };

    TEST_P(GfxFlipTest, FlipsMirrorTheTexture)
    {
        const sFlipCase& c = GetParam();
        startScene();
        // The attributes are pasted into the tag after a space, so an empty string gives the
        // unflipped sprite and the flips are read by the same constructor as in a layout.
        auto node = parseNode(std::string("<sprite texture=\"quad.raw\" rect=\"0 0 4 4\" sprite_size=\"64 64\" position=\"100 100\" ") + c.attributes + "/>");
        gfxSprite sprite(node.get(), nullptr);
        ASSERT_TRUE(sprite.hasDeviceTexture());
        EXPECT_EQ(sprite.getDrawnWidth(), 64);
        sprite.render();
        // The quad covers 100 to 164 on both axes, so its quarters are 32 units wide and 116 and
        // 148 are their centres, as far as possible from the borders where filtering could mix two
        // colours.
        EXPECT_TRUE(near(at(116, 116), c.topLeft, 8)) << std::hex << at(116, 116);
        EXPECT_TRUE(near(at(148, 116), c.topRight, 8)) << std::hex << at(148, 116);
        EXPECT_TRUE(near(at(116, 148), c.bottomLeft, 8)) << std::hex << at(116, 148);
    }

    INSTANTIATE_TEST_SUITE_P(Flips, GfxFlipTest,
                             ::testing::Values(sFlipCase{"None", "", kRed, kGreen, kBlue},
                                               sFlipCase{"Horizontal", "flip_h=\"1\"", kGreen, kRed, kWhite},
                                               sFlipCase{"Vertical", "flip_v=\"1\"", kBlue, kWhite, kRed},
                                               sFlipCase{"Both", "flip_h=\"1\" flip_v=\"1\"", kWhite, kBlue, kGreen}),
                             [](const ::testing::TestParamInfo<sFlipCase>& info) { return std::string(info.param.name); });

    // Checks that the setter works out the texture coordinates again after construction, including
    // the small inset from the edges of the rect.
    TEST_F(GfxTest, SetFlipRecomputesTheInsetCoordinates)
    {
        startScene();
        auto node = parseNode("<sprite texture=\"wide.raw\" rect=\"0 0 256 192\"/>");
        gfxSprite sprite(node.get(), nullptr);
        const float w = static_cast<float>(sprite.getTexture()->getTextureWidth());
        const float h = static_cast<float>(sprite.getTexture()->getTextureHeight());
        sprite.setFlip(true, false);
        const sSpriteDrawState& state = sprite.getDrawState();
        // The setter's first argument mirrors top and bottom: u stays at the left edge, while
        // vertex 0 now takes v from the bottom of the rect and vertex 2 from its top. The inset is
        // 0.49 of a texel, so the bottom edge is sampled at 191.51 rather than 192. Dividing by
        // the texture's size, not the rect's, turns texels into coordinates.
        EXPECT_FLOAT_EQ(state.m_vertices[0].m_u, 0.49f / w);
        EXPECT_FLOAT_EQ(state.m_vertices[0].m_v, 192.0f / h - 0.49f / h);
        EXPECT_FLOAT_EQ(state.m_vertices[2].m_v, 0.49f / h);
    }

    TEST_F(GfxTest, XmlSizesScaleTheRectAndTheHotspot)
    {
        startScene();
        auto sized = parseNode("<sprite texture=\"quad.raw\" rect=\"0 0 64 32\" sprite_size=\"128 64\" hotspot=\"32 16\"/>");
        gfxSprite a(sized.get(), nullptr);
        // The scale is the wanted size over the rect's size, 128 / 64 and 64 / 32. The hotspot is
        // given in rect units and multiplied by it, so (32, 16) becomes (64, 32).
        EXPECT_FLOAT_EQ(a.getScale().x, 2.0f);
        EXPECT_FLOAT_EQ(a.getScale().y, 2.0f);
        EXPECT_EQ(a.getHotspot().x, 64);
        EXPECT_EQ(a.getHotspot().y, 32);

        // A missing child name falls back to the node itself; no rect leaves nothing to draw.
        auto bare = parseNode("<sprite position=\"5 6\"/>");
        gfxSprite b(bare.get(), "absent");
        EXPECT_FLOAT_EQ(b.getPosition().x, 5.0f);
        EXPECT_EQ(b.getDrawnWidth(), 0);
        // Quads are queued and only drawn by a flush, so the flush has to come before the second
        // count; without it the counts would match even if a quad had been added.
        const uint32_t before = m_renderer->getDrawCallCount();
        b.render();
        m_renderer->flush();
        EXPECT_EQ(m_renderer->getDrawCallCount(), before);
    }

    TEST_F(GfxTest, ColourAndAlphaFromXmlAndTheClampedSetter)
    {
        startScene();
        auto six = parseNode("<sprite color=\"FF0000\" alpha=\"0.5\"/>");
        gfxSprite a(six.get(), nullptr);
        // Six digits carry no alpha, so the attribute supplies it: 0.5 * 255 = 127.5 is rounded to
        // 128, which is 0x80. That is why the getter gives 128 / 255 and not exactly 0.5.
        EXPECT_EQ(a.getColor(), 0x80FF0000u);
        EXPECT_FLOAT_EQ(a.getAlpha(), 128.0f / 255.0f);
        auto eight = parseNode("<sprite color=\"40FF0000\" alpha=\"0.9\"/>");
        gfxSprite b(eight.get(), nullptr);
        // Eight digits bring their own alpha in the top byte, and it wins over the alpha
        // attribute.
        EXPECT_EQ(b.getColor() >> 24, 0x40u);

        // Out-of-range alphas are clamped instead of wrapping around the byte.
        b.setAlpha(1.2f);
        // 1.2 * 255 is 306, which cut down to a byte would be 50, a nearly invisible sprite. The
        // three colour bytes stay as they were.
        EXPECT_EQ(b.getColor(), 0xFFFF0000u);
        EXPECT_FLOAT_EQ(b.getAlpha(), 1.0f);
        b.setAlpha(-0.5f);
        EXPECT_EQ(b.getColor(), 0x00FF0000u);
        EXPECT_FLOAT_EQ(b.getAlpha(), 0.0f);
    }

    TEST_F(GfxTest, CopiesShareTheTextureAndStartWithFreshObjectFields)
    {
        startScene();
        auto node = parseNode("<sprite texture=\"quad.raw\" rect=\"0 0 4 4\" anchor=\"4\" flip_h=\"1\" alpha=\"0.5\"/>");
        auto sprite = std::make_unique<gfxSprite>(node.get(), nullptr);
        cTexture* texture = sprite->getTexture();
        // This count already includes the original sprite's own use, so the copy should add
        // exactly one to it.
        const int uses = texture->getUseCount();
        std::unique_ptr<gfxSprite> copy(sprite->clone());
        EXPECT_EQ(texture->getUseCount(), uses + 1);
        // The anchor and the alpha value go back to their defaults of 0 and 1, although the
        // original has 4 and about 0.5. The colour and the flipped texture coordinates are carried
        // over, so in a copy the alpha getter and the colour need not agree.
        EXPECT_EQ(copy->getAnchor(), 0u);
        EXPECT_FLOAT_EQ(copy->getAlpha(), 1.0f);
        EXPECT_EQ(copy->getColor(), sprite->getColor());
        EXPECT_FLOAT_EQ(copy->getDrawState().m_vertices[0].m_u, sprite->getDrawState().m_vertices[0].m_u);
        // The copy holds its own use of the texture, so the texture outlives the original and the
        // raw pointer may still be read on the next line.
        sprite.reset();
        EXPECT_EQ(texture->getUseCount(), uses);
    }

    TEST_F(GfxTest, PointTestsExcludeTheRightAndBottomEdges)
    {
        startScene();
        auto sprite = plainSprite(20, 10, kWhite);
        sprite->setPosition(cVector2(100, 50));
        const cVector2 none(0, 0);
        // The 20 x 10 sprite at (100, 50) covers 100 up to but not including 120, and 50 up to but
        // not including 60. With that rule two sprites side by side never both claim a point on
        // their shared edge.
        EXPECT_TRUE(sprite->isInside(cVector2(100, 50), none));
        EXPECT_TRUE(sprite->isInside(cVector2(119.9f, 59.9f), none));
        EXPECT_FALSE(sprite->isInside(cVector2(120, 55), none));
        EXPECT_FALSE(sprite->isInside(cVector2(110, 60), none));
        // Twice the size grows the area to the right and down from the position, to 100 to 140 and
        // 50 to 70, so (139, 69) is inside while a point left of 100 stays outside.
        EXPECT_TRUE(sprite->isInsideScaled(cVector2(139, 69), 2.0f, 0.0f));
        EXPECT_FALSE(sprite->isInsideScaled(cVector2(99, 55), 2.0f, 0.0f));
    }

    struct sBlendCase
    {
        const char* name;
        uint32_t src, dst;
        uint32_t expected;
    };

    class GfxBlendTest : public GfxTest, public ::testing::WithParamInterface<sBlendCase>
    {
    };

    // Draws a half-transparent green square exactly over an opaque red one, so the pixel read back
    // shows how the pair of factors weighs the two colours.
    TEST_P(GfxBlendTest, BlendPairsCombineWithTheBackground)
    {
        const sBlendCase& c = GetParam();
        startScene();
        plainSprite(100, 100, kRed)->renderAt(100, 100);
        auto top = plainSprite(100, 100, 0x8000FF00);
        top->setBlend(c.src, c.dst);
        top->renderAt(100, 100);
        EXPECT_TRUE(near(at(150, 150), c.expected, 4)) << std::hex << at(150, 150);
    }

    // The numbers act as blend factors: 1 is zero, 2 is one, 5 the source alpha, 6 one minus it
    // and 9 the destination colour. With alpha 128 / 255, AlphaBlend keeps 127 of the red and adds
    // 128 of the green, giving 0x7F and 0x80. Modulate multiplies green by red, which share no
    // channel, so black is left.
    INSTANTIATE_TEST_SUITE_P(Pairs, GfxBlendTest,
                             ::testing::Values(sBlendCase{"AlphaBlend", 5, 6, 0xFF7F8000},
                                               sBlendCase{"Additive", 5, 2, 0xFFFF8000},
                                               sBlendCase{"Replace", 2, 1, 0xFF00FF00},
                                               sBlendCase{"Modulate", 9, 1, 0xFF000000},
                                               sBlendCase{"KeepDestination", 1, 2, 0xFFFF0000}),
                             [](const ::testing::TestParamInfo<sBlendCase>& info) { return std::string(info.param.name); });
    TEST_F(GfxTest, TilesDrawnInOneCallMatchEachDrawnAlone)
    {
        // Half-transparent tiles that overlap at fractional points, so that a tile out of place
        // or out of order shows in the blended pixels; then anchored, where each moves alone.
        startScene();
        const int width = m_graphics->getBackBufferWidth();
        const int height = m_graphics->getBackBufferHeight();
        for (const uint32_t anchor : {0u, 4u})
        {
            // Both passes must start from the same black background, since half-transparent tiles
            // blend with whatever is already there.
            m_renderer->clear(0, 0, 0, 1);
            auto node = parseNode("<sprite texture=\"quad.raw\" rect=\"0 0 4 4\" sprite_size=\"13 9\" hotspot=\"3 2\" alpha=\"0.6\"/>");
            gfxSprite sprite(node.get(), nullptr);
            sprite.setAnchor(anchor);
            // The first three columns are 8.25 apart and the tiles 13 wide, and the first two rows
            // are 5.5 apart and the tiles 9 high, so neighbours overlap both ways. The last column
            // and row stand clear of the others.
            const float xs[] = {10.25f, 18.5f, 26.75f, 300.1f};
            const float ys[] = {40.4f, 45.9f, 200.6f};

            sprite.renderTiles(xs, 4, ys, 3);
            m_renderer->flush();
            const std::vector<uint32_t> together = pixels(0, 0, width, height);
            // Taken as a copy, because the second pass below overwrites the sprite's own vertices.
            const sSpriteDrawState last = sprite.getDrawState();

            m_renderer->clear(0, 0, 0, 1);
            // Rows outside and columns inside is the order the single call has to match: where
            // tiles overlap, the later one is blended on top and another order would change the
            // pixels.
            for (const float y : ys)
                for (const float x : xs)
                    sprite.renderAt(x, y);
            m_renderer->flush();
            const std::vector<uint32_t> alone = pixels(0, 0, width, height);
            ASSERT_EQ(alone.size(), together.size());
            size_t differing = 0;
            // Counting the differences gives one message for the whole screen instead of one for
            // each wrong pixel. The size check above keeps the index valid for both lists.
            for (size_t p = 0; p < alone.size(); ++p)
                differing += alone[p] != together[p] ? 1 : 0;
            EXPECT_EQ(differing, 0u) << "anchor " << anchor;
            // Two blank screens would also match, so this makes sure that something was drawn: at
            // least one pixel must differ from the first. std::count returns a signed number,
            // hence the cast.
            EXPECT_NE(std::count(together.begin(), together.end(), together[0]), static_cast<std::ptrdiff_t>(together.size())) << "anchor " << anchor;
            // The sprite keeps the last tile's quad either way.
            for (int i = 0; i < 4; ++i)
            {
                // Compared exactly, without a tolerance: both ways must arrive at the same floats
                // for the last tile, at (300.1, 200.6).
                EXPECT_EQ(sprite.getDrawState().m_vertices[i].m_x, last.m_vertices[i].m_x);
                EXPECT_EQ(sprite.getDrawState().m_vertices[i].m_y, last.m_vertices[i].m_y);
            }

            // Nothing at all for no points in either direction.
            const uint32_t queued = m_renderer->getQueuedQuads();
            // Either count being 0 must queue nothing, even though the other array still holds
            // points.
            sprite.renderTiles(xs, 0, ys, 3);
            sprite.renderTiles(xs, 4, ys, 0);
            EXPECT_EQ(m_renderer->getQueuedQuads(), queued);
        }
    }
}
