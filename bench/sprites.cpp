// Benchmark: N sprites of several textures and blend pairs per frame through the game's batching
// renderer at the game size (960x640), against the same quads drawn by plain GL in one call, and
// the renderer's own CPU time per sprite over a recording device (no GL work). Run with
// SDL_VIDEODRIVER=offscreen when there is no display (set by default).
#include "benchdata.h"
#include "benchgame.h"
#include "benchtiming.h"
#include "glreferencequads.h"
#include "gltestwindow.h"

#include "config/constants.h"
#include "config/settings.h"
#include "device/recordingdevice.h"
#include "file/filemanagerimpl.h"
#include "gfx/gfxrenderer.h"
#include "gfx/gfxsprite.h"
#include "graphics/graphics.h"
#include "platform/window.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "xml/appdirectory.h"
#include "xml/xml.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;
using benchgame::finishDevice;
using benchgame::threadCpuMs;
using benchgame::writeFile;

namespace
{
    constexpr int kWidth = 960;
    constexpr int kHeight = 640;
    constexpr int kSpriteSize = 32;
    constexpr int kTextures = 4;
    // Normal alpha blending and additive blending (source and destination factors).
    constexpr uint32_t kBlendPairs[2][2] = {{5, 6}, {5, 2}};
    constexpr uint32_t kMaxSprites = 5000;
    constexpr int kRounds = 3;
    using benchtiming::kFrames;
    using benchtiming::kWarmUpFrames;
    using benchtiming::sTiming;
    using benchtiming::threadCpuMs;
    using benchtiming::timeFrames;

    // A soft disc of one tint per texture: opaque in the middle, fading at the rim (0xAARRGGBB).
    std::vector<uint32_t> discPixels(int index)
    {
        static const uint32_t tints[kTextures] = {0xFF4080, 0x40FF80, 0x8040FF, 0xFFC040};
        std::vector<uint32_t> pixels(kSpriteSize * kSpriteSize);
        for (int y = 0; y < kSpriteSize; ++y)
            for (int x = 0; x < kSpriteSize; ++x)
            {
                const float dx = (x + 0.5f) / kSpriteSize * 2.0f - 1.0f, dy = (y + 0.5f) / kSpriteSize * 2.0f - 1.0f;
                const float alpha = std::clamp(1.5f - 1.5f * std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                pixels[y * kSpriteSize + x] = (static_cast<uint32_t>(alpha * 255.0f) << 24) | tints[index];
            }
        return pixels;
    }

    // A sprite's picture as a RAW file.
    std::string rawFile(const std::vector<uint32_t>& pixels)
    {
        return benchgame::rawFile(kSpriteSize, kSpriteSize, [&pixels](int x, int y) { return pixels[static_cast<size_t>(y) * kSpriteSize + x]; });
    }

    // Where the sprites go, their colours, and which texture and blend pair each has: eight runs
    // of equal length (four textures by two pairs), so the renderer changes state seven times.
    struct sPlacement
    {
        float x, y;
        uint32_t color;
        int texture;
        int blend;
    };

    std::vector<sPlacement> placements(uint32_t count)
    {
        std::vector<sPlacement> out;
        uint32_t seed = 12345;
        const auto next = [&seed](int range) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<int>((seed >> 16) % static_cast<uint32_t>(range));
        };
        for (uint32_t i = 0; i < count; ++i)
        {
            const int run = static_cast<int>(i * kTextures * 2 / count);
            const uint32_t color = 0xE0000000u | (uint32_t(128 + next(128)) << 16) | (uint32_t(128 + next(128)) << 8) | uint32_t(128 + next(128));
            out.push_back({float(next(kWidth - kSpriteSize)), float(next(kHeight - kSpriteSize)), color, run % kTextures, run / kTextures});
        }
        return out;
    }

    // The same quads for plain GL: four 24-byte corners each (x, y, z, colour, u, v).
    std::vector<float> plainVertices(const std::vector<sPlacement>& sprites)
    {
        std::vector<float> out;
        for (const sPlacement& s : sprites)
        {
            const float x = s.x - 0.5f, y = s.y - 0.5f, e = kSpriteSize;
            float color = 0.0f;
            std::memcpy(&color, &s.color, 4);
            for (const auto& [dx, dy] : {std::pair{0.0f, 0.0f}, {e, 0.0f}, {0.0f, e}, {e, e}})
                out.insert(out.end(), {x + dx, y + dy, 0.0f, color, dx / e, dy / e});
        }
        return out;
    }

    // The sprites of the placements, each loaded from XML as the game loads them.
    std::vector<std::unique_ptr<gfxSprite>> makeSprites(const std::vector<sPlacement>& sprites)
    {
        std::vector<std::unique_ptr<gfxSprite>> out;
        for (const sPlacement& s : sprites)
        {
            char text[256];
            std::snprintf(text, sizeof(text), "<sprite texture=\"disc%d.raw\" rect=\"0,0,%d,%d\" position=\"%g,%g\"/>", s.texture, kSpriteSize,
                          kSpriteSize, s.x, s.y);
            cXML xml;
            std::string error;
            xml.parseText(text, std::strlen(text), error);
            auto sprite = std::make_unique<gfxSprite>(&xml, nullptr);
            sprite->setColor(s.color);
            sprite->setBlend(kBlendPairs[s.blend][0], kBlendPairs[s.blend][1]);
            out.push_back(std::move(sprite));
        }
        return out;
    }

