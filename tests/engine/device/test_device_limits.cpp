// Draws that would read past a buffer, past the caller's vertices or past the 16-bit index
// range are refused and draw nothing.
#include "devicetestutil.h"

#include <cstring>
#include <functional>

namespace devicetest
{
    // Gives each test its own bound pair of small buffers, filled so that a draw can cross a limit
    // by a single vertex or index. GoogleTest builds a new fixture for every test, so changes do
    // not carry over.
    class GLDeviceLimits : public cGLDeviceTest
    {
    protected:
        void SetUp() override
        {
            // The base class is set up before m_device is used to create the buffers.
            cGLDeviceTest::SetUp();
            // Four vertices (one quad) and twelve indices.
            const auto quad = screenQuad(0, 0, kWidth, kHeight, 0xFFFF0000);
            ASSERT_EQ(m_device->createVertexBuffer(4 * sizeof(sScreenVertex), 0, kScreenFormat, ePool::kManaged, m_vertices), eDeviceResult::kOk);
            ASSERT_EQ(m_device->createIndexBuffer(12 * 2, 0, ePool::kManaged, m_indices), eDeviceResult::kOk);
            fill(m_vertices.get(), quad.data(), 4 * sizeof(sScreenVertex));
            // The first six indices are valid for four vertices. The last six end in 4, one past
            // the final vertex, so starting at 6 gives a bad draw from the same buffer.
            const uint16_t indices[12] = {0, 1, 2, 1, 2, 3, 0, 1, 2, 1, 2, 4};
            fill(m_indices.get(), indices, sizeof indices);
            m_device->setStreamSource(0, m_vertices.get(), sizeof(sScreenVertex));
            m_device->setIndices(m_indices.get(), 0);
        }

        // A template, because vertex and index buffers are filled by the same lock, copy and
        // unlock. The size must not exceed that of the buffer.
        template <class Buffer>
        void fill(Buffer* buffer, const void* bytes, size_t size)
        {
            void* data = nullptr;
            ASSERT_EQ(buffer->lock(0, 0, data), eDeviceResult::kOk);
            std::memcpy(data, bytes, size);
            ASSERT_EQ(buffer->unlock(), eDeviceResult::kOk);
        }

        // The fixture owns both buffers while the device is given plain pointers, so they have to
        // live until the last draw.
        std::unique_ptr<iVertexBuffer> m_vertices;
        std::unique_ptr<iIndexBuffer> m_indices;
    };

