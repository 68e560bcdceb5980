// The recording device: the states it keeps, the calls it logs, and the checks it shares with
// the GL device.
#include "device/recordingdevice.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    using namespace Engine;

    // The member order matches the format below: position 12 bytes, colour 4, texture coordinates
    // 8, 24 in all. The draws pass this size as their stride.
    struct sVertex
    {
        float x, y, z;
        uint32_t color;
        float u, v;
    };
    constexpr uint32_t kFormat = kVertexXYZ | kVertexDiffuse | kVertexTex1;

    // Reads the states of a new device before anything is set, so the values come from its
    // construction.
    TEST(RecordingDevice, StartsFromTheDocumentedDefaults)
    {
        cRecordingDevice device(800, 600);
        struct sCase
        {
            eRenderState state;
            uint32_t value;
        };
        const sCase cases[] = {
            {eRenderState::kAlphaBlendEnable, 0}, {eRenderState::kSrcBlend, uint32_t(eBlend::kOne)},
            {eRenderState::kDestBlend, uint32_t(eBlend::kZero)}, {eRenderState::kCullMode, uint32_t(eCull::kCounterClockwise)},
            {eRenderState::kLighting, 1}, {eRenderState::kZEnable, 1}, {eRenderState::kStencilMask, 0xFFFFFFFF},
            {eRenderState::kColorWriteEnable, kColorWriteAll}, {eRenderState::kTextureFactor, 0xFFFFFFFF},
            {eRenderState::kAlphaFunc, uint32_t(eCompare::kAlways)},
        };
        for (const sCase& c : cases)
        {
            // Reset for each case, so a value read for the previous state cannot carry over.
            uint32_t value = 0;
            ASSERT_EQ(device.getRenderState(c.state, value), eDeviceResult::kOk);
            EXPECT_EQ(value, c.value) << "state " << uint32_t(c.state);
        }
        uint32_t op = 0;
        device.getTextureStageState(0, eTextureStageState::kColorOp, op);
        EXPECT_EQ(op, uint32_t(eTextureOp::kModulate));
        // Stage 1 starts disabled while stage 0 modulates, so a texture on the first stage works
        // without further setup.
        device.getTextureStageState(1, eTextureStageState::kColorOp, op);
        EXPECT_EQ(op, uint32_t(eTextureOp::kDisable));
        sViewport viewport;
        // The initial viewport takes its size from the constructor's arguments.
        device.getViewport(viewport);
        EXPECT_EQ(viewport.width, 800u);
        EXPECT_EQ(viewport.height, 600u);
    }

    // Makes five calls, one of them refused, then checks the log entries, the count by kind, and
    // the states read back.
    TEST(RecordingDevice, LogsEveryCallAndKeepsTheLastState)
    {
        cRecordingDevice device(64, 64);
        device.setRenderState(eRenderState::kSrcBlend, uint32_t(eBlend::kSrcAlpha));
        device.setRenderState(eRenderState::kSrcBlend, uint32_t(eBlend::kSrcAlpha));
        device.setTextureStageState(1, eTextureStageState::kColorOp, uint32_t(eTextureOp::kAdd));
        const cMatrix4 projection = makeOrthoOffCenterLH(0, 960, 640, 0, -8000, 8000);
        device.setTransform(eTransform::kProjection, projection);
        // 2 is not a state the device knows. The call is refused but still takes a place in the
        // log.
        EXPECT_EQ(device.setRenderState(static_cast<eRenderState>(2), 0), eDeviceResult::kInvalidCall);

        const auto& log = device.getLog();
        ASSERT_EQ(log.size(), 5u);
        EXPECT_EQ(log[0].call, eDeviceCall::kSetRenderState);
        // The arguments are logged as plain numbers in call order: state 19, then value 5. For a
        // stage state the stage comes first, as in {1, 1, 7} below.
        EXPECT_EQ(log[0].args, (std::vector<uint32_t>{19, 5}));
        EXPECT_EQ(log[1].args, log[0].args); // a repeated set is still a call
        EXPECT_EQ(log[2].args, (std::vector<uint32_t>{1, 1, 7}));
        EXPECT_EQ(log[3].call, eDeviceCall::kSetTransform);
        EXPECT_EQ(log[4].result, eDeviceResult::kInvalidCall);
        // Two accepted calls and the refused one: the count covers calls made, not calls that
        // succeeded.
        EXPECT_EQ(device.countCalls(eDeviceCall::kSetRenderState), 3u);

        cMatrix4 read;
        device.getTransform(eTransform::kProjection, read);
        EXPECT_EQ(read, projection);
        uint32_t value = 0;
        device.getTextureStageState(1, eTextureStageState::kColorOp, value);
        EXPECT_EQ(value, uint32_t(eTextureOp::kAdd));
        device.clearLog();
        EXPECT_TRUE(device.getLog().empty());
    }

    // Draws from caller memory are logged with copies of their vertices and indices, so a test can
    // examine them after the call.
    TEST(RecordingDevice, CapturesDrawsFromMemoryAndCountsPrimitives)
    {
        cRecordingDevice device(64, 64);
        device.setVertexFormat(kFormat);
        std::vector<sVertex> vertices(6);
        // Position and colour both carry the vertex's own number, so a copied vertex tells which
        // place it came from.
        for (size_t i = 0; i < vertices.size(); ++i)
            vertices[i] = {float(i), 0, 0, 0xFF000000u | uint32_t(i), 0, 0};
        // Two triangles over vertices 2 to 5, which the draw describes as minimum index 2 and 4
        // vertices.
        const uint16_t indices[6] = {2, 3, 4, 3, 4, 5};
        ASSERT_EQ(device.drawIndexedPrimitiveUP(ePrimitiveType::kTriangleList, 2, 4, 2, indices, vertices.data(), sizeof(sVertex)), eDeviceResult::kOk);
        ASSERT_EQ(device.drawPrimitiveUP(ePrimitiveType::kTriangleFan, 1, vertices.data(), sizeof(sVertex)), eDeviceResult::kOk);

        const auto& log = device.getLog();
        // The vertex format call is entry 0, so the two draws are entries 1 and 2.
        ASSERT_EQ(log.size(), 3u);
        EXPECT_EQ(log[1].call, eDeviceCall::kDrawIndexedPrimitiveUP);
        // In order: primitive type, minimum index, vertex count, primitive count and the stride of
        // 24 bytes.
        EXPECT_EQ(log[1].args, (std::vector<uint32_t>{4, 2, 4, 2, 24}));
        EXPECT_EQ(log[1].indices, (std::vector<uint16_t>(indices, indices + 6)));
        // Holds the 4 vertices of the stated range, not the 6 in the array.
        ASSERT_EQ(log[1].vertices.size(), 4 * sizeof(sVertex));
        sVertex first;
        std::memcpy(&first, log[1].vertices.data(), sizeof first);
        EXPECT_EQ(first.x, 2.0f); // the copy starts at vertex minIndex
        // A fan of one triangle uses 1 + 2 = 3 vertices.
        EXPECT_EQ(log[2].vertices.size(), 3 * sizeof(sVertex));
        EXPECT_EQ(device.getDrawCallCount(), 2u);
        // Two triangles from the list and one from the fan.
        EXPECT_EQ(device.getPrimitiveCount(), 3u);

        // Refused draws are logged with their result and not counted.
        EXPECT_EQ(device.drawIndexedPrimitiveUP(ePrimitiveType::kTriangleList, 3, 3, 2, indices, vertices.data(), sizeof(sVertex)),
                  eDeviceResult::kInvalidCall);
        // The refused draw stated vertices 3 to 5, but its first index is 2, below that range.
        EXPECT_EQ(device.getLog().back().result, eDeviceResult::kInvalidCall);
        EXPECT_EQ(device.getDrawCallCount(), 2u);

        // Turns off the log and not the counters: the log stays at 4 entries while the draw count
        // goes from 2 to 3.
        device.setLogging(false);
        device.drawPrimitiveUP(ePrimitiveType::kTriangleFan, 1, vertices.data(), sizeof(sVertex));
        EXPECT_EQ(device.getLog().size(), 4u);
        EXPECT_EQ(device.getDrawCallCount(), 3u);
    }

    // Draws from buffers are checked against the buffer contents, and the device and its objects
    // can be destroyed in either order.
    TEST(RecordingDevice, BufferDrawsAreCheckedAgainstTheirBuffers)
    {
        cRecordingDevice device(64, 64);
        std::unique_ptr<iVertexBuffer> vertices;
        std::unique_ptr<iIndexBuffer> indices;
        ASSERT_EQ(device.createVertexBuffer(4 * sizeof(sVertex), kUsageDynamic, kFormat, ePool::kDefault, vertices), eDeviceResult::kOk);
        // Six indices of two bytes each, enough for two triangles.
        ASSERT_EQ(device.createIndexBuffer(6 * 2, kUsageDynamic, ePool::kDefault, indices), eDeviceResult::kOk);
        void* data = nullptr;
        ASSERT_EQ(indices->lock(0, 0, data, true), eDeviceResult::kOk);
        const uint16_t pattern[6] = {0, 1, 2, 1, 2, 3};
        std::memcpy(data, pattern, sizeof pattern);
        indices->unlock();
        device.setVertexFormat(kFormat);
        device.setStreamSource(0, vertices.get(), sizeof(sVertex));
        device.setIndices(indices.get(), 0);
        EXPECT_EQ(device.drawIndexedPrimitive(ePrimitiveType::kTriangleList, 0, 4, 0, 2), eDeviceResult::kOk);
        // A base of 1 is added to each index: the highest, 3, becomes vertex 4, while the buffer
        // holds vertices 0 to 3.
        device.setIndices(indices.get(), 1);
        EXPECT_EQ(device.drawIndexedPrimitive(ePrimitiveType::kTriangleList, 0, 4, 0, 2), eDeviceResult::kInvalidCall);

        // Destroyed objects are unset; objects may outlive their device.
        vertices.reset();
        // The destroyed buffer was the stream source, so the draw finds no vertices and is
        // refused.
        EXPECT_EQ(device.drawPrimitive(ePrimitiveType::kTriangleList, 0, 1), eDeviceResult::kInvalidCall);
        auto texture = std::unique_ptr<iTexture>();
        {
            cRecordingDevice shortLived(8, 8);
            ASSERT_EQ(shortLived.createTexture(2, 2, eFormat::kA4R4G4B4, ePool::kManaged, texture), eDeviceResult::kOk);
            // Left set on purpose, so the device is destroyed while still referring to a texture
            // that lives on.
            shortLived.setTexture(0, texture.get());
        }
        sLockedRect locked;
        EXPECT_EQ(texture->lockRect(0, locked, nullptr, 0), eDeviceResult::kOk);
        // Two texels of two bytes; the texture still knows its format and size after its device is
        // gone.
        EXPECT_EQ(locked.pitch, 4);
        EXPECT_EQ(texture->unlockRect(0), eDeviceResult::kOk);
    }

    // Checks the helpers by themselves, without creating a device.
    TEST(DeviceHelpers, FormatSizesAndMatrices)
    {
        struct sCase
        {
            uint32_t format;
            uint32_t size;
        };
        const sCase cases[] = {
            {322, 24},   // sprites
            {0x144, 28}, // pre-transformed particles
            {18, 24}, {258, 20}, {274, 32}, {4380, 48}, // meshes
            {kVertexDiffuse, 0},
        };
        // The last case has a colour but no position, and gets size 0 instead of the colour's 4
        // bytes.
        for (const sCase& c : cases)
            EXPECT_EQ(vertexFormatSize(c.format), c.size) << c.format;
        EXPECT_EQ(formatBytesPerPixel(eFormat::kA4R4G4B4), 2u);
        EXPECT_EQ(formatBytesPerPixel(eFormat::kX8R8G8B8), 4u);

        // The game's projection maps its corners onto the clip-space corners, depth 0..1.
        const cMatrix4 m = makeOrthoOffCenterLH(0, 960, 640, 0, -8000, 8000);
        cVector3 corner;
        // Top left at the near depth. The y axis turns over, so screen y 0 maps to +1 and y 640 to
        // -1; depth is (-8000 + 8000) / 16000 = 0.
        m.transformPoint(corner, cVector3(0, 0, -8000));
        EXPECT_FLOAT_EQ(corner.x, -1.0f);
        EXPECT_FLOAT_EQ(corner.y, 1.0f);
        EXPECT_FLOAT_EQ(corner.z, 0.0f);
        // The opposite corner, at depth (8000 + 8000) / 16000 = 1.
        m.transformPoint(corner, cVector3(960, 640, 8000));
        EXPECT_FLOAT_EQ(corner.x, 1.0f);
        EXPECT_FLOAT_EQ(corner.y, -1.0f);
        EXPECT_FLOAT_EQ(corner.z, 1.0f);
        const cMatrix4 t = transposeMatrix(m);
        // Two mirrored elements are compared first, because the round trip below would also hold
        // for a function that returned its input.
        EXPECT_EQ(t.m[3][0], m.m[0][3]);
        EXPECT_EQ(t.m[0][3], m.m[3][0]);
        EXPECT_EQ(transposeMatrix(t), m);
    }
}
