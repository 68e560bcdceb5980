// Packing, unpacking and arithmetic of DXColor and ColorValue.
#include "dxcolor.h"

namespace
{
    constexpr float kByteToUnit = 1.0f / 255.0f;

    // Moves the wanted byte to the bottom and scales it to 0..1; a byte of 0x80 becomes 128/255,
    // about 0.502.
    float unitOf(uint32_t packed, int shift)
    {
        return static_cast<float>((packed >> shift) & 0xFFu) * kByteToUnit;
    }

    // Written as !(c > 0) so that a NaN channel packs to 0 instead of an undefined conversion.
    uint32_t byteOf(float c)
    {
        if (!(c > 0.0f))
            return 0;
        if (c >= 1.0f)
            return 255;
        // Adding a half rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128. The two tests
        // above keep the result within 0..255, so the packers can OR the shifted channels without
        // one spilling into the next.
        return static_cast<uint32_t>(c * 255.0f + 0.5f);
    }
}

DXColor::DXColor(uint32_t argb)
    : r(unitOf(argb, 16)), g(unitOf(argb, 8)), b(unitOf(argb, 0)), a(unitOf(argb, 24))
{
}

// The alpha channel stays as it was, and the top byte of rgb is ignored.
void DXColor::setRgb(uint32_t rgb)
{
    r = unitOf(rgb, 16);
    g = unitOf(rgb, 8);
    b = unitOf(rgb, 0);
}

uint32_t DXColor::toArgb() const
{
    return (byteOf(a) << 24) | (byteOf(r) << 16) | (byteOf(g) << 8) | byteOf(b);
}

// Alpha is scaled with the colours, and nothing is clamped here: channels may leave 0..1 until
// toArgb packs them.
DXColor DXColor::operator*(float factor) const
{
    return DXColor(r * factor, g * factor, b * factor, a * factor);
}

DXColor DXColor::operator+(const DXColor& other) const
{
    return DXColor(r + other.r, g + other.g, b + other.b, a + other.a);
}

uint8_t alphaByte(uint32_t argb)
{
    return static_cast<uint8_t>(argb >> 24);
}

// Red goes into the lowest byte, the reverse of DXColor::toArgb. Opaque red gives 0xFF0000FF here
// and 0xFFFF0000 there.
uint32_t ColorValue::toAbgr() const
{
    return (byteOf(a) << 24) | (byteOf(b) << 16) | (byteOf(g) << 8) | byteOf(r);
}

ColorValue ColorValue::operator*(float factor) const
{
    return ColorValue(r * factor, g * factor, b * factor, a * factor);
}

ColorValue ColorValue::operator/(float divisor) const
{
    // A single reciprocal serves all four channels. A divisor of 0 makes it infinite, and a
    // channel of 0 then becomes NaN.
    return *this * (1.0f / divisor);
}

ColorValue ColorValue::operator+(const ColorValue& other) const
{
    return ColorValue(r + other.r, g + other.g, b + other.b, a + other.a);
}

ColorValue ColorValue::operator-(const ColorValue& other) const
{
    return ColorValue(r - other.r, g - other.g, b - other.b, a - other.a);
}

ColorValue& ColorValue::operator*=(float factor)
{
    return *this = *this * factor;
}

ColorValue& ColorValue::operator/=(float divisor)
{
    return *this = *this / divisor;
}

ColorValue& ColorValue::operator+=(const ColorValue& other)
{
    return *this = *this + other;
}

ColorValue& ColorValue::operator-=(const ColorValue& other)
{
    return *this = *this - other;
}

ColorValue operator*(float factor, const ColorValue& color)
{
    return color * factor;
}