    TEST_F(GLDeviceLimits, OutOfRangeDrawsAreRefusedAndDrawNothing)
    {
        const auto quad = screenQuad(0, 0, kWidth, kHeight, 0xFFFF0000);
        const uint16_t farIndex[6] = {0, 1, 2, 1, 2, 9};
        // Each index fits 16 bits, but the range declared with them does not: four vertices from
        // 65533 end at 65536, one above the highest index.
        const uint16_t highIndex[3] = {65535, 65534, 65533};
        struct sCase
        {
            const char* name;
            // The draw is kept as a callable so that it runs inside the loop, after the clear and
            // under its own trace name.
            std::function<eDeviceResult()> draw;
        };
        // The limits are passed narrowly where possible. A strip of two triangles from vertex 1
        // needs vertices 1 to 4 of a buffer that ends at 3; a list of two needs six vertices; and
        // two triangles from index 8 need 8 + 6 = 14 of the 12 indices.
        const std::vector<sCase> cases = {
            {"strip past the vertex buffer", [&] { return m_device->drawPrimitive(ePrimitiveType::kTriangleStrip, 1, 2); }},
            {"list longer than the buffer", [&] { return m_device->drawPrimitive(ePrimitiveType::kTriangleList, 0, 2); }},
            {"index past the vertex buffer", [&] { return m_device->drawIndexedPrimitive(ePrimitiveType::kTriangleList, 0, 4, 6, 2); }},
            {"indices past the index buffer", [&] { return m_device->drawIndexedPrimitive(ePrimitiveType::kTriangleList, 0, 4, 8, 2); }},
            {"base vertex past the buffer",
             [&] {
                 // Base 1 turns the otherwise valid indices 0 to 3 into 1 to 4. The base is put
                 // back before returning, as the later cases share the device.
                 m_device->setIndices(m_indices.get(), 1);
                 const eDeviceResult result = m_device->drawIndexedPrimitive(ePrimitiveType::kTriangleList, 0, 4, 0, 2);
                 m_device->setIndices(m_indices.get(), 0);
                 return result;
             }},
            {"memory index outside the given vertices",
             [&] { return m_device->drawIndexedPrimitiveUP(ePrimitiveType::kTriangleList, 0, 4, 2, farIndex, quad.data(), sizeof(sScreenVertex)); }},
            {"memory vertices past the 16-bit range",
             [&] { return m_device->drawIndexedPrimitiveUP(ePrimitiveType::kTriangleList, 65533, 4, 1, highIndex, quad.data(), sizeof(sScreenVertex)); }},
            {"stride shorter than a vertex", [&] { return m_device->drawPrimitiveUP(ePrimitiveType::kTriangleStrip, 2, quad.data(), 20); }},
            {"unknown primitive", [&] { return m_device->drawPrimitiveUP(static_cast<ePrimitiveType>(9), 2, quad.data(), sizeof(sScreenVertex)); }},
            {"no vertices", [&] { return m_device->drawPrimitiveUP(ePrimitiveType::kTriangleStrip, 2, nullptr, sizeof(sScreenVertex)); }},
            {"no vertex format",
             [&] {
                 m_device->setVertexFormat(0);
                 const eDeviceResult result = m_device->drawPrimitive(ePrimitiveType::kTriangleStrip, 0, 2);
                 // The format is restored so that the next case fails for its own reason and not
                 // for this one.
                 m_device->setVertexFormat(kScreenFormat);
                 return result;
             }},
            {"vertex buffer still locked",
             [&] {
                 void* data = nullptr;
                 // The lock is held across the draw and released afterwards, since the draws after
                 // the loop need this buffer unlocked.
                 m_vertices->lock(0, 0, data);
                 const eDeviceResult result = m_device->drawPrimitive(ePrimitiveType::kTriangleStrip, 0, 2);
                 m_vertices->unlock();
                 return result;
             }},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            clearTo(0xFF000000);
            EXPECT_EQ(c.draw(), eDeviceResult::kInvalidCall);
            // The error code alone would not show that the draw was stopped in time, so the pixel
            // must still have the clear colour.
            EXPECT_EQ(pixel(32, 32), 0xFF000000u);
        }

        // The same buffers within range draw; nothing at all is a success that draws nothing.
        clearTo(0xFF000000);
        EXPECT_EQ(m_device->drawPrimitive(ePrimitiveType::kTriangleStrip, 0, 0), eDeviceResult::kOk);
        EXPECT_EQ(pixel(32, 32), 0xFF000000u);
        // Starting at index 0 uses the valid half of the index buffer, which shows that the
        // refusals came from the ranges and not from the buffers.
        EXPECT_EQ(m_device->drawIndexedPrimitive(ePrimitiveType::kTriangleList, 0, 4, 0, 2), eDeviceResult::kOk);
        EXPECT_EQ(pixel(32, 32), 0xFFFF0000u);
        // The highest range that still fits: 65532 + 4 = 65536, so the last index is 65535.
        const uint16_t topIndices[6] = {65532, 65533, 65534, 65533, 65534, 65535};
        std::vector<sScreenVertex> many(65536);
        // The quad goes into the last four of the 65536 vertices, the ones these indices select;
        // the rest stay zero.
        std::copy(quad.begin(), quad.end(), many.end() - 4);
        clearTo(0xFF000000);
        EXPECT_EQ(m_device->drawIndexedPrimitiveUP(ePrimitiveType::kTriangleList, 65532, 4, 2, topIndices, many.data(), sizeof(sScreenVertex)),
                  eDeviceResult::kOk);
        EXPECT_EQ(pixel(32, 32), 0xFFFF0000u);
    }

    TEST_F(GLDeviceLimits, UnknownStatesAndStagesAreRefused)
    {
        uint32_t value = 0;
        EXPECT_EQ(m_device->setRenderState(static_cast<eRenderState>(3), 1), eDeviceResult::kInvalidCall);
        EXPECT_EQ(m_device->getRenderState(static_cast<eRenderState>(300), value), eDeviceResult::kInvalidCall);
        EXPECT_EQ(m_device->setTextureStageState(2, eTextureStageState::kColorOp, 4), eDeviceResult::kInvalidCall);
        EXPECT_EQ(m_device->setTextureStageState(0, static_cast<eTextureStageState>(7), 4), eDeviceResult::kInvalidCall);
        EXPECT_EQ(m_device->setTexture(2, nullptr), eDeviceResult::kInvalidCall);
        EXPECT_EQ(m_device->setTransform(static_cast<eTransform>(1), cMatrix4()), eDeviceResult::kInvalidCall);
        // The valid numbers end at kMaxWorldMatrices - 1, so this is the first one past them.
        EXPECT_EQ(m_device->setTransform(worldMatrix(kMaxWorldMatrices), cMatrix4()), eDeviceResult::kInvalidCall);
        EXPECT_EQ(m_device->setLight(8, sLight()), eDeviceResult::kInvalidCall);
        const float constants[8] = {};
        // Two constants of four floats each would fill registers 95 and 96; the range is refused
        // as a whole.
        EXPECT_EQ(m_device->setVertexShaderConstant(95, constants, 2), eDeviceResult::kInvalidCall);
        EXPECT_EQ(m_device->setStreamSource(1, m_vertices.get(), 28), eDeviceResult::kInvalidCall);
        EXPECT_EQ(m_device->beginScene(), eDeviceResult::kOk);
        // Scenes do not nest. The refused call leaves the first scene open, so one endScene closes
        // it and a second has nothing to end.
        EXPECT_EQ(m_device->beginScene(), eDeviceResult::kInvalidCall);
        EXPECT_EQ(m_device->endScene(), eDeviceResult::kOk);
        EXPECT_EQ(m_device->endScene(), eDeviceResult::kInvalidCall);
    }
}
