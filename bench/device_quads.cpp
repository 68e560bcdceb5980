// Benchmark: N textured, alpha-blended 64x64 quads per frame at 1024x768 drawn through the
// device layer as the game's renderer batches them (one indexed draw from memory, or one
// locked dynamic vertex buffer), against the same quads drawn by plain GL from one vertex
// buffer in one draw call. Run with SDL_VIDEODRIVER=offscreen when there is no display.
#include "benchtiming.h"
#include "device/device.h"
#include "glreferencequads.h"
#include "gltestwindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace Engine;

namespace
{
    constexpr int kWidth = 1024;
    constexpr int kHeight = 768;
    // Edge of both quad and texture, so one texel covers one pixel. makeTexture's colour ramps
    // rely on 64 as well: 63 * 4 = 252 still fits a byte.
    constexpr int kQuadSize = 64;
    using benchtiming::kFrames;
    // timeFrames keeps the lower wall and CPU figure separately, so the two may come from
    // different rounds.
    constexpr int kRounds = 5;

    // Its 24 bytes are copied raw into vertex buffers and passed as the stride, so order and types
    // of the fields must match kSpriteFormat: position, colour, one pair of texture coordinates.
    struct sSpriteVertex
    {
        float x, y, z;
        uint32_t color;
        float u, v;
    };
    constexpr uint32_t kSpriteFormat = kVertexXYZ | kVertexDiffuse | kVertexTex1;

