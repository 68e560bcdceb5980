// Times textures made from PNG and JPEG bytes through the engine's texture path (cTexture over the
// graphics device: decode, device texture, copy into it) against a plain libpng / libjpeg decode of
// the same pictures, once over the recording device (the CPU's share) and once over the GL device
// (with the upload). Run with SDL_VIDEODRIVER=offscreen when there is no display.
#include "benchdata.h"
#include "benchimages.h"
#include "device/recordingdevice.h"
#include "graphics/graphics.h"
#include "platform/window.h"
#include "resource/texture.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace benchimages;

namespace
{
    constexpr int kPictures = 12;
    constexpr int kRounds = 5;

    using Encoded = std::vector<std::shared_ptr<uint8_t[]>>;

    Encoded share(const std::vector<std::vector<uint8_t>>& pictures)
    {
        Encoded shared;
        for (const auto& bytes : pictures)
        {
            std::shared_ptr<uint8_t[]> copy(new uint8_t[bytes.size()]);
            std::copy(bytes.begin(), bytes.end(), copy.get());
            shared.push_back(copy);
        }
        return shared;
    }

    // Makes and deletes one texture per picture; false when one comes out empty.
    bool makeTextures(const Encoded& pictures, const std::vector<std::vector<uint8_t>>& sizes)
    {
        bool all = true;
        for (size_t i = 0; i < pictures.size(); ++i)
        {
            Engine::cTexture texture(pictures[i], static_cast<uint32_t>(sizes[i].size()));
            all = all && !texture.isEmpty() && texture.getImageWidth() == int(kSide);
        }
        return all;
    }

    struct sTimes
    {
        double texturePng = 1e30, textureJpeg = 1e30, libpng = 1e30, libjpeg = 1e30;
    };

    // Best of kRounds, the texture path and the plain decoders interleaved so that each pair
    // meets the same machine load. False when a texture came out empty.
    bool measure(const std::vector<std::vector<uint8_t>>& pngs, const std::vector<std::vector<uint8_t>>& jpegs, sTimes& times)
    {
        const Encoded sharedPngs = share(pngs);
        const Encoded sharedJpegs = share(jpegs);
        if (!makeTextures(sharedPngs, pngs) || !makeTextures(sharedJpegs, jpegs))
            return false;
        std::vector<uint8_t> out;
        for (int round = 0; round < kRounds; ++round)
        {
            times.texturePng = std::min(times.texturePng, timeAll([&] { makeTextures(sharedPngs, pngs); }));
            times.libpng = std::min(times.libpng, timeAll([&] {
                                        for (const auto& png : pngs)
                                            libpngDecode(png, out);
                                    }));
            times.textureJpeg = std::min(times.textureJpeg, timeAll([&] { makeTextures(sharedJpegs, jpegs); }));
            times.libjpeg = std::min(times.libjpeg, timeAll([&] {
                                         for (const auto& jpeg : jpegs)
                                             libjpegDecode(jpeg, out);
                                     }));
        }
        return true;
    }

    void report(const char* device, const sTimes& t)
    {
        std::printf("%-9s PNG : texture %8.2f ms   libpng  %8.2f ms   ratio %.2f\n", device, t.texturePng * 1000, t.libpng * 1000,
                    t.texturePng / t.libpng);
        std::printf("%-9s JPEG: texture %8.2f ms   libjpeg %8.2f ms   ratio %.2f\n", device, t.textureJpeg * 1000, t.libjpeg * 1000,
                    t.textureJpeg / t.libjpeg);
    }
}

int main()
{
    std::vector<std::vector<uint8_t>> pngs;
    std::vector<std::vector<uint8_t>> jpegs;
    for (int i = 0; i < kPictures; ++i)
    {
        const std::vector<uint8_t> rgba = makeRgba(i);
        pngs.push_back(encodePng(rgba));
        jpegs.push_back(encodeJpeg(rgba));
    }

    try
    {
        Engine::sEngineWindowDesc desc;
        desc.iconPath = bench::buildDataFile("sys/icon.bmp");
        std::unique_ptr<Engine::iWindow> window = Engine::createEngineWindow(desc);

        // The GL device first, as in the game: a process that has made no GL context yet decodes
        // PNG and JPEG several times slower (the allocator still hands out fresh pages for the
        // pictures' buffers), which would blur the comparison.
        sTimes gl;
        {
            Engine::cGraphics graphics(*window);
            if (!measure(pngs, jpegs, gl))
            {
                std::fprintf(stderr, "a texture came out empty over the GL device\n");
                return 1;
            }
        }
        sTimes recording;
        {
            Engine::cGraphics graphics(*window, [](Engine::iWindow&, int width, int height, std::string&) -> std::unique_ptr<Engine::iDevice> {
                auto device = std::make_unique<Engine::cRecordingDevice>(width, height);
                device->setLogging(false);
                return device;
            });
            if (!measure(pngs, jpegs, recording))
            {
                std::fprintf(stderr, "a texture came out empty over the recording device\n");
                return 1;
            }
        }
        std::printf("%d pictures of %ux%u, each format; best of %d rounds\n", kPictures, kSide, kSide, kRounds);
        report("recording", recording);
        report("GL", gl);
    }
    catch (const Engine::cString<char>& error)
    {
        std::fprintf(stderr, "no graphics device: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