    // One frame of the first count sprites through the renderer.
    void rendererFrame(cGraphics& graphics, const std::vector<std::unique_ptr<gfxSprite>>& sprites, uint32_t count)
    {
        gfxRenderer* renderer = gfxRenderer::getInstance();
        renderer->beginScene();
        renderer->clear(0, 0, 0, 1);
        for (uint32_t i = 0; i < count; ++i)
            sprites[i]->render();
        renderer->endScene();
        graphics.present();
    }
}

namespace
{
    int run()
    {
    const std::filesystem::path folder = benchgame::makeProgramFolder("sprites");
    if (folder.empty())
        return 1;
    std::vector<std::vector<uint32_t>> textures;
    for (int t = 0; t < kTextures; ++t)
    {
        textures.push_back(discPixels(t));
        writeFile(folder / ("app/data/disc" + std::to_string(t) + ".raw"), rawFile(textures.back()));
    }
    constexpr uint32_t counts[] = {1000, 5000};
    constexpr int kCounts = static_cast<int>(std::size(counts));
    static_assert(*std::max_element(std::begin(counts), std::end(counts)) <= kMaxSprites);
    sTiming plain[kCounts], through[kCounts];
    double ownCpuUs[kCounts];
    std::fill(std::begin(ownCpuUs), std::end(ownCpuUs), 1e9);

    // Plain GL: the same quads in one draw call with one texture, the lower bound of any batching.
    {
        std::string error;
        auto window = cGLTestWindow::openBare(kWidth, kHeight, error);
        auto reference = window ? cGLReferenceQuads::create(textures[0].data(), kSpriteSize, kSpriteSize, kMaxSprites, kWidth, kHeight, error) : nullptr;
        if (!reference)
        {
            std::fprintf(stderr, "plain GL set-up: %s\n", error.c_str());
            return 1;
        }
        std::printf("GL: %s, video driver %s\n", window->contextInfo().renderer.c_str(), window->contextInfo().videoDriver.c_str());
        for (int c = 0; c < kCounts; ++c)
        {
            const std::vector<float> vertices = plainVertices(placements(counts[c]));
            for (int round = 0; round < kRounds; ++round)
                timeFrames(plain[c], [&] { reference->drawFrame(vertices.data(), counts[c]); window->swap(); }, [&] { window->finish(); });
        }
        reference.reset();
    }

    {
        cFileManager files(utf8ToWide(folder.string() + "/app/"), "pack", readApplicationDirectory);
        cResourceManager resources;
        cConstants constants("sys/constants.xml");
        cSettings settings("sys/settings.xml");
        settings.setInt("graphics", "width", kWidth);
        settings.setInt("graphics", "height", kHeight);
        sEngineWindowDesc desc;
        desc.iconPath = bench::buildDataFile("sys/icon.bmp");
        desc.width = kWidth;
        desc.height = kHeight;
        auto window = createEngineWindow(desc);

        // The renderer on the real GL device.
        {
            cGraphics graphics(*window);
            gfxRenderer::getInstance()->init(16384, kWidth, kHeight);
            for (int c = 0; c < kCounts; ++c)
            {
                const auto sprites = makeSprites(placements(counts[c]));
                for (int round = 0; round < kRounds; ++round)
                    timeFrames(through[c], [&] { rendererFrame(graphics, sprites, counts[c]); }, [&] { finishDevice(graphics); });
            }
            gfxRenderer::destroyInstance();
        }

        // The renderer's own CPU time: the same frames over a device that only records calls.
        {
            cRecordingDevice* recorder = nullptr;
            cGraphics graphics(*window, [&recorder](iWindow&, int width, int height, std::string&) {
                auto device = std::make_unique<cRecordingDevice>(width, height);
                recorder = device.get();
                return device;
            });
            gfxRenderer::getInstance()->init(16384, kWidth, kHeight);
            for (int c = 0; c < kCounts; ++c)
            {
                const auto sprites = makeSprites(placements(counts[c]));
                for (int round = 0; round < kRounds; ++round)
                {
                    double total = 0.0;
                    for (int frame = 0; frame < kWarmUpFrames + kFrames; ++frame)
                    {
                        recorder->clearLog();
                        const double start = threadCpuMs();
                        rendererFrame(graphics, sprites, counts[c]);
                        if (frame >= kWarmUpFrames)
                            total += threadCpuMs() - start;
                    }
                    ownCpuUs[c] = std::min(ownCpuUs[c], total * 1000.0 / kFrames / counts[c]);
                }
            }
            gfxRenderer::destroyInstance();
        }
    }
    std::filesystem::remove_all(folder);

    std::printf("Sprites through the renderer against plain GL: %dx%d, %dx%d sprites, %d textures x %zu blend pairs in 8 runs, %d frames, best of %d rounds\n",
                kWidth, kHeight, kSpriteSize, kSpriteSize, kTextures, std::size(kBlendPairs), kFrames, kRounds);
    std::printf("%7s | %17s | %25s | %22s\n", "sprites", "plain GL", "renderer", "renderer's own CPU");
    std::printf("%7s | %8s %8s | %8s %8s %7s | %10s %11s\n", "", "wall ms", "cpu ms", "wall ms", "cpu ms", "wall x", "us/sprite", "ms/frame");
    for (int c = 0; c < kCounts; ++c)
        std::printf("%7u | %8.2f %8.2f | %8.2f %8.2f %7.3f | %10.3f %11.3f\n", counts[c], plain[c].wall, plain[c].cpu, through[c].wall, through[c].cpu,
                    through[c].wall / plain[c].wall, ownCpuUs[c], ownCpuUs[c] * counts[c] / 1000.0);
    std::printf("wall x: the renderer's frame time over plain GL's; own CPU: this thread's time over a recording device, "
                "recording included\n");
    return 0;
    }
}

int main()
{
    return benchgame::runReportingDeviceErrors(run);
}
