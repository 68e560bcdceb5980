// The engine path's frames read back from the GL device under SDL's offscreen driver: the clear
// colour, quads and meshes drawn in call order, frames beyond the reserved sprites, the 4:3 box
// and its bars in full screen, and the render states after set-up and after a reset.
#include "graphicsfixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

using namespace graphicstest;

namespace
{
    // Each case loads a configuration, starts the graphics on the GL device, draws between
    // beginFrame and endFrame, and then reads single pixels or the whole screen back to compare
    // with the colours below. The fixture holds the graphics, the settings and the desktop size,
    // so a case changes those before startGraphics if set-up is to see them. Two small stand-alone
    // resources, a mesh and a texture, feed the draw calls through the engine's own interfaces.
    // Expected pixels are worked out by hand from the quad corners, the draw order and the scale.
    constexpr uint32_t kBack = 0xFF102030;
    constexpr uint32_t kRed = 0xFFFF0000;
    constexpr uint32_t kGreen = 0xFF00FF00;
    constexpr uint32_t kBlue = 0xFF0000FF;
    constexpr uint32_t kBlack = 0xFF000000;

    // The same value as kBack in the text form of the configuration, so a pixel equal to kBack is
    // one where nothing was drawn. The two must change together.
    const char* const kBackColorSection = "<graphics back_color=\"0xFF102030\"/>";

    class GraphicsFrameTest : public GraphicsTest
    {
    };

    // A square of two triangles in one colour, as a mesh resource would hand it over.
    class cSquareMesh : public iDrawMesh
    {
    public:
        // Copied byte for byte into the vertex buffer, so the members must stay in the order
        // kFormat announces, position first and then colour, 16 bytes with no padding.
        struct sVertex
        {
            float x, y, z;
            uint32_t color;
        };
        static constexpr uint32_t kFormat = kVertexXYZ | kVertexDiffuse;

        // Corners go in as top left, top right, bottom left, bottom right. The triangles 0-1-2 and
        // 1-3-2 share the diagonal from top right to bottom left and wind the same way, so the
        // square has no gap and a culling mode would treat both halves alike.
        cSquareMesh(cGraphics& graphics, float left, float top, float right, float bottom, uint32_t color)
        {
            const sVertex vertices[4] = {{left, top, 0, color}, {right, top, 0, color}, {left, bottom, 0, color}, {right, bottom, 0, color}};
            const uint16_t indices[6] = {0, 1, 2, 1, 3, 2};
            EXPECT_TRUE(succeeded(graphics.createVertexBuffer(4, sizeof(sVertex), kFormat, m_vertices, ePool::kManaged)));
            EXPECT_TRUE(succeeded(graphics.createIndexBuffer(6, m_indices, ePool::kManaged)));
            // sizeof takes the whole arrays here: 4 vertices of 16 bytes make 64, and 6 indices of
            // 2 bytes make 12, which is what the buffers were created for.
            fill(*m_vertices, vertices, sizeof(vertices));
            fill(*m_indices, indices, sizeof(indices));
        }

        uint32_t getVertexFormat() const override { return kFormat; }
        iVertexBuffer* getVertexBuffer() const override { return m_vertices.get(); }
        iIndexBuffer* getIndexBuffer() const override { return m_indices.get(); }
        // These counts have to agree with the arrays in the constructor: 6 indices are 2 triangles
        // over 4 vertices.
        uint32_t getTriangleCount() const override { return 2; }
        uint32_t getVertexCount() const override { return 4; }
        uint32_t getVertexSize() const override { return sizeof(sVertex); }
        const std::vector<cMatrix4>* getBones() const override { return nullptr; }

    private:
        // A template because vertex and index buffers are separate interfaces that merely share
        // the shape of lock and unlock. It returns void, as ASSERT_TRUE requires; a failed lock
        // ends this function before the copy, not the constructor that called it.
        template <class B>
        static void fill(B& buffer, const void* bytes, uint32_t size)
        {
            void* data = nullptr;
            ASSERT_TRUE(succeeded(buffer.lock(0, size, data)));
            std::memcpy(data, bytes, size);
            buffer.unlock();
        }

        // The getters lend out plain pointers to these buffers, so the mesh has to stay alive
        // until the frame that uses it has ended.
        std::unique_ptr<iVertexBuffer> m_vertices;
        std::unique_ptr<iIndexBuffer> m_indices;
    };

