// Images read for game logic rather than drawing: the alpha grid and the colour grid of an image
// file, read through a texture of its pixels.
#include "graphics/graphics.h"

#include "debug.h"
#include "file/wholefile.h"
#include "imagedata.h"

#include <memory>

namespace Engine
{
    namespace
    {
        // Gives the guard back on every way out.
        class cUseGuard
        {
        public:
            // The flag is held by reference, so the bool must outlive the guard. It is true from
            // construction to the end of the scope.
            explicit cUseGuard(bool& used) : m_used(used) { m_used = true; }
            ~cUseGuard() { m_used = false; }
            // A copy would clear the flag when it dies, while the first guard still holds it.
            cUseGuard(const cUseGuard&) = delete;
            cUseGuard& operator=(const cUseGuard&) = delete;

        private:
            bool& m_used;
        };
    }

    // Fills grid[x][y], column first, with true where the texel is not transparent: a 2 by 3 image
    // gives 2 columns of 3 entries. A file that cannot be read or decoded empties the grid, while
    // PVR data leaves it as it came in.
    void cGraphics::loadAlphaMask(const std::string& fileName, std::vector<std::vector<bool>>& grid)
    {
        std::vector<uint8_t> bytes;
        if (!readWholeFile(fileName, bytes))
        {
            debugLog("(EE) cGraphics::loadAlphaMask: no file '%s' or it could not be read whole", fileName.c_str());
            grid.clear();
            return;
        }
        if (hasPvrSignature(bytes.data(), static_cast<int64_t>(bytes.size())))
            return;
        std::unique_ptr<iTexture> texture;
        sImageSize size;
        createTextureFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), texture, size);
        sLockedRect locked;
        // The result of the creation call is not needed: the texture pointer stays null when it
        // fails.
        if (!texture || failed(texture->lockRect(0, locked, nullptr, kLockReadOnly)))
        {
            grid.clear();
            return;
        }
        const eFormat format = texture->getFormat();
        const uint32_t pixelBytes = formatBytesPerPixel(format);
        const uint32_t width = texture->getWidth();
        const uint32_t height = texture->getHeight();
        grid.assign(width, std::vector<bool>(height, false));
        const uint8_t* rows = static_cast<const uint8_t*>(locked.bits);
        // Rows are stepped by the locked pitch, which may be larger than width times pixelBytes.
        // With alpha running from 0 to 1, the smallest non-zero 8-bit value, 1/255 or about
        // 0.0039, already passes the threshold.
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
                grid[x][y] = texelColor(format, rows + static_cast<size_t>(locked.pitch) * y + size_t{x} * pixelBytes).a > 0.001f;
        texture->unlockRect(0);
    }

    // Writes the colours row by row, so (x, y) is at y * width + x: in an image 4 wide, (1, 2) is
    // entry 9. This is the other order from the alpha grid. Every early return leaves colors,
    // width and height untouched, so the caller should set them beforehand to recognise a failure.
    void cGraphics::getColorMask(const std::string& fileName, std::vector<DXColor>& colors, uint32_t& width, uint32_t& height)
    {
        const bool used = m_colorMaskUsed;
        ENGINE_ASSERT(!used);
        // This test has to come before the guard is made: a refused call that owned a guard would
        // clear the flag of the call still running.
        if (used)
            return;
        cUseGuard guard(m_colorMaskUsed);

        std::vector<uint8_t> bytes;
        if (!readWholeFile(fileName, bytes))
        {
            debugLog("(EE) cGraphics::getColorMask: no file '%s' or it could not be read whole", fileName.c_str());
            return;
        }
        if (bytes.size() < 48)
        {
            debugLog("[cGraphics::getColorMask] ERROR. Bad size file.");
            return;
        }
        if (hasPvrSignature(bytes.data(), static_cast<int64_t>(bytes.size())))
            return;
        // JNG and every other encoding go through the same decoders here.
        std::unique_ptr<iTexture> texture;
        sImageSize size;
        createTextureFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), texture, size);
        sLockedRect locked;
        if (!texture || failed(texture->lockRect(0, locked, nullptr, kLockReadOnly)))
            return;
        const eFormat format = texture->getFormat();
        const uint32_t pixelBytes = formatBytesPerPixel(format);
        width = texture->getWidth();
        height = texture->getHeight();
        // Widened before the multiplication, so the product is not cut to 32 bits.
        colors.resize(size_t{width} * height);
        const uint8_t* rows = static_cast<const uint8_t*>(locked.bits);
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
                colors[size_t{y} * width + x] = texelColor(format, rows + static_cast<size_t>(locked.pitch) * y + size_t{x} * pixelBytes);
        texture->unlockRect(0);
    }
}
