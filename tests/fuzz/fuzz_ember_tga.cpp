// Fuzzes the particle library's bitmap decoding over memory (TGA here, anything else through the
// engine's image decoder): every input must fail with an empty bitmap or give a picture within
// the engine's size limit.
#include "ember/emberbitmapio.h"
#include "ember/emberexception.h"

#include "image/imagedecode.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 24)
        return 0;
    EmberParticles::CBitmapIO bitmap;
    bool decoded = false;
    try
    {
        decoded = bitmap.Load(data, static_cast<int32_t>(size), size ? data[0] : 255);
    }
    catch (const EmberParticles::CEmberException&)
    {
        // Only a source shorter than its size throws, and memory never is.
        std::abort();
    }
    const int32_t width = bitmap.GetWidth(), height = bitmap.GetHeight();
    if (decoded)
    {
        if (width <= 0 || height <= 0 || width > int32_t(Engine::kMaxImageDimension) ||
            height > int32_t(Engine::kMaxImageDimension) || !bitmap.GetPixels())
            std::abort();
        // Every pixel is readable.
        volatile uint32_t sum = 0;
        const uint32_t* pixels = bitmap.GetPixels();
        for (int64_t i = 0; i < int64_t(width) * height; ++i)
            sum = sum + pixels[i];
    }
    else if (width != 0 || height != 0 || bitmap.GetPixels())
    {
        std::abort();
    }
    return 0;
}
