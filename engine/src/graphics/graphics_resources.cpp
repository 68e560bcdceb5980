// The factory of device objects that textures, meshes and shaders create through: buffers with
// the managed-pool retry, vertex shaders, blank textures and textures from image bytes.
#include "graphics/graphics.h"

#include "debug.h"
#include "imagedata.h"

#include <cstring>

namespace Engine
{
    namespace
    {
        // A failed device call as the resource code reports it: traced and kept as the last error.
        void reportDeviceFailure(const char* call, eDeviceResult result)
        {
            // Replaces the text of any earlier failure; the numeric result code goes on the last
            // line.
            getErrorString() = std::string("Direct3D function call failed\n") + call + "\n" + std::to_string(resultCode(result));
            debugLogString(getErrorString());
        }
    }

    // The count is in 16-bit indices, not bytes. The caller's buffer is replaced only on success,
    // so after a failure it still holds what it held before.
    eDeviceResult cGraphics::createIndexBuffer(uint32_t count, std::unique_ptr<iIndexBuffer>& buffer, ePool pool)
    {
        const uint64_t bytes = uint64_t{count} * sizeof(uint16_t);
        // The device takes a 32-bit size. A count of 2147483648 gives 4294967296 bytes, which
        // would wrap to 0 in the cast below, so it is refused as if memory had run out.
        if (bytes > UINT32_MAX)
            return eDeviceResult::kOutOfVideoMemory;
        std::unique_ptr<iIndexBuffer> made;
        eDeviceResult result = m_device->createIndexBuffer(static_cast<uint32_t>(bytes), kUsageWriteOnly, pool, made);
        // Only a default-pool request that ran out of video memory is tried again in the managed
        // pool. Other failures, and requests for another pool, go back to the caller as they are.
        if (result == eDeviceResult::kOutOfVideoMemory && pool == ePool::kDefault)
            result = m_device->createIndexBuffer(static_cast<uint32_t>(bytes), kUsageWriteOnly, ePool::kManaged, made);
        if (succeeded(result))
            buffer = std::move(made);
        return result;
    }

    // Works as createIndexBuffer does, with the size taken from count and stride. The caller is
    // not told when the buffer ended up in the managed pool.
    eDeviceResult cGraphics::createVertexBuffer(uint32_t count, uint32_t stride, uint32_t format, std::unique_ptr<iVertexBuffer>& buffer, ePool pool)
    {
        // Multiplied in 64 bits: 200000000 vertices of 32 bytes make 6400000000, which in 32 bits
        // would pass as 2105032704.
        const uint64_t bytes = uint64_t{count} * stride;
        if (bytes > UINT32_MAX)
            return eDeviceResult::kOutOfVideoMemory;
        std::unique_ptr<iVertexBuffer> made;
        eDeviceResult result = m_device->createVertexBuffer(static_cast<uint32_t>(bytes), kUsageWriteOnly, format, pool, made);
        if (result == eDeviceResult::kOutOfVideoMemory && pool == ePool::kDefault)
            result = m_device->createVertexBuffer(static_cast<uint32_t>(bytes), kUsageWriteOnly, format, ePool::kManaged, made);
        if (succeeded(result))
            buffer = std::move(made);
        return result;
    }

    eDeviceResult cGraphics::createVertexShader(const void* code, uint32_t byteCount, uint32_t& handle)
    {
        // The byte count bounds the token stream, so a shader file without its end token is
        // never read past its end.
        const uint32_t tokenCount = byteCount / sizeof(uint32_t);
        // Whole tokens only: 10 bytes give 2 tokens and the last 2 bytes are dropped, while fewer
        // than 4 bytes give none and are refused.
        if (!code || tokenCount == 0)
            return eDeviceResult::kInvalidCall;
        // Copied into a vector because the caller's pointer is untyped and need not be aligned for
        // 32-bit reads.
        std::vector<uint32_t> tokens(tokenCount);
        std::memcpy(tokens.data(), code, tokenCount * sizeof(uint32_t));
        uint32_t made = 0;
        const eDeviceResult result = m_device->createVertexShader(tokens.data(), tokenCount, made);
        // The handle is written only on success, so a caller that starts with 0 can pass it to
        // deleteVertexShader whatever happened.
        if (succeeded(result))
            handle = made;
        return result;
    }