    // Overlapping shapes make the draw order visible: each sampled pixel shows whichever shape
    // covered it last. Sprites of equal state may share a batch only if nothing was drawn between
    // them.
    TEST_F(GraphicsFrameTest, QuadsAndMeshesAreDrawnInCallOrderOverTheBackColour)
    {
        startConfig(kBackColorSection);
        startGraphics();
        cSquareMesh mesh(*m_graphics, 150, 150, 350, 350, kGreen);
        // The item refers to the mesh by pointer and does not own it; both are locals that outlive
        // endFrame.
        sMeshDrawItem item;
        item.m_mesh = &mesh;

        m_graphics->beginFrame();
        m_graphics->drawSprite(makeQuad(100, 100, 400, 400, kRed), nullptr, 0);
        m_graphics->queueMesh(item, 0);
        // Same state as the first quad: it must not join that quad's batch below the mesh.
        m_graphics->drawSprite(makeQuad(200, 200, 300, 300, kBlue), nullptr, 0);
        // Another state, then the first state again: drawn last, not merged into the first batch.
        m_graphics->drawSprite(makeQuad(380, 100, 500, 200, kBlue), nullptr, kRenderLinear);
        // Overlaps the linear blue quad in x 450 to 500 and y 150 to 200. The sample at (470, 170)
        // lies in that overlap, so red there proves this quad came after the blue one.
        m_graphics->drawSprite(makeQuad(450, 150, 550, 250, kRed), nullptr, 0);
        m_graphics->endFrame();

        EXPECT_EQ(pixel(50, 50), kBack);
        EXPECT_EQ(pixel(120, 120), kRed);
        // (170, 170) is inside the red quad and the mesh but outside the small blue quad, so it
        // tells mesh over sprite; (250, 250) is inside all three and tells sprite over mesh.
        EXPECT_EQ(pixel(170, 170), kGreen);
        EXPECT_EQ(pixel(250, 250), kBlue);
        EXPECT_EQ(pixel(390, 150), kBlue);
        EXPECT_EQ(pixel(470, 170), kRed);
        // Right and bottom edges are exclusive: a quad from 100 to 400 fills pixels 100 to 399, so
        // 399 is still red and 400 is already the back colour.
        EXPECT_EQ(pixel(399, 399), kRed);
        EXPECT_EQ(pixel(400, 400), kBack);
    }

    // A texture resource whose picture fills a part of its texture.
    class cPartTexture : public iDrawTexture
    {
    public:
        // Takes over the texture; the fractions say how much of its width and height the picture
        // fills, 1.0 being the full extent.
        cPartTexture(std::unique_ptr<iTexture> texture, float usedU, float usedV)
            : m_texture(std::move(texture)), m_usedU(usedU), m_usedV(usedV)
        {
        }
        iTexture* getDeviceTexture() const override { return m_texture.get(); }
        // Quad coordinates run from 0 to 1 over the picture, not over the device texture. Drawing
        // multiplies them by these fractions, so with 0.5 a coordinate of 1 lands in the middle of
        // the texture.
        void getUsedFraction(float& u, float& v) const override
        {
            u = m_usedU;
            v = m_usedV;
        }

    private:
        std::unique_ptr<iTexture> m_texture;
        float m_usedU, m_usedV;
    };

    // With the fraction 0.5, coordinates 0 to 1 become 0 to 0.5 and reach only the red top-left
    // texel, while 1 to 2 become 0.5 to 1 and reach only the white bottom-right one.
    TEST_F(GraphicsFrameTest, TextureRectanglesAreScaledToThePartOfTheTextureInUse)
    {
        startConfig(kBackColorSection);
        startGraphics();
        // A 2 x 2 RAW picture, bytes red, green, blue, alpha: red, green / blue, white.
        const std::string raw = std::string("RAW\0\2\0\2\0", 8) + std::string("\xFF\0\0\xFF" "\0\xFF\0\xFF" "\0\0\xFF\xFF" "\xFF\xFF\xFF\xFF", 16);
        std::unique_ptr<iTexture> made;
        sImageSize size;
        // The size is read from the picture's header. The two zeros at the end are the width and
        // height that count when a blank texture is made from no data.
        ASSERT_TRUE(succeeded(m_graphics->createTexture(reinterpret_cast<const uint8_t*>(raw.data()), static_cast<uint32_t>(raw.size()), made,
                                                        ePool::kManaged, size, 0, 0)));
        // The picture is taken as the top-left half of its texture in each direction.
        const cPartTexture texture(std::move(made), 0.5f, 0.5f);

        sControlQuad whole = makeQuad(100, 100, 300, 300, 0xFFFFFFFF);
        sControlQuad beyond = makeQuad(400, 100, 600, 300, 0xFFFFFFFF);
        beyond.m_uLeft = beyond.m_vTop = 1.0f;
        beyond.m_uRight = beyond.m_vBottom = 2.0f;
        m_graphics->beginFrame();
        m_graphics->drawSprite(whole, &texture, 0);
        m_graphics->drawSprite(beyond, &texture, 0);
        m_graphics->endFrame();

        EXPECT_EQ(pixel(101, 101), kRed);
        // Near the bottom-right corner, where unscaled coordinates would show the white texel
        // instead of red.
        EXPECT_EQ(pixel(298, 298), kRed);
        EXPECT_EQ(pixel(401, 101), 0xFFFFFFFFu);
        EXPECT_EQ(pixel(598, 298), 0xFFFFFFFFu);
    }

