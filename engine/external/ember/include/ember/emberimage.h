// An image of the particle library made for the device: a CBitmap over either the stored image
// file bytes (when the device decodes) or pixels the library decoded itself, which it owns.
#pragma once

#include <cstdint>
#include <memory>

namespace EmberParticles
{
    namespace EmberGraphics
    {
        class CBitmap;
    }
    class CEmberParticleLibrary;

    struct SEmberImage
    {
        SEmberImage();
        ~SEmberImage();
        SEmberImage(SEmberImage&&) noexcept;
        SEmberImage& operator=(SEmberImage&&) noexcept;

        // The device's record; null until made.
        std::unique_ptr<EmberGraphics::CBitmap> pBitmap;
        // Decoded pixels (0xAARRGGBB words) the bitmap points to; null when it points to file bytes.
        std::unique_ptr<uint32_t[]> pPixels;

        void Reset();
    };

    // Makes image from the file bytes through the library's device. A negative device result is
    // answered (image stays empty); bytes that do not decode throw CEmberGraphicsException
    // "Unable to load bitmap" (-1).
    int32_t CreateLibraryImage(CEmberParticleLibrary& library, const uint8_t* pBytes, int32_t nCount,
                               SEmberImage& image);
}