    // A soft disc: opaque in the middle, fading to transparent at the rim.
    std::vector<uint32_t> makeTexture()
    {
        std::vector<uint32_t> pixels(kQuadSize * kQuadSize);
        for (int y = 0; y < kQuadSize; ++y)
            for (int x = 0; x < kQuadSize; ++x)
            {
                // Takes the texel's centre into the range -1 to 1, so the disc is symmetric: x = 0
                // gives about -0.984 and x = 63 about 0.984.
                const float dx = (float(x) + 0.5f) / kQuadSize * 2.0f - 1.0f;
                const float dy = (float(y) + 0.5f) / kQuadSize * 2.0f - 1.0f;
                // Opaque up to a third of the radius, then falling evenly to 0 at the rim:
                // distance 0.5 gives 0.75, stored as 191. In the corners the value is negative and
                // clamped to 0.
                const float alpha = std::clamp(1.5f - 1.5f * std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                const auto a = static_cast<uint32_t>(alpha * 255.0f);
                pixels[y * kQuadSize + x] = (a << 24) | (uint32_t(x * 4) << 16) | (uint32_t(y * 4) << 8) | 0xC0;
            }
        return pixels;
    }

    // The quads as the renderer writes them: four corners (top-left, top-right, bottom-left,
    // bottom-right), moved by -0.5 as in a window, at repeatable pseudo-random places.
    std::vector<sSpriteVertex> makeQuads(uint32_t count)
    {
        std::vector<sSpriteVertex> vertices;
        vertices.reserve(count * 4);
        // A fixed start, so every run and each of the three ways of drawing gets the same quads.
        uint32_t seed = 12345;
        const auto next = [&seed](int range) {
            seed = seed * 1103515245u + 12345u;
            return int((seed >> 16) % uint32_t(range));
        };
        for (uint32_t i = 0; i < count; ++i)
        {
            // The corner is at most 959 before the shift, so the right edge reaches 959 + 64 - 0.5
            // = 1022.5. Quads stay inside the right and bottom edges, which keeps the filled area
            // per quad about equal.
            const float x = float(next(kWidth - kQuadSize)) - 0.5f;
            const float y = float(next(kHeight - kQuadSize)) - 0.5f;
            // Alpha is 224 of 255, so even the middle of a disc is blended with what lies below
            // it; each colour channel is 128 to 255.
            const uint32_t color = 0xE0000000u | (uint32_t(128 + next(128)) << 16) | (uint32_t(128 + next(128)) << 8) | uint32_t(128 + next(128));
            const float s = kQuadSize;
            vertices.push_back({x, y, 0, color, 0, 0});
            vertices.push_back({x + s, y, 0, color, 1, 0});
            vertices.push_back({x, y + s, 0, color, 0, 1});
            vertices.push_back({x + s, y + s, 0, color, 1, 1});
        }
        return vertices;
    }

    // Two triangles per quad over its four corners: quad 1 gives 4, 5, 6 and 5, 6, 7. The two wind
    // in opposite directions, so they need the culling that setSpriteStates turns off. Indices are
    // 16-bit, so count may be at most 16384, whose last corner is 65535.
    std::vector<uint16_t> makeIndices(uint32_t count)
    {
        std::vector<uint16_t> indices;
        indices.reserve(count * 6);
        for (uint32_t q = 0; q < count; ++q)
        {
            const auto v = static_cast<uint16_t>(q * 4);
            for (const int offset : {0, 1, 2, 1, 2, 3})
                indices.push_back(static_cast<uint16_t>(v + offset));
        }
        return indices;
    }

    using benchtiming::sTiming;
    using benchtiming::timeFrames;

    // The device states the game's renderer draws sprites with.
    void setSpriteStates(iDevice& device, iTexture* texture)
    {
        // The vertices carry their own colour and no normal, so there is nothing to light.
        device.setRenderState(eRenderState::kLighting, 0);
        device.setRenderState(eRenderState::kCullMode, static_cast<uint32_t>(eCull::kNone));
        // All quads lie at z 0 and overlap, so drawing order alone decides which one is on top.
        device.setRenderState(eRenderState::kZEnable, 0);
        device.setRenderState(eRenderState::kAlphaBlendEnable, 1);
        // With the reference at 0, this test drops fully transparent pixels, such as the corners
        // around the disc, before blending.
        device.setRenderState(eRenderState::kAlphaTestEnable, 1);
        device.setRenderState(eRenderState::kAlphaFunc, static_cast<uint32_t>(eCompare::kGreater));
        device.setRenderState(eRenderState::kAlphaRef, 0);
        device.setRenderState(eRenderState::kSrcBlend, static_cast<uint32_t>(eBlend::kSrcAlpha));
        device.setRenderState(eRenderState::kDestBlend, static_cast<uint32_t>(eBlend::kInvSrcAlpha));
        // Colour and alpha are both vertex value times texture value: vertex alpha 224 with an
        // opaque texel stays 224, and with a half-transparent one comes to about 112.
        for (eTextureStageState op : {eTextureStageState::kColorOp, eTextureStageState::kAlphaOp})
            device.setTextureStageState(0, op, static_cast<uint32_t>(eTextureOp::kModulate));
        for (eTextureStageState arg : {eTextureStageState::kColorArg1, eTextureStageState::kAlphaArg1})
            device.setTextureStageState(0, arg, static_cast<uint32_t>(eTextureArg::kDiffuse));
        for (eTextureStageState arg : {eTextureStageState::kColorArg2, eTextureStageState::kAlphaArg2})
            device.setTextureStageState(0, arg, static_cast<uint32_t>(eTextureArg::kTexture));
        device.setTextureStageState(0, eTextureStageState::kAddressU, static_cast<uint32_t>(eTextureAddress::kClamp));
        device.setTextureStageState(0, eTextureStageState::kAddressV, static_cast<uint32_t>(eTextureAddress::kClamp));
        device.setTextureStageState(0, eTextureStageState::kMagFilter, static_cast<uint32_t>(eTextureFilter::kLinear));
        device.setTextureStageState(0, eTextureStageState::kMinFilter, static_cast<uint32_t>(eTextureFilter::kLinear));
        device.setTexture(0, texture);
        device.setVertexFormat(kSpriteFormat);
        // Bottom is kHeight and top is 0, so vertex positions are window pixels with y growing
        // downwards.
        device.setTransform(eTransform::kProjection, makeOrthoOffCenterLH(0, kWidth, kHeight, 0, -8000, 8000));
    }

    // The best times of the three ways of drawing for one quad count; a fresh one is needed per
    // count, as timeFrames only ever lowers the figures.
    struct sResult
    {
        sTiming plain;
        sTiming fromMemory;
        sTiming lockedBuffer;
    };
}

// Plain GL and the device layer each have a window and context of their own, so the matching one
// must be made current before its objects are used or deleted. A window, reference or texture that
// cannot be made ends the program with status 1.
int main()
{
    std::string error;
    auto deviceWindow = cGLTestWindow::open(kWidth, kHeight, error);
    if (!deviceWindow)
    {
        std::fprintf(stderr, "device window: %s\n", error.c_str());
        return 1;
    }
    auto plainWindow = cGLTestWindow::openBare(kWidth, kHeight, error);
    if (!plainWindow)
    {
        std::fprintf(stderr, "plain GL window: %s\n", error.c_str());
        return 1;
    }
    const std::vector<uint32_t> pixels = makeTexture();
    // The most quads 16-bit indices can address: 16384 * 4 = 65536 corners. It sizes the reference
    // and both device buffers, so the counts measured below must not exceed it.
    constexpr uint32_t kMaxQuads = 16384;
    auto reference = cGLReferenceQuads::create(pixels.data(), kQuadSize, kQuadSize, kMaxQuads, kWidth, kHeight, error);
    if (!reference)
    {
        std::fprintf(stderr, "plain GL set-up: %s\n", error.c_str());
        return 1;
    }
    const sGLContextInfo info = plainWindow->contextInfo();

    deviceWindow->makeCurrent();
    iDevice& device = *deviceWindow->device();
    std::unique_ptr<iTexture> texture;
    if (failed(device.createTexture(kQuadSize, kQuadSize, eFormat::kA8R8G8B8, ePool::kManaged, texture)))
    {
        std::fprintf(stderr, "device texture failed\n");
        return 1;
    }
    sLockedRect locked;
    texture->lockRect(0, locked, nullptr, 0);
    // Copied row by row because the locked rows are locked.pitch bytes apart, which need not be
    // the 256 bytes of a source row.
    for (int y = 0; y < kQuadSize; ++y)
        std::memcpy(static_cast<uint8_t*>(locked.bits) + y * locked.pitch, &pixels[y * kQuadSize], kQuadSize * 4);
    texture->unlockRect(0);
    // Set once, outside the timed frames, which all rely on these states staying in force.
    setSpriteStates(device, texture.get());

    std::unique_ptr<iVertexBuffer> vertexBuffer;
    std::unique_ptr<iIndexBuffer> indexBuffer;
    device.createVertexBuffer(kMaxQuads * 4 * sizeof(sSpriteVertex), kUsageDynamic | kUsageWriteOnly, kSpriteFormat, ePool::kDefault, vertexBuffer);
    device.createIndexBuffer(kMaxQuads * 6 * 2, kUsageWriteOnly, ePool::kManaged, indexBuffer);
    {
        // Filled once for the largest count. A quad's indices don't depend on how many quads
        // follow, so the first count * 6 serve any smaller count.
        const std::vector<uint16_t> all = makeIndices(kMaxQuads);
        void* data = nullptr;
        indexBuffer->lock(0, 0, data);
        std::memcpy(data, all.data(), all.size() * 2);
        indexBuffer->unlock();
    }

    std::printf("Device layer against plain GL: %dx%d, %dx%d textured alpha-blended quads, %d frames x %d rounds (best round)\n", kWidth, kHeight,
                kQuadSize, kQuadSize, kFrames, kRounds);
    std::printf("Renderer: %s, video driver %s\n", info.renderer.c_str(), info.videoDriver.c_str());
    std::printf("%6s | %17s | %33s | %33s\n", "", "plain GL", "device, draw from memory", "device, locked vertex buffer");
    std::printf("%6s | %8s %8s | %8s %8s %7s %7s | %8s %8s %7s %7s\n", "quads", "wall ms", "cpu ms", "wall ms", "cpu ms", "wall x", "cpu x",
                "wall ms", "cpu ms", "wall x", "cpu x");

    for (const uint32_t count : {1000u, 2500u})
    {
        const std::vector<sSpriteVertex> quads = makeQuads(count);
        const std::vector<uint16_t> indices = makeIndices(count);
        sResult best;
        // The three ways take turns within each round, so a busy spell of the machine is less
        // likely to burden just one of them.
        for (int round = 0; round < kRounds; ++round)
        {
            // The switch of context stays outside the timed frames.
            plainWindow->makeCurrent();
            timeFrames(best.plain,
                [&] {
                    reference->drawFrame(quads.data(), count);
                    plainWindow->swap();
                },
                [&] { plainWindow->finish(); });

            deviceWindow->makeCurrent();
            timeFrames(best.fromMemory,
                [&] {
                    device.clear(0, nullptr, kClearTarget, 0xFF000000, 1.0f, 0);
                    device.beginScene();
                    // For 1000 quads: 4000 vertices, 2000 triangles and 6000 indices, all handed
                    // over from ordinary memory in every frame.
                    device.drawIndexedPrimitiveUP(ePrimitiveType::kTriangleList, 0, count * 4, count * 2,
                                                  indices.data(), quads.data(), sizeof(sSpriteVertex));
                    device.endScene();
                    device.present();
                },
                [&] { deviceWindow->finish(); });

            // The device's context is still current from the run before, so no switch is needed.
            timeFrames(best.lockedBuffer,
                [&] {
                    device.clear(0, nullptr, kClearTarget, 0xFF000000, 1.0f, 0);
                    device.beginScene();
                    void* data = nullptr;
                    const auto bytes = uint32_t(quads.size() * sizeof(sSpriteVertex));
                    // Lock, copy and unlock are repeated in every frame, so the timing includes
                    // the upload: 96000 bytes for 1000 quads. The buffer must be unlocked before
                    // the draw reads it.
                    vertexBuffer->lock(0, bytes, data, true);
                    std::memcpy(data, quads.data(), bytes);
                    vertexBuffer->unlock();
                    device.setStreamSource(0, vertexBuffer.get(), sizeof(sSpriteVertex));
                    device.setIndices(indexBuffer.get(), 0);
                    device.drawIndexedPrimitive(ePrimitiveType::kTriangleList, 0, count * 4, 0, count * 2);
                    device.endScene();
                    device.present();
                },
                [&] { deviceWindow->finish(); });
        }
        // Prints a device timing and its ratio to plain GL: 3 ms against 2 ms shows as 1.500. It
        // reads best by reference, so it is called only after all the rounds.
        const auto row = [&best](const sTiming& t) {
            std::printf(" | %8.2f %8.2f %7.3f %7.3f", t.wall, t.cpu, t.wall / best.plain.wall, t.cpu / best.plain.cpu);
        };
        std::printf("%6u | %8.2f %8.2f", count, best.plain.wall, best.plain.cpu);
        row(best.fromMemory);
        row(best.lockedBuffer);
        std::printf("\n");
    }
    std::printf("wall x, cpu x: the device's time over plain GL's (process CPU time counts all of GL's threads)\n");

    // Each context's objects go while it is current.
    vertexBuffer.reset();
    indexBuffer.reset();
    texture.reset();
    // The device's objects are already gone here. Left to the end of main, they would be destroyed
    // under whichever context was current last.
    plainWindow->makeCurrent();
    reference.reset();
    return 0;
}
