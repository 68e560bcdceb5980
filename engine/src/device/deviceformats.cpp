// Sizes of pixel and vertex formats, primitive vertex counts, and the two matrix helpers the
// drawing code needs (off-centre orthographic projection, transpose).
#include "device/devicebase.h"

namespace Engine
{
    uint32_t formatBytesPerPixel(eFormat format)
    {
        switch (format)
        {
        case eFormat::kA8R8G8B8:
        case eFormat::kX8R8G8B8:
            return 4;
        case eFormat::kR5G6B5:
        case eFormat::kA1R5G5B5:
        case eFormat::kA4R4G4B4:
            return 2;
        // Zero means unsupported, and checkTexture relies on that to refuse the format.
        default:
            return 0;
        }
    }

    uint32_t vertexFormatSize(uint32_t format)
    {
        uint32_t size = 0;
        // The position bits are compared as one value, not as separate flags. Each blend weight
        // adds one float, 4 bytes, to the 12 of a plain position.
        switch (format & kVertexPositionMask)
        {
        case kVertexXYZ: size = 12; break;
        case kVertexXYZRHW: size = 16; break;
        case kVertexXYZB1: size = 16; break;
        case kVertexXYZB2: size = 20; break;
        case kVertexXYZB3: size = 24; break;
        case kVertexXYZB4: size = 28; break;
        default: return 0; // no position, or five weights, which nothing here uses
        }
        if (format & kVertexNormal)
            size += 12;
        if (format & 0x020) // point size
            size += 4;
        if (format & kVertexDiffuse)
            size += 4;
        if (format & 0x080) // specular colour
            size += 4;
        // Position, diffuse colour and one two-float set, the layout used for shaders, come to 12
        // + 4 + 8 = 24 bytes.
        const uint32_t sets = (format & kVertexTexCountMask) >> kVertexTexCountShift;
        if (sets > 8)
            return 0;
        for (uint32_t i = 0; i < sets; ++i)
        {
            // Two bits per set from bit 16: 0 two floats, 1 three, 2 four, 3 one.
            static constexpr uint32_t kFloats[4] = {2, 3, 4, 1};
            // With two sets, codes 0 and 1 add 8 + 12 = 20 bytes.
            size += 4 * kFloats[(format >> (16 + 2 * i)) & 3];
        }
        return size;
    }

    uint32_t primitiveElementCount(ePrimitiveType type, uint32_t primitiveCount)
    {
        if (primitiveCount == 0)
            return 0;
        switch (type)
        {
        case ePrimitiveType::kPointList: return primitiveCount;
        case ePrimitiveType::kLineList: return primitiveCount * 2;
        // Strips and fans share vertices: 4 connected lines need 5 points, 4 triangles in a strip
        // need 6.
        case ePrimitiveType::kLineStrip: return primitiveCount + 1;
        case ePrimitiveType::kTriangleList: return primitiveCount * 3;
        case ePrimitiveType::kTriangleStrip:
        case ePrimitiveType::kTriangleFan: return primitiveCount + 2;
        default: return 0;
        }
    }

    cMatrix4 makeOrthoOffCenterLH(float left, float right, float bottom, float top, float zNear, float zFar)
    {
        // Made for row vectors, so the offsets are in the last row. Left 0 and right 640 give
        // scale 1/320 and offset -1, which maps 0 to -1 and 640 to 1. Depth runs from 0 at zNear
        // to 1 at zFar. Opposite sides must differ, or a division by zero follows.
        return cMatrix4(2.0f / (right - left), 0.0f, 0.0f, 0.0f,
                        0.0f, 2.0f / (top - bottom), 0.0f, 0.0f,
                        0.0f, 0.0f, 1.0f / (zFar - zNear), 0.0f,
                        (left + right) / (left - right), (top + bottom) / (bottom - top), zNear / (zNear - zFar), 1.0f);
    }

    cMatrix4 transposeMatrix(const cMatrix4& m)
    {
        // A separate result keeps the source whole while its elements are swapped.
        cMatrix4 result;
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                result.m[row][column] = m.m[column][row];
        return result;
    }
}
