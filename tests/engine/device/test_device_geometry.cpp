// Where geometry lands: pre-transformed vertices, the orthographic projection the game uses,
// primitive kinds, indexed buffers, vertex shaders, lighting and skinning.
#include "devicetestutil.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace devicetest
{
    namespace
    {
        // The projection the game's renderer sets: x right, y down, over the back buffer.
        cMatrix4 screenProjection() { return makeOrthoOffCenterLH(0.0f, float(kWidth), float(kHeight), 0.0f, -8000.0f, 8000.0f); }

        // Counts drawn pixels inside and just outside the rectangle [left, right) x [top, bottom).
        struct sCoverage
        {
            int inside = 0;
            int outside = 0;
        };
    }

    class GLDeviceGeometry : public cGLDeviceTest
    {
    protected:
        // Reads the whole back buffer once and sorts each pixel that is not kBlack by whether it
        // lies in the rectangle. The caller must clear to kBlack first and draw in another colour,
        // or the counts mean nothing.
        sCoverage coverage(int left, int top, int right, int bottom)
        {
            std::vector<uint32_t> pixels;
            // EXPECT is used because the ASSERT macros return without a value and so do not
            // compile in a function that returns one.
            EXPECT_EQ(m_device->readPixels({0, 0, kWidth, kHeight}, pixels), eDeviceResult::kOk);
            sCoverage result;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                {
                    // Pixels are stored row by row, so (x, y) is at y * kWidth + x.
                    const bool drawn = pixels[size_t(y) * kWidth + x] != kBlack;
                    const bool in = x >= left && x < right && y >= top && y < bottom;
                    if (drawn && in)
                        ++result.inside;
                    // Everything beyond the rectangle counts here, up to the edges of the back
                    // buffer, so one stray pixel far away is still noticed.
                    if (drawn && !in)
                        ++result.outside;
                }
            return result;
        }

        // Passes only when the rectangle is completely filled and nothing else is touched. For
        // (10, 20, 30, 40) that means 20 * 20 = 400 pixels inside and 0 outside; checking the
        // inside alone would let an oversized shape through.
        void expectExactly(int left, int top, int right, int bottom)
        {
            const sCoverage c = coverage(left, top, right, bottom);
            EXPECT_EQ(c.inside, (right - left) * (bottom - top));
            EXPECT_EQ(c.outside, 0);
        }
    };

    TEST_F(GLDeviceGeometry, PreTransformedVerticesCoverTheirPixels)
    {
        clearTo(kBlack);
        ASSERT_EQ(drawQuad(10, 20, 30, 40, kRed), eDeviceResult::kOk);
        expectExactly(10, 20, 30, 40);

        // Screen positions do not move with the viewport, which only clips.
        clearTo(kBlack);
        // The viewport starts at x = 16, so the quad loses its columns 10 to 15 and keeps 16 to
        // 29. Had the positions been relative to the viewport, the quad would have moved instead.
        ASSERT_EQ(m_device->setViewport({16, 16, 48, 48, 0.0f, 1.0f}), eDeviceResult::kOk);
        ASSERT_EQ(drawQuad(10, 20, 30, 40, kRed), eDeviceResult::kOk);
        expectExactly(16, 20, 30, 40);
    }

    TEST_F(GLDeviceGeometry, ProjectedSpritesLandAsTheGameExpects)
    {
        m_device->setVertexFormat(kSpriteFormat);
        m_device->setTransform(eTransform::kProjection, screenProjection());
        // The window path moves every vertex by -0.5 so texels meet pixels; coverage stays.
        const sSpriteVertex quad[4] = {{9.5f, 19.5f, 0, kRed, 0, 0}, {29.5f, 19.5f, 0, kRed, 1, 0}, {9.5f, 39.5f, 0, kRed, 0, 1}, {29.5f, 39.5f, 0, kRed, 1, 1}};
        clearTo(kBlack);
        ASSERT_EQ(m_device->drawPrimitiveUP(ePrimitiveType::kTriangleStrip, 2, quad, sizeof(sSpriteVertex)), eDeviceResult::kOk);
        expectExactly(10, 20, 30, 40);

        // World then view then projection.
        m_device->setTransform(eTransform::kWorld, cMatrix4::makeTranslation2D(5.0f, 0.0f));
        m_device->setTransform(eTransform::kView, cMatrix4::makeTranslation2D(0.0f, 10.0f));
        clearTo(kBlack);
        ASSERT_EQ(m_device->drawPrimitiveUP(ePrimitiveType::kTriangleStrip, 2, quad, sizeof(sSpriteVertex)), eDeviceResult::kOk);
        expectExactly(15, 30, 35, 50);
    }

    TEST_F(GLDeviceGeometry, PrimitiveKindsFromMemory)
    {
        struct sCase
        {
            // Each case builds the same 16 by 16 square from two triangles, so one expected
            // rectangle serves for them all and only the way of feeding the vertices differs.
            const char* name;
            ePrimitiveType type;
            uint32_t count;
            std::vector<sScreenVertex> vertices;
            std::vector<uint16_t> indices; // empty: not indexed
        };
        const auto v = [](float x, float y) { return sScreenVertex{x, y, 0, 1, kRed, 0, 0}; };
        // The vertex order follows the kind: the strip zigzags, the fan walks round the outline,
        // and the plain list repeats the two corners on the shared diagonal. The indexed fan has a
        // spare vertex at (0, 0) that its indices skip; using it by mistake would draw outside the
        // square.
        const std::vector<sCase> cases = {
            {"list", ePrimitiveType::kTriangleList, 2, {v(8, 8), v(24, 8), v(8, 24), v(24, 8), v(8, 24), v(24, 24)}, {}},
            {"strip", ePrimitiveType::kTriangleStrip, 2, {v(8, 8), v(24, 8), v(8, 24), v(24, 24)}, {}},
            {"fan", ePrimitiveType::kTriangleFan, 2, {v(8, 8), v(24, 8), v(24, 24), v(8, 24)}, {}},
            {"indexed list", ePrimitiveType::kTriangleList, 2, {v(8, 8), v(24, 8), v(8, 24), v(24, 24)}, {0, 1, 2, 1, 2, 3}},
            {"indexed fan", ePrimitiveType::kTriangleFan, 2, {v(0, 0), v(8, 8), v(24, 8), v(24, 24), v(8, 24)}, {1, 2, 3, 4}},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            clearTo(kBlack);
            eDeviceResult result;
            if (c.indices.empty())
                result = m_device->drawPrimitiveUP(c.type, c.count, c.vertices.data(), sizeof(sScreenVertex));
            else
            {
                // The draw is told the lowest index and how many vertices follow from there. For
                // the indexed fan that is 1 and 5 - 1 = 4. The vertex pointer still marks the
                // start of the array, because the indices count from there and not from the lowest
                // one.
                const uint16_t low = *std::min_element(c.indices.begin(), c.indices.end());
                result = m_device->drawIndexedPrimitiveUP(c.type, low, uint32_t(c.vertices.size()) - low, c.count, c.indices.data(),
                                                          c.vertices.data(), sizeof(sScreenVertex));
            }
            ASSERT_EQ(result, eDeviceResult::kOk);
            expectExactly(8, 8, 24, 24);
        }

        // Lines and points light single pixels.
        clearTo(kBlack);
        // The line is sampled at x = 10, well away from its ends, and two rows below to show that
        // it stays thin.
        const sScreenVertex line[2] = {v(4, 50), v(20, 50)};
        ASSERT_EQ(m_device->drawPrimitiveUP(ePrimitiveType::kLineList, 1, line, sizeof(sScreenVertex)), eDeviceResult::kOk);
        const sScreenVertex point = v(40, 40);
        ASSERT_EQ(m_device->drawPrimitiveUP(ePrimitiveType::kPointList, 1, &point, sizeof(sScreenVertex)), eDeviceResult::kOk);
        EXPECT_EQ(pixel(10, 50), kRed);
        EXPECT_EQ(pixel(40, 40), kRed);
        EXPECT_EQ(pixel(10, 52), kBlack);
    }

    // Draws from memory are streamed through rings of GL buffer space: a draw larger than a ring,
    // and many that make the rings go round, each land with their own vertices and indices.
    TEST_F(GLDeviceGeometry, DrawsFromMemoryLargerThanTheRingsAndPastTheirWrap)
    {
        // Builds count copies of one square, all in the same place, so the covered area is the
        // same however many are drawn.
        const auto quads = [](uint32_t count, uint32_t color) {
            std::vector<sScreenVertex> vertices;
            for (uint32_t q = 0; q < count; ++q)
                for (const auto& [x, y] : {std::pair{8.0f, 8.0f}, {24.0f, 8.0f}, {8.0f, 24.0f}, {24.0f, 24.0f}})
                    vertices.push_back({x, y, 0, 1, color, 0, 0});
            return vertices;
        };
        // Gives six indices for each quad. With sameFourVertices they all point at vertices 0 to
        // 3, which makes a long index list possible over a tiny vertex array; otherwise quad q
        // starts at q * 4. That product must fit 16 bits, so separate quads stop at 16384; the
        // 10000 used below end at index 39999.
        const auto quadIndices = [](uint32_t count, bool sameFourVertices) {
            std::vector<uint16_t> indices;
            for (uint32_t q = 0; q < count; ++q)
            {
                const uint16_t base = sameFourVertices ? 0 : uint16_t(q * 4);
                for (uint16_t i : {0, 1, 2, 1, 2, 3})
                    indices.push_back(uint16_t(base + i));
            }
            return indices;
        };
        m_device->setVertexFormat(kScreenFormat);

        // 1.1 MB of vertices in one draw; then 300 KB of indices over four vertices.
        const auto many = quads(10000, kRed);
        // These 60000 indices take 120 KB, so it is mainly the vertex data that is large in this
        // draw.
        const auto manyIndices = quadIndices(10000, false);
        clearTo(kBlack);
        ASSERT_EQ(m_device->drawIndexedPrimitiveUP(ePrimitiveType::kTriangleList, 0, uint32_t(many.size()), 20000, manyIndices.data(), many.data(),
                                                   sizeof(sScreenVertex)),
                  eDeviceResult::kOk);
        expectExactly(8, 8, 24, 24);
        const auto four = quads(1, kRed);
        // 25000 quads of six indices at two bytes each make the 300 KB, and they form the 50000
        // triangles passed to the draw.
        const auto longIndices = quadIndices(25000, true);
        clearTo(kBlack);
        ASSERT_EQ(m_device->drawIndexedPrimitiveUP(ePrimitiveType::kTriangleList, 0, 4, 50000, longIndices.data(), four.data(), sizeof(sScreenVertex)),
                  eDeviceResult::kOk);
        expectExactly(8, 8, 24, 24);

        // Draws of ~100 KB in turn red and white go round the rings several times; each shows
        // its own colour, never a stale copy.
        const uint32_t colours[2] = {kRed, 0xFFFFFFFFu};
        // 900 quads are 3600 vertices of 28 bytes, about 100 KB, and 5400 indices, about 11 KB.
        // Over 40 draws that adds up to some 4 MB of vertices and 430 KB of indices.
        const auto indices = quadIndices(900, false);
        for (int draw = 0; draw < 40; ++draw)
        {
            SCOPED_TRACE(draw);
            const auto vertices = quads(900, colours[draw % 2]);
            ASSERT_EQ(m_device->drawIndexedPrimitiveUP(ePrimitiveType::kTriangleList, 0, uint32_t(vertices.size()), 1800, indices.data(),
                                                       vertices.data(), sizeof(sScreenVertex)),
                      eDeviceResult::kOk);
            // The pixel is read after each draw, not once at the end. Neighbouring draws cover the
            // same square in different colours, so data left over from the draw before would show
            // at once, without a clear in between.
            ASSERT_EQ(pixel(16, 16), colours[draw % 2]);
        }
    }

    TEST_F(GLDeviceGeometry, CullingJudgesWindingAsSeenOnScreen)
    {
        // Clockwise on screen (y grows downwards): right along the top, then down-left.
        const auto v = [](float x, float y) { return sScreenVertex{x, y, 0, 1, kRed, 0, 0}; };
        const sScreenVertex clockwise[3] = {v(8, 8), v(24, 8), v(8, 24)};
        // The same three corners with the last two swapped, so the winding is the only difference
        // between the triangles.
        const sScreenVertex counterClockwise[3] = {v(8, 8), v(8, 24), v(24, 8)};
        struct sCase
        {
            eCull mode;
            bool clockwiseDrawn;
            bool counterClockwiseDrawn;
        };
        // The mode names the winding that is thrown away, not the one that is kept:
        // kCounterClockwise leaves the clockwise triangle visible.
        const sCase cases[] = {{eCull::kNone, true, true}, {eCull::kCounterClockwise, true, false}, {eCull::kClockwise, false, true}};
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(static_cast<int>(c.mode));
            m_device->setRenderState(eRenderState::kCullMode, static_cast<uint32_t>(c.mode));
            clearTo(kBlack);
            ASSERT_EQ(m_device->drawPrimitiveUP(ePrimitiveType::kTriangleList, 1, clockwise, sizeof(sScreenVertex)), eDeviceResult::kOk);
            // (10, 10) lies inside both triangles, since their long edge runs where x + y = 32.
            // Comparing two booleans checks the drawn and the culled case in one line.
            EXPECT_EQ(pixel(10, 10) == kRed, c.clockwiseDrawn);
            clearTo(kBlack);
            ASSERT_EQ(m_device->drawPrimitiveUP(ePrimitiveType::kTriangleList, 1, counterClockwise, sizeof(sScreenVertex)), eDeviceResult::kOk);
            EXPECT_EQ(pixel(10, 10) == kRed, c.counterClockwiseDrawn);
        }
    }

    TEST_F(GLDeviceGeometry, DepthTestKeepsTheGreaterDepthAsMeshesUseIt)
    {
        // Meshes clear depth to 0 and pass where the new depth is greater.
        m_device->setRenderState(eRenderState::kZEnable, 1);
        m_device->setRenderState(eRenderState::kZWriteEnable, 1);
        m_device->setRenderState(eRenderState::kZFunc, static_cast<uint32_t>(eCompare::kGreater));
        // Depth has to start at 0 here, because with a greater test a buffer cleared to 1 would
        // reject every quad.
        ASSERT_EQ(m_device->clear(0, nullptr, kClearTarget | kClearZBuffer, kBlack, 0.0f, 0), eDeviceResult::kOk);
        // Draws the same square at a chosen depth, so that only the depth test decides which
        // colour remains.
        const auto quadAt = [&](float z, uint32_t color) {
            auto quad = screenQuad(0, 0, 16, 16, color);
            for (auto& vertex : quad)
                vertex.z = z;
            return m_device->drawPrimitiveUP(ePrimitiveType::kTriangleStrip, 2, quad.data(), sizeof(sScreenVertex));
        };
        ASSERT_EQ(quadAt(0.5f, kRed), eDeviceResult::kOk);
        // 0.25 is not greater than the stored 0.5, so green is rejected and red stays.
        ASSERT_EQ(quadAt(0.25f, 0xFF00FF00), eDeviceResult::kOk);
        EXPECT_EQ(pixel(8, 8), kRed);
        // 0.75 beats 0.5 and is written to the depth buffer, where the projected quads below are
        // measured against it.
        ASSERT_EQ(quadAt(0.75f, 0xFF0000FF), eDeviceResult::kOk);
        EXPECT_EQ(pixel(8, 8), 0xFF0000FFu);

        // Projected geometry: z through the projection onto 0..1 (here 0.5 + z / 16000).
        m_device->setVertexFormat(kSpriteFormat);
        m_device->setTransform(eTransform::kProjection, screenProjection());
        const auto spriteAt = [&](float z, uint32_t color) {
            const sSpriteVertex quad[4] = {{0, 0, z, color, 0, 0}, {16, 0, z, color, 0, 0}, {0, 16, z, color, 0, 0}, {16, 16, z, color, 0, 0}};
            return m_device->drawPrimitiveUP(ePrimitiveType::kTriangleStrip, 2, quad, sizeof(sSpriteVertex));
        };
        ASSERT_EQ(spriteAt(3000.0f, kRed), eDeviceResult::kOk); // depth 0.6875 < 0.75
        EXPECT_EQ(pixel(8, 8), 0xFF0000FFu);
        ASSERT_EQ(spriteAt(5000.0f, kRed), eDeviceResult::kOk); // depth 0.8125
        EXPECT_EQ(pixel(8, 8), kRed);
    }

    TEST_F(GLDeviceGeometry, IndexedDrawsFromBuffersHonourBaseAndStart)
    {
        // Two quads in one vertex buffer; the index buffer holds the pattern once, padded.
        const auto left = screenQuad(4, 4, 20, 20, kRed);
        const auto right = screenQuad(36, 4, 52, 20, 0xFF00FF00);
        std::unique_ptr<iVertexBuffer> vertices;
        std::unique_ptr<iIndexBuffer> indices;
        ASSERT_EQ(m_device->createVertexBuffer(8 * sizeof(sScreenVertex), kUsageWriteOnly, kScreenFormat, ePool::kManaged, vertices), eDeviceResult::kOk);
        ASSERT_EQ(m_device->createIndexBuffer(12 * 2, kUsageWriteOnly, ePool::kManaged, indices), eDeviceResult::kOk);
        void* data = nullptr;
        // One lock with offset and size 0 gives access to the whole buffer; both quads are written
        // through the pointer it returns, the second one four vertices further on.
        ASSERT_EQ(vertices->lock(0, 0, data, true), eDeviceResult::kOk);
        std::memcpy(data, left.data(), 4 * sizeof(sScreenVertex));
        std::memcpy(static_cast<uint8_t*>(data) + 4 * sizeof(sScreenVertex), right.data(), 4 * sizeof(sScreenVertex));
        ASSERT_EQ(vertices->unlock(), eDeviceResult::kOk);
        ASSERT_EQ(indices->lock(0, 0, data, true), eDeviceResult::kOk);
        // The leading nines lie beyond the eight vertices, so a draw that ignored its start index
        // would not produce the expected quad.
        const uint16_t pattern[12] = {9, 9, 9, 9, 9, 9, 0, 1, 2, 1, 2, 3};
        std::memcpy(data, pattern, sizeof pattern);
        ASSERT_EQ(indices->unlock(), eDeviceResult::kOk);

        m_device->setStreamSource(0, vertices.get(), sizeof(sScreenVertex));
        clearTo(kBlack);
        // The base of 4 is added to each index, so 0 to 3 select vertices 4 to 7, the right quad.
        // The draw starts at index 6 and reads the last six entries.
        m_device->setIndices(indices.get(), 4);
        ASSERT_EQ(m_device->drawIndexedPrimitive(ePrimitiveType::kTriangleList, 0, 4, 6, 2), eDeviceResult::kOk);
        expectExactly(36, 4, 52, 20);
        // With base 0 the same indices reach the left quad. The right one is still on screen, as
        // nothing was cleared, so a single pixel is checked instead of the full coverage.
        m_device->setIndices(indices.get(), 0);
        ASSERT_EQ(m_device->drawIndexedPrimitive(ePrimitiveType::kTriangleList, 0, 4, 6, 2), eDeviceResult::kOk);
        EXPECT_EQ(pixel(10, 10), kRed);

        // Plain draw from the buffer: the second quad as a strip.
        clearTo(kBlack);
        ASSERT_EQ(m_device->drawPrimitive(ePrimitiveType::kTriangleStrip, 4, 2), eDeviceResult::kOk);
        expectExactly(36, 4, 52, 20);
    }

    TEST_F(GLDeviceGeometry, VertexShaderDrawsWithItsTransposedConstants)
    {
        // One array serves several checks: all seven words are passed in, and six are expected
        // back because the word after the end token is not part of the shader.
        const uint32_t tokens[] = {0xFFFE0101, 0x00000009, 0xC00F0000, 0x90E40000, 0xA0E40000, 0x0000FFFF, 0xDEADBEEF};
        uint32_t handle = 0;
        ASSERT_EQ(m_device->createVertexShader(tokens, 7, handle), eDeviceResult::kOk);
        EXPECT_NE(handle, 0u);
        EXPECT_EQ(m_device->getVertexShaderTokens(handle), std::vector<uint32_t>(tokens, tokens + 6));
        ASSERT_EQ(m_device->setVertexShader(handle), eDeviceResult::kOk);
        // Transposing puts each column of the projection into a row of its own, and the four rows
        // go into constants 0 to 3. Each component of the transformed position is then a product
        // of the vertex with one constant.
        const cMatrix4 transposed = transposeMatrix(screenProjection());
        ASSERT_EQ(m_device->setVertexShaderConstant(0, &transposed.m[0][0], 4), eDeviceResult::kOk);

        // The same quad as in the fixed-function sprite test, so the shader has to reach the same
        // pixels.
        const sSpriteVertex quad[4] = {{9.5f, 19.5f, 0, kRed, 0, 0}, {29.5f, 19.5f, 0, kRed, 1, 0}, {9.5f, 39.5f, 0, kRed, 0, 1}, {29.5f, 39.5f, 0, kRed, 1, 1}};
        clearTo(kBlack);
        ASSERT_EQ(m_device->drawPrimitiveUP(ePrimitiveType::kTriangleStrip, 2, quad, sizeof(sSpriteVertex)), eDeviceResult::kOk);
        expectExactly(10, 20, 30, 40);

        // The shader is deleted while it is still the current one, which is allowed. After that
        // the handle is dead, both for a second delete and for selecting it again.
        ASSERT_EQ(m_device->deleteVertexShader(handle), eDeviceResult::kOk);
        EXPECT_EQ(m_device->deleteVertexShader(handle), eDeviceResult::kInvalidCall);
        EXPECT_EQ(m_device->setVertexShader(handle), eDeviceResult::kInvalidCall);
        // A stream without its end token, or without a version, is not read past its count.
        EXPECT_EQ(m_device->createVertexShader(tokens, 5, handle), eDeviceResult::kInvalidCall);
        // Starting one word later drops the version but still reaches the end token, so the
        // missing version is the only reason for the refusal.
        EXPECT_EQ(m_device->createVertexShader(tokens + 1, 5, handle), eDeviceResult::kInvalidCall);
    }

    TEST_F(GLDeviceGeometry, LightingColoursLitGeometry)
    {
        struct sLitVertex
        {
            // The vertex has a position and a normal but no colour, so what is drawn comes from
            // the material and the lights.
            float x, y, z, nx, ny, nz;
        };
        // The normals point along -z, straight against the light that travels along +z, so the
        // diffuse part arrives at full strength.
        const sLitVertex quad[4] = {{8, 8, 0, 0, 0, -1}, {24, 8, 0, 0, 0, -1}, {8, 24, 0, 0, 0, -1}, {24, 24, 0, 0, 0, -1}};
        m_device->setVertexFormat(kVertexXYZ | kVertexNormal);
        m_device->setTransform(eTransform::kProjection, screenProjection());
        m_device->setRenderState(eRenderState::kLighting, 1);
        // Diffuse is pure red and ambient pure blue, so each part of the lighting shows up in a
        // channel of its own.
        sMaterial material;
        material.diffuse = ColorValue(1.0f, 0.0f, 0.0f, 1.0f);
        material.ambient = ColorValue(0.0f, 0.0f, 1.0f, 1.0f);
        m_device->setMaterial(material);
        sLight light;
        light.type = eLightType::kDirectional;
        light.diffuse = ColorValue(1.0f, 1.0f, 1.0f, 1.0f);
        light.direction = cVector3(0.0f, 0.0f, 1.0f);
        m_device->setLight(0, light);

        struct sCase
        {
            bool lightOn;
            uint32_t ambient;
            uint32_t expected;
        };
        // The light gives 1 * 1 in red, or FF, when it is on. Ambient gives 80 in blue, from 0x80
        // times the material's full blue. With both on they add up to FF0080, and with neither the
        // quad is black.
        const sCase cases[] = {{true, 0, 0xFFFF0000}, {false, 0, 0xFF000000}, {false, 0xFF808080, 0xFF000080}, {true, 0xFF808080, 0xFFFF0080}};
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.lightOn << " " << hex(c.ambient));
            // The background is green so that the black result of the unlit case can be told from
            // a quad that was not drawn.
            clearTo(0xFF00FF00);
            m_device->lightEnable(0, c.lightOn);
            m_device->setRenderState(eRenderState::kAmbient, c.ambient);
            ASSERT_EQ(m_device->drawPrimitiveUP(ePrimitiveType::kTriangleStrip, 2, quad, sizeof(sLitVertex)), eDeviceResult::kOk);
            // A difference of 1 per channel is allowed, since scaling colours to floats and back
            // may round.
            EXPECT_COLOR_NEAR(pixel(16, 16), c.expected, 1);
        }
    }

    TEST_F(GLDeviceGeometry, SkinnedVerticesBlendTheirWorldMatrices)
    {
        // The skinned mesh layout: position, three weights, four bone bytes, normal, texture.
        struct sSkinVertex
        {
            float x, y, z;
            float w0, w1, w2;
            uint8_t bones[4];
            float nx, ny, nz;
            float u, v;
        };
        // 12 bytes of position, 12 of weights, 4 of bones, 12 of normal and 8 of texture make 48.
        // Padding would break the match with the vertex format checked below.
        static_assert(sizeof(sSkinVertex) == 48);
        const uint32_t format = kVertexXYZB4 | kVertexLastBetaUByte4 | kVertexNormal | kVertexTex1;
        ASSERT_EQ(vertexFormatSize(format), 48u);
        // The fourth weight is not stored; it is what the other three leave of 1, here 1 - 0.5 =
        // 0.5. So half of matrix 1, which moves by 20, and half of matrix 2, which moves by 40,
        // shift x by 10 + 20 = 30, and columns 0 to 7 land on 30 to 37.
        const auto v = [](float x, float y) { return sSkinVertex{x, y, 0, 0.5f, 0, 0, {1, 0, 0, 2}, 0, 0, -1, 0, 0}; };
        const sSkinVertex quad[4] = {v(0, 8), v(8, 8), v(0, 24), v(8, 24)};

        m_device->setVertexFormat(format);
        m_device->setTransform(eTransform::kProjection, screenProjection());
        m_device->setRenderState(eRenderState::kLighting, 0);
        m_device->setTransform(worldMatrix(1), cMatrix4::makeTranslation2D(20.0f, 0.0f));
        m_device->setTransform(worldMatrix(2), cMatrix4::makeTranslation2D(40.0f, 0.0f));
        m_device->setRenderState(eRenderState::kVertexBlend, static_cast<uint32_t>(eVertexBlend::kThreeWeights));
        // This switch makes the bone bytes choose the matrices. The weights in use belong to bytes
        // 0 and 3, which hold 1 and 2.
        m_device->setRenderState(eRenderState::kIndexedVertexBlendEnable, 1);

        // Without diffuse in the format the colour is white.
        clearTo(kBlack);
        ASSERT_EQ(m_device->drawPrimitiveUP(ePrimitiveType::kTriangleStrip, 2, quad, sizeof(sSkinVertex)), eDeviceResult::kOk);
        expectExactly(30, 8, 38, 24);

        // Blending off: world matrix 0 alone (the identity).
        m_device->setRenderState(eRenderState::kVertexBlend, static_cast<uint32_t>(eVertexBlend::kDisable));
        clearTo(kBlack);
        ASSERT_EQ(m_device->drawPrimitiveUP(ePrimitiveType::kTriangleStrip, 2, quad, sizeof(sSkinVertex)), eDeviceResult::kOk);
        expectExactly(0, 8, 8, 24);
    }
}
