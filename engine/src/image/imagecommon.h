// What the image decoders share: refusing a picture with one error text, and the size limits.
#pragma once

#include "image/imagedecode.h"

#include <string>

namespace Engine
{
    // Empties the output, makes the text the last error and traces it; always false.
    bool failImageDecode(sDecodedImage& out, const std::string& text);

    // True when a width and height are both between 1 and kMaxImageDimension.
    bool isImageSizeAccepted(uint64_t width, uint64_t height);

    // The refusal text for a size outside those limits, naming the encoding.
    std::string imageSizeRefusal(const char* encoding, uint64_t width, uint64_t height);
}
