// A texture made from pixels a caller holds, for devices that keep no storage of their own to
// hand over: made empty, then filled through a lock.
#include "device/device.h"

#include <cstring>

namespace Engine
{
    eDeviceResult iDevice::createTextureWithPixels(uint32_t width, uint32_t height, eFormat format, ePool pool,
                                                   std::vector<uint8_t>& pixels, std::unique_ptr<iTexture>& texture)
    {
        const size_t rowBytes = size_t(width) * formatBytesPerPixel(format);
        if (pixels.size() < rowBytes * height)
            return eDeviceResult::kInvalidCall;
        std::unique_ptr<iTexture> made;
        const eDeviceResult result = createTexture(width, height, format, pool, made);
        if (failed(result))
            return result;
        sLockedRect locked;
        const eDeviceResult lockResult = made->lockRect(0, locked, nullptr, 0);
        if (failed(lockResult))
            return lockResult;
        auto* rows = static_cast<uint8_t*>(locked.bits);
        for (uint32_t row = 0; row < height; ++row)
            std::memcpy(rows + static_cast<size_t>(locked.pitch) * row, pixels.data() + rowBytes * row, rowBytes);
        made->unlockRect(0);
        texture = std::move(made);
        return result;
    }
}
