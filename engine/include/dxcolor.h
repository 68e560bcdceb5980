// The engine's colour values: DXColor (four floats, packed 0xAARRGGBB) and ColorValue (the same
// floats, packed 0xAABBGGRR for the graphics device's ambient light).
#pragma once

#include <cstdint>

struct DXColor
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    DXColor() = default;
    DXColor(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
    // Each channel is its byte of the packed 0xAARRGGBB value times 1/255.
    explicit DXColor(uint32_t argb);

    // Sets red, green and blue from the low three bytes of 0xRRGGBB; alpha keeps its value.
    void setRgb(uint32_t rgb);

    // The packed 0xAARRGGBB form; channels are clamped to 0..1 and rounded to the nearest byte.
    uint32_t toArgb() const;
    // Same as toArgb.
    uint32_t getArgb() const { return toArgb(); }

    // True when all four channels are equal.
    bool operator==(const DXColor& other) const = default;
    // Every channel, alpha included, times the factor.
    DXColor operator*(float factor) const;
    // The channel-wise sum.
    DXColor operator+(const DXColor& other) const;
};

// The alpha (top) byte of a packed 0xAARRGGBB value.
uint8_t alphaByte(uint32_t argb);

struct ColorValue
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    ColorValue() = default;
    ColorValue(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}

    // The packed 0xAABBGGRR form, clamped and rounded as DXColor::toArgb.
    uint32_t toAbgr() const;

    // True when all four channels are equal.
    bool operator==(const ColorValue& other) const = default;
    // Channel-wise arithmetic on all four channels; division multiplies by the reciprocal.
    ColorValue operator*(float factor) const;
    ColorValue operator/(float divisor) const;
    ColorValue operator+(const ColorValue& other) const;
    ColorValue operator-(const ColorValue& other) const;
    ColorValue& operator*=(float factor);
    ColorValue& operator/=(float divisor);
    ColorValue& operator+=(const ColorValue& other);
    ColorValue& operator-=(const ColorValue& other);
};

// The colour with every channel times the factor.
ColorValue operator*(float factor, const ColorValue& color);