    // Covers the path that skips the image reader: the device gets finished texels in its own byte
    // order and takes over the vector's storage.
    TEST_F(GraphicsFrameTest, ATextureMadeFromDecodedPixelsTakesThemAndDrawsThem)
    {
        startConfig(kBackColorSection);
        startGraphics();
        // 2 x 2 texels in memory order blue, green, red, alpha: red, green / blue, white.
        std::vector<uint8_t> pixels = {0, 0, 0xFF, 0xFF, 0, 0xFF, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        std::unique_ptr<iTexture> made;
        // Taken before the call, so the comparison below sees only what this texture adds to the
        // counter.
        const uint64_t copiesBefore = deviceTextureCopyBytes();
        ASSERT_TRUE(succeeded(m_graphics->getDevice()->createTextureWithPixels(2, 2, eFormat::kA8R8G8B8, ePool::kManaged, pixels, made)));
        EXPECT_TRUE(pixels.empty()) << "the GL device keeps the pixels' storage as its own";
        EXPECT_EQ(deviceTextureCopyBytes(), copiesBefore) << "once uploaded, GL holds the pixels: no CPU copy stays";
        // A 2 x 2 texture of 4 bytes a texel needs 16 bytes; 3 must be refused, with the output
        // pointer left null.
        std::vector<uint8_t> shortPixels = {1, 2, 3};
        std::unique_ptr<iTexture> refused;
        EXPECT_TRUE(failed(m_graphics->getDevice()->createTextureWithPixels(2, 2, eFormat::kA8R8G8B8, ePool::kManaged, shortPixels, refused)));
        EXPECT_FALSE(refused);

        const cPartTexture texture(std::move(made), 1.0f, 1.0f);
        m_graphics->beginFrame();
        m_graphics->drawSprite(makeQuad(100, 100, 300, 300, 0xFFFFFFFF), &texture, 0);
        m_graphics->endFrame();
        // Each texel covers 100 x 100 pixels of the quad. Samples 10 pixels in from the corners
        // lie outside the texel centres at 150 and 250, so filtering could not mix colours there.
        // Swapped red and blue bytes would show as exchanged corners.
        EXPECT_EQ(pixel(110, 110), kRed);
        EXPECT_EQ(pixel(290, 110), kGreen);
        EXPECT_EQ(pixel(110, 290), kBlue);
        EXPECT_EQ(pixel(290, 290), 0xFFFFFFFFu);
    }

    // The reserve handed to reserveSprites, and the number of quads then drawn in a single frame.
    struct sManyQuadsCase
    {
        uint32_t reserved;
        int quads;
    };

    class GraphicsManyQuadsTest : public GraphicsTest, public ::testing::WithParamInterface<sManyQuadsCase>
    {
    };

    // Quads that do not overlap can be counted one by one, so a lost batch or a wrong index shows
    // up as a smaller count.
    TEST_P(GraphicsManyQuadsTest, AFrameBeyondTheSpriteBuffersStillDrawsEveryQuad)
    {
        const sManyQuadsCase& c = GetParam();
        startConfig(kBackColorSection);
        startGraphics();
        m_graphics->reserveSprites(c.reserved);

        // 2 x 2 pixel quads on a 4-pixel grid, 200 to a row.
        m_graphics->beginFrame();
        for (int i = 0; i < c.quads; ++i)
        {
            // Quad 201 goes to column 1 of row 1, at (4, 4). With 17,000 quads there are 85 rows,
            // the last starting at y 336, so the grid stays inside the 800 x 600 screen.
            const float x = static_cast<float>(i % 200 * 4), y = static_cast<float>(i / 200 * 4);
            m_graphics->drawSprite(makeQuad(x, y, x + 2, y + 2, kGreen), nullptr, 0);
        }
        m_graphics->endFrame();

        // One read of the whole screen in place of a read-back for each of up to 17,000 quads.
        const std::vector<uint32_t> screen = pixels(0, 0, 800, 600);
        int drawn = 0;
        for (int i = 0; i < c.quads; ++i)
            drawn += screen[static_cast<size_t>(i / 200 * 4 + 1) * 800 + static_cast<size_t>(i % 200 * 4 + 1)] == kGreen;
        // Each comparison added 0 or 1, looking at the pixel one right and one down from the
        // quad's corner, inside its 2 x 2 area.
        EXPECT_EQ(drawn, c.quads);
        // Pixel (2, 2) is in the gap after the first quad, so the count cannot come from a screen
        // filled with green.
        EXPECT_EQ(screen[2 * 800 + 2], kBack);
    }

    INSTANTIATE_TEST_SUITE_P(Reserves, GraphicsManyQuadsTest,
                             ::testing::Values(
                                 // More quads than the buffers hold.
                                 sManyQuadsCase{4, 10},
                                 // Buffers larger than 16-bit indices reach: 68,000 vertices in one frame.
                                 sManyQuadsCase{20000, 17000}));

    // The oversized quad is dropped by itself: the blue quad has the same state and follows
    // directly, yet must still be drawn.
    TEST_F(GraphicsFrameTest, AQuadTooLargeForTheSpriteBuffersIsLeftOutAndTheFrameGoesOn)
    {
        startConfig(kBackColorSection);
        startGraphics();
        m_graphics->reserveSprites(16);

        m_graphics->beginFrame();
        m_graphics->drawSprite(makeQuad(0, 0, 100, 100, kRed, 300), nullptr, 0);
        m_graphics->drawSprite(makeQuad(200, 200, 300, 300, kBlue), nullptr, 0);
        m_graphics->endFrame();

        EXPECT_EQ(pixel(50, 50), kBack);
        EXPECT_EQ(pixel(250, 250), kBlue);
    }

    // 1024 / 800 and 768 / 600 are both 1.28, so the box fills the display and only the scale is
    // at work, with no bars.
    TEST_F(GraphicsFrameTest, InFullScreenQuadsLandInTheBoxInDisplayPixels)
    {
        m_desktop.m_width = m_desktop.m_workWidth = 1024;
        m_desktop.m_height = m_desktop.m_workHeight = 768;
        startConfig(kBackColorSection);
        // Set between the two start calls, so the setting is in place when the graphics are set
        // up.
        m_settings->setBool("graphics", "fullscreen", true);
        startGraphics(1024, 768);
        ASSERT_FLOAT_EQ(m_graphics->getScale(), 1.28f);

        m_graphics->beginFrame();
        m_graphics->drawSprite(makeQuad(0, 0, 100, 100, kRed), nullptr, 0);
        m_graphics->endFrame();

        // Game unit 100 is display pixel 128.
        EXPECT_EQ(pixel(120, 120), kRed);
        // Pixel 140 is game unit 109.4, past the quad's edge at 100. Pixel 120 is unit 93.75 and
        // inside it, though without scaling it would show the back colour.
        EXPECT_EQ(pixel(140, 140), kBack);
    }

    // The scale is 576 / 600 = 0.96, which makes the box 800 x 0.96 = 768 wide and leaves 256
    // pixels, 128 on each side.
    TEST_F(GraphicsFrameTest, InFullScreenBlackBarsCoverTheDisplayBesideTheBox)
    {
        m_desktop.m_width = m_desktop.m_workWidth = 1024;
        m_desktop.m_height = m_desktop.m_workHeight = 576;
        startConfig(kBackColorSection);
        m_settings->setBool("graphics", "fullscreen", true);
        startGraphics(1024, 576);

        // The box is 768 x 576 at (128, 0).
        m_graphics->beginFrame();
        // Scaled and moved, this quad spans x -64 to 1280, more than the display. Black at the
        // sides therefore means that the bars cover what was drawn there.
        m_graphics->drawSprite(makeQuad(-200, 0, 1200, 600, kRed), nullptr, 0);
        m_graphics->endFrame();

        EXPECT_EQ(pixel(60, 300), kBlack);
        EXPECT_EQ(pixel(130, 300), kRed);
        // The box ends at 128 + 768 = 896, so 890 is its inside and 900 the right bar.
        EXPECT_EQ(pixel(890, 300), kRed);
        EXPECT_EQ(pixel(900, 300), kBlack);
    }

    // Render and texture-stage states every set-up and reset leaves in force.
    void expectSetupStates(iDevice& device)
    {
        // Alpha above 0 passes the test and is blended by source alpha. With depth off and no
        // culling, call order alone decides what is on top and a mirrored quad still shows.
        const std::pair<eRenderState, uint32_t> renderStates[] = {
            {eRenderState::kAlphaBlendEnable, 1},
            {eRenderState::kAlphaTestEnable, 1},
            {eRenderState::kSrcBlend, static_cast<uint32_t>(eBlend::kSrcAlpha)},
            {eRenderState::kDestBlend, static_cast<uint32_t>(eBlend::kInvSrcAlpha)},
            {eRenderState::kAlphaFunc, static_cast<uint32_t>(eCompare::kGreater)},
            {eRenderState::kBlendOp, static_cast<uint32_t>(eBlendOp::kAdd)},
            {eRenderState::kAlphaRef, 0},
            {eRenderState::kLighting, 0},
            {eRenderState::kCullMode, static_cast<uint32_t>(eCull::kNone)},
            {eRenderState::kZEnable, 0},
            {eRenderState::kZWriteEnable, 0},
        };
        for (const auto& [state, value] : renderStates)
        {
            // A start value that none of the entries expects, so a getter that writes nothing
            // fails the comparison.
            uint32_t actual = 0xDEAD;
            device.getRenderState(state, actual);
            EXPECT_EQ(actual, value) << "render state " << static_cast<uint32_t>(state);
        }
        // Texture and vertex colour are multiplied, for colour and alpha alike; a white quad thus
        // shows its texture unchanged. Clamping keeps texels of the opposite edge from bleeding
        // in.
        const std::pair<eTextureStageState, uint32_t> stageStates[] = {
            {eTextureStageState::kAlphaOp, static_cast<uint32_t>(eTextureOp::kModulate)},
            {eTextureStageState::kAlphaArg1, static_cast<uint32_t>(eTextureArg::kDiffuse)},
            {eTextureStageState::kAlphaArg2, static_cast<uint32_t>(eTextureArg::kTexture)},
            {eTextureStageState::kColorOp, static_cast<uint32_t>(eTextureOp::kModulate)},
            {eTextureStageState::kColorArg1, static_cast<uint32_t>(eTextureArg::kDiffuse)},
            {eTextureStageState::kColorArg2, static_cast<uint32_t>(eTextureArg::kTexture)},
            {eTextureStageState::kTexCoordIndex, 0},
            {eTextureStageState::kAddressU, static_cast<uint32_t>(eTextureAddress::kClamp)},
            {eTextureStageState::kAddressV, static_cast<uint32_t>(eTextureAddress::kClamp)},
        };
        for (const auto& [state, value] : stageStates)
        {
            uint32_t actual = 0xDEAD;
            device.getTextureStageState(0, state, actual);
            EXPECT_EQ(actual, value) << "stage state " << static_cast<uint32_t>(state);
        }
    }

    // The same list of states is checked twice, with some of them spoiled in between, so the
    // second pass succeeds only if the reset sets them again.
    TEST_F(GraphicsFrameTest, RenderStatesAndSpriteBuffersAreInForceAfterSetUpAndAfterAReset)
    {
        startConfig(kBackColorSection);
        startGraphics();
        iDevice& device = *m_graphics->getDevice();
        expectSetupStates(device);

        device.setRenderState(eRenderState::kAlphaBlendEnable, 0);
        device.setRenderState(eRenderState::kCullMode, static_cast<uint32_t>(eCull::kClockwise));
        device.setRenderState(eRenderState::kZEnable, 1);
        device.setTextureStageState(0, eTextureStageState::kAddressU, static_cast<uint32_t>(eTextureAddress::kWrap));
        device.setTextureStageState(0, eTextureStageState::kColorOp, static_cast<uint32_t>(eTextureOp::kAdd));
        // Reserved before the reset, because the count and working buffers have to survive it.
        m_graphics->reserveSprites(2);
        // Raising the flag only asks for the change; present() carries it out and must lower the
        // flag again. The assertion stops the case if no reset took place.
        m_graphics->setModeChangePending(true);
        m_graphics->present();
        ASSERT_FALSE(m_graphics->isModeChangePending());
        expectSetupStates(device);

        // Two quads, at x 10 to 40 and 60 to 90, use the reserve of two exactly; samples at 20 and
        // 70 show that both came out of buffers usable after the reset.
        m_graphics->beginFrame();
        for (int i = 0; i < 2; ++i)
            m_graphics->drawSprite(makeQuad(10.0f + 50 * i, 10, 40.0f + 50 * i, 40, kRed), nullptr, 0);
        m_graphics->endFrame();
        EXPECT_EQ(m_graphics->getReservedSprites(), 2u);
        EXPECT_EQ(pixel(20, 20), kRed);
        EXPECT_EQ(pixel(70, 20), kRed);
    }
}
