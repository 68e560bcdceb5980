// The engine's axis-aligned rectangle of four floats with an empty flag; top is the smaller y.
// Hit tests, clip boxes and bounding boxes grown point by point.
#pragma once

#include "vector2.h"

namespace Engine
{
    class cRect
    {
    public:
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
        // Set only by the default constructor; include() treats an empty rectangle as no box yet.
        bool empty = true;

        // All edges 0, empty.
        cRect() = default;
        // The four edges; not empty.
        cRect(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b), empty(false) {}
        // Copies the edges only: a copy is never empty.
        cRect(const cRect& o) : left(o.left), top(o.top), right(o.right), bottom(o.bottom), empty(false) {}
        // Assignment copies all five fields.
        cRect& operator=(const cRect& o) = default;

        // The box at position with the size; the sums are taken in integers. Not empty.
        static cRect fromPositionSize(const sIntPoint2& position, int width, int height);

        // True when all four edges are equal; the empty flag takes no part.
        bool operator==(const cRect& o) const
        {
            return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
        }
        // The negation of operator==.
        bool operator!=(const cRect& o) const { return !(*this == o); }

        // Moves the rectangle by v; returns itself.
        cRect& offset(const cVector2& v);
        // Grows each side outwards by v (shrinks for negative components).
        void inflate(const cVector2& v);
        // Grows the box to hold the point; an empty rectangle becomes the point itself.
        void include(float px, float py);

        // right - left, bottom - top.
        float getWidth() const { return right - left; }
        float getHeight() const { return bottom - top; }
        // (width, height).
        cVector2 getSize() const { return {getWidth(), getHeight()}; }
        // The middle of the box.
        cVector2 getCenter() const { return {(left + right) * 0.5f, (top + bottom) * 0.5f}; }

        // The point at that distance along the border, clockwise on screen from the top-left
        // corner. Distances past the perimeter wrap; where they cannot (a perimeter of 0 or
        // less, an infinite distance) the result is the top-left corner.
        cVector2 getPerimeterPoint(float distance) const;

        // Left and top edges inside, right and bottom edges outside.
        bool contains(const cVector2& p) const { return left <= p.x && p.x < right && top <= p.y && p.y < bottom; }
        // Overlap with a positive area; a shared edge or corner does not count.
        bool intersects(const cRect& o) const;
        // Overlap or a shared edge or corner.
        bool touches(const cRect& o) const;
    };
}
