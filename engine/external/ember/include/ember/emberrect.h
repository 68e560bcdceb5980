// The particle library's integer point and its float and integer rectangles.
#pragma once

#include "ember/embervector.h"

#include <cstdint>

namespace EmberParticles
{
    struct CPoint
    {
        int32_t x = 0, y = 0;

        CPoint() = default;
        CPoint(int32_t ax, int32_t ay) : x(ax), y(ay) {}
        void Set(int32_t ax, int32_t ay) { x = ax, y = ay; }
        void Zero() { x = y = 0; }
    };

    struct CRect
    {
        float left = 0, top = 0, right = 0, bottom = 0;

        CRect() = default;
        CRect(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
        // From two corners: left, top from p; right, bottom from q.
        CRect(const CVector2& p, const CVector2& q) : left(p.x), top(p.y), right(q.x), bottom(q.y) {}
        // From a position and a size; centred places the position in the middle.
        CRect(const CVector2& p, float width, float height, bool centred);
        void Set(float l, float t, float r, float b) { left = l, top = t, right = r, bottom = b; }
        void Zero() { left = top = right = bottom = 0; }

        float Width() const { return right - left; }
        float Height() const { return bottom - top; }
        bool IsValid() const { return right >= left && bottom >= top; }
        CVector2 Center() const { return {(left + right) * 0.5f, (top + bottom) * 0.5f}; }

        void Offset(float dx, float dy) { left += dx, right += dx, top += dy, bottom += dy; }
        void Offset(const CVector2& p) { Offset(p.x, p.y); }
        CRect operator+(const CVector2& p) const { CRect r = *this; r.Offset(p); return r; }
        CRect operator-(const CVector2& p) const { CRect r = *this; r.Offset(-p.x, -p.y); return r; }

        // Moves the edges inwards (deflate) or outwards (inflate); an edge that passes its
        // opposite stops on it.
        void Deflate(float dx, float dy);
        void Inflate(float dx, float dy);
        // Moves each edge outwards by the matching field of r.
        void Inflate(const CRect& r);
        // Scales the half-width and half-height about the centre.
        void Scale(float sx, float sy);
        // The smallest rectangle holding this one and other.
        CRect Bounds(const CRect& other) const;
        // A right edge left of the left one takes the left edge onto it; a bottom edge above the top
        // takes the top onto it.
        void Collapse();
        // True when both overlap or touch.
        bool Intersects(const CRect& r) const;
        // The overlap into out when they intersect.
        bool Intersection(const CRect& r, CRect& out) const;
    };

    struct CIntRect
    {
        int32_t left = 0, top = 0, right = 0, bottom = 0;

        CIntRect() = default;
        CIntRect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}
        void Set(int32_t l, int32_t t, int32_t r, int32_t b) { left = l, top = t, right = r, bottom = b; }
        void Zero() { left = top = right = bottom = 0; }

        int32_t Width() const { return right - left; }
        int32_t Height() const { return bottom - top; }
        bool Intersects(const CIntRect& r) const;
    };
}