    void cGraphics::deleteVertexShader(uint32_t handle)
    {
        // Zero stands for no shader, as it does in the sprite batches.
        if (handle != 0)
            m_device->deleteVertexShader(handle);
    }

    // Two uses in one call. With data, the image decides size and format, the texture goes to the
    // managed pool, and pool, width and height are ignored. Without data, a blank 32-bit texture
    // of the given width and height is made, and imageSize is not written.
    eDeviceResult cGraphics::createTexture(const uint8_t* data, uint32_t dataSize, std::unique_ptr<iTexture>& texture, ePool pool,
                                           sImageSize& imageSize, uint32_t width, uint32_t height)
    {
        if (data)
            return createTextureFromMemory(data, dataSize, texture, imageSize);

        std::unique_ptr<iTexture> made;
        eDeviceResult result = m_device->createTexture(width, height, eFormat::kA8R8G8B8, pool, made);
        if (result == eDeviceResult::kOutOfVideoMemory && pool == ePool::kDefault)
            result = m_device->createTexture(width, height, eFormat::kA8R8G8B8, ePool::kManaged, made);
        if (failed(result))
        {
            // Nothing to clear: there is no texture.
            reportDeviceFailure("CreateTexture(...)", result);
            return result;
        }
        sLockedRect locked;
        if (succeeded(made->lockRect(0, locked, nullptr, 0)))
        {
            // Clears whole rows by pitch, including any padding after the last pixel. Zero in all
            // four channels is transparent black.
            std::memset(locked.bits, 0, static_cast<size_t>(locked.pitch) * height);
            made->unlockRect(0);
        }
        texture = std::move(made);
        return result;
    }

    // Decodes the image, then takes one of two ways: pixels that the decoder unpacked are handed
    // to the device whole, and other images are converted row by row into a locked texture. The
    // caller's texture is replaced only at the end of either way, so a failure leaves it alone.
    eDeviceResult cGraphics::createTextureFromMemory(const uint8_t* data, uint32_t dataSize, std::unique_ptr<iTexture>& texture, sImageSize& imageSize)
    {
        // Reset first, so an image that cannot be read reports the default size and not one left
        // from an earlier call. A device failure further down still leaves the size of the image
        // here.
        imageSize = sImageSize();
        sImageView image;
        std::string cause;
        if (!readImage(data, dataSize, image, cause))
        {
            debugLog("Failed to create texture: %s", cause.c_str());
            return eDeviceResult::kInvalidCall;
        }
        imageSize = {image.m_width, image.m_height};

        std::unique_ptr<iTexture> made;
        if (!image.m_decoded.empty())
        {
            // Decoded pixels are in the texture's layout already: the device takes them as they
            // stand, without a second buffer or a copy.
            const eDeviceResult result =
                m_device->createTextureWithPixels(image.m_width, image.m_height, image.m_format, ePool::kManaged, image.m_decoded, made);
            if (failed(result))
            {
                debugLog("Failed to create texture");
                return result;
            }
            texture = std::move(made);
            return result;
        }
        const eDeviceResult result = m_device->createTexture(image.m_width, image.m_height, image.m_format, ePool::kManaged, made);
        if (failed(result))
        {
            debugLog("Failed to create texture");
            return result;
        }
        sLockedRect locked;
        const eDeviceResult lockResult = made->lockRect(0, locked, nullptr, 0);
        // Returning here destroys the new texture through its unique_ptr.
        if (failed(lockResult))
        {
            debugLog("Failed to create texture");
            return lockResult;
        }
        // Converted on the way in: the caller's bytes stay as they are.
        uint8_t* rows = static_cast<uint8_t*>(locked.bits);
        // Each row starts at a multiple of the device's pitch, which need not equal the image's
        // own row length: with a pitch of 1024, row 3 starts at byte 3072.
        for (uint32_t row = 0; row < image.m_height; ++row)
            copyImageRow(image, row, rows + static_cast<size_t>(locked.pitch) * row);
        made->unlockRect(0);
        texture = std::move(made);
        return result;
    }
}
