// Images of the particle library: embedded image files decoded (or handed over undecoded) and
// wrapped in the device's bitmap record.
#include "ember/emberimage.h"

#include "ember/emberbitmapio.h"
#include "ember/embergraphics.h"
#include "ember/emberlibrary.h"

#include <algorithm>

namespace EmberParticles
{
    // These are defaulted here, where the graphics header is included, so that the bitmap's type
    // is known when the code that deletes it is generated.
    SEmberImage::SEmberImage() = default;
    SEmberImage::~SEmberImage() = default;
    SEmberImage::SEmberImage(SEmberImage&&) noexcept = default;
    SEmberImage& SEmberImage::operator=(SEmberImage&&) noexcept = default;

    void SEmberImage::Reset()
    {
        // The bitmap goes before the pixels, because it was created over that memory and must not
        // outlive it.
        pBitmap.reset();
        pPixels.reset();
    }

    int32_t CreateLibraryImage(CEmberParticleLibrary& library, const uint8_t* pBytes, int32_t nCount,
                               SEmberImage& image)
    {
        // Cleared first, so every failure below leaves the image empty rather than holding its
        // former bitmap.
        image.Reset();
        EmberGraphics::IDevice* device = library.GetDevice();
        if (!device)
            throw CEmberGraphicsException(-1, "Unable to load bitmap");
        EmberGraphics::CBitmap* bitmap = nullptr;
        if (library.GetFlags() & EMBER_FLAG_DEVICE_DECODES)
        {
            // The device gets the undecoded file here: the byte count takes the place of the
            // width, the height is 0 and the last argument is 1. No pixel copy is kept on this
            // path.
            const int32_t result = device->createBitmap(&bitmap, const_cast<uint8_t*>(pBytes), nCount, 0, 1);
            if (result < 0)
                return result;
            image.pBitmap.reset(bitmap);
            return result;
        }
        CBitmapIO decoder;
        bool decoded = false;
        try
        {
            // A CEmberException from the decoder counts as a failed decode, so it ends in the same
            // graphics exception as a false result.
            decoded = decoder.Load(pBytes, nCount, 0xFF) && decoder.GetPixels();
        }
        catch (const CEmberException&)
        {
        }
        if (!decoded)
            throw CEmberGraphicsException(-1, "Unable to load bitmap");
        // Widened before multiplying, so the product is not formed in 32-bit arithmetic. A 64 by
        // 32 image gives 2048 pixels, or 8192 bytes.
        const size_t pixelCount = static_cast<size_t>(decoder.GetWidth()) * static_cast<size_t>(decoder.GetHeight());
        // The decoder is local, so the device gets a copy that can live on in the image beside its
        // bitmap. If createBitmap fails, the copy is freed on return.
        std::unique_ptr<uint32_t[]> pixels(new uint32_t[pixelCount]);
        std::copy(decoder.GetPixels(), decoder.GetPixels() + pixelCount, pixels.get());
        const int32_t result =
            device->createBitmap(&bitmap, pixels.get(), decoder.GetWidth(), decoder.GetHeight(), 0);
        if (result < 0)
            return result;
        image.pBitmap.reset(bitmap);
        image.pPixels = std::move(pixels);
        return result;
    }
}
