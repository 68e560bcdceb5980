// Fuzzes decoding of texture images by their content (RAW, JPEG through libjpeg, PNG through
// libmng): every input must fail with an empty output or give a picture that fills its buffer.
#include "image/imagedecode.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Engine::sDecodedImage image;
    const bool decoded = Engine::decodeImage(data, size, image);
    if (decoded)
    {
        const uint32_t pixelSize = Engine::imageBytesPerPixel(image.m_format);
        if (pixelSize == 0 || image.m_width == 0 || image.m_height == 0 ||
            image.m_width > Engine::kMaxImageDimension || image.m_height > Engine::kMaxImageDimension ||
            image.m_pixels.size() != size_t(image.m_width) * image.m_height * pixelSize)
            std::abort();
        // Decoding starts from the first bytes, so anything decoded is also recognised (but for
        // PNG and JPEG the classification needs four bytes).
        if (size >= 4 && !Engine::isImageData(data, size))
            std::abort();
    }
    else if (image.m_width != 0 || image.m_height != 0 || !image.m_pixels.empty())
    {
        std::abort();
    }
    return 0;
}
