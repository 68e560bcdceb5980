// Times the engine's image decoders against the plain libraries on the same pictures: PNG through
// decodeMngImage (libmng) against libpng, JPEG through decodeJpegImage against a bare libjpeg
// decode. The pictures are made by benchimages.h: 20 of 512x512.
#include "benchimages.h"
#include "image/imagedecode.h"

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace benchimages;

namespace
{
    constexpr int kPictures = 20;
    constexpr int kRounds = 7;
}

int main()
{
    std::vector<std::vector<uint8_t>> pngs;
    std::vector<std::vector<uint8_t>> jpegs;
    size_t pngBytes = 0;
    size_t jpegBytes = 0;
    for (int i = 0; i < kPictures; ++i)
    {
        const std::vector<uint8_t> rgba = makeRgba(i);
        pngs.push_back(encodePng(rgba));
        jpegs.push_back(encodeJpeg(rgba));
        pngBytes += pngs.back().size();
        jpegBytes += jpegs.back().size();
    }

    // Both paths must give the same pixels, else the timing compares different work.
    Engine::sDecodedImage ours;
    std::vector<uint8_t> theirs;
    bool samePixels = true;
    for (int i = 0; i < kPictures; ++i)
    {
        if (!Engine::decodeMngImage(pngs[i].data(), pngs[i].size(), ours) || !libpngDecode(pngs[i], theirs) ||
            ours.m_pixels != theirs)
            samePixels = false;
        if (!Engine::decodeJpegImage(jpegs[i].data(), jpegs[i].size(), ours) || !libjpegDecode(jpegs[i], theirs))
            samePixels = false;
        for (size_t p = 0; samePixels && p < size_t(kSide) * kSide; ++p)
            if (ours.m_pixels[p * 4] != theirs[p * 3 + 2] || ours.m_pixels[p * 4 + 2] != theirs[p * 3])
                samePixels = false;
    }
    if (!samePixels)
    {
        std::fprintf(stderr, "the decoders disagree on the pixels\n");
        return 1;
    }

    double mng = 1e30, libpng = 1e30, jpeg = 1e30, libjpeg = 1e30;
    for (int round = 0; round < kRounds; ++round)
    {
        // Interleaved, so that each pair meets the same machine load; each keeps its best.
        mng = std::min(mng, timeAll([&] {
                           for (const auto& png : pngs)
                               Engine::decodeMngImage(png.data(), png.size(), ours);
                       }));
        libpng = std::min(libpng, timeAll([&] {
                              for (const auto& png : pngs)
                                  libpngDecode(png, theirs);
                          }));
        jpeg = std::min(jpeg, timeAll([&] {
                            for (const auto& j : jpegs)
                                Engine::decodeJpegImage(j.data(), j.size(), ours);
                        }));
        libjpeg = std::min(libjpeg, timeAll([&] {
                               for (const auto& j : jpegs)
                                   libjpegDecode(j, theirs);
                           }));
    }

    std::printf("%d pictures of %ux%u; PNG %.2f MB, JPEG %.2f MB; best of %d rounds\n", kPictures, kSide, kSide,
                pngBytes / 1048576.0, jpegBytes / 1048576.0, kRounds);
    std::printf("PNG : decodeMngImage %8.2f ms   libpng  %8.2f ms   ratio %.2f\n", mng * 1000, libpng * 1000, mng / libpng);
    std::printf("JPEG: decodeJpegImage %7.2f ms   libjpeg %8.2f ms   ratio %.2f\n", jpeg * 1000, libjpeg * 1000, jpeg / libjpeg);
    return 0;
}
