// The rectangle's construction from integers, growth, border walk and overlap tests.
#include "rect.h"

#include <cmath>
#include <cstdint>

namespace Engine
{
    // Handles rectangles kept as four float edges, with width as right minus left and height as
    // bottom minus top. include() grows a box point by point, using the empty flag to recognise
    // the first one. The other methods work straight from the edges without consulting that flag.
    cRect cRect::fromPositionSize(const sIntPoint2& position, int width, int height)
    {
        // 64-bit sums: the same as int sums wherever those do not overflow.
        const int64_t r = static_cast<int64_t>(position.x) + width;
        const int64_t b = static_cast<int64_t>(position.y) + height;
        return {static_cast<float>(position.x), static_cast<float>(position.y), static_cast<float>(r), static_cast<float>(b)};
    }

    cRect& cRect::offset(const cVector2& v)
    {
        left += v.x;
        right += v.x;
        top += v.y;
        bottom += v.y;
        return *this;
    }

    // Moves both opposite edges, so the width changes by twice v.x. Negative amounts shrink
    // without a limit: edges 0 and 10 inflated by -6 become 6 and 4.
    void cRect::inflate(const cVector2& v)
    {
        left -= v.x;
        top -= v.y;
        right += v.x;
        bottom += v.y;
    }

    void cRect::include(float px, float py)
    {
        if (empty)
        {
            // The first point gives a box of zero size, whatever the edges held before. Adding (5,
            // 5) and then (2, 9) leaves left 2, top 5, right 5, bottom 9.
            left = right = px;
            top = bottom = py;
            empty = false;
            return;
        }
        if (left > px)
            left = px;
        if (top > py)
            top = py;
        if (px > right)
            right = px;
        if (py > bottom)
            bottom = py;
    }

    // Walks from the top-left corner along the top, down the right side, back along the bottom and
    // up the left. In a 10 by 4 rectangle, 31 wraps to 3 on the top edge, and 17 leaves 17 - 10 -
    // 4 = 3, a point on the bottom edge 3 short of the right corner.
    cVector2 cRect::getPerimeterPoint(float distance) const
    {
        const float w = right - left;
        const float h = bottom - top;
        const float perimeter = (w + h) * 2.0f;
        float d = distance;
        if (d > perimeter)
        {
            // Subtracting rounds after rounds would never end for a perimeter of 0 or less, nor
            // for an infinite distance (or a huge one, where d - perimeter == d).
            if (!(perimeter > 0.0f) || !std::isfinite(d))
                return {left, top};
            d = std::fmod(d, perimeter);
        }
        if (d <= w)
            return {left + d, top};
        d -= w;
        if (d <= h)
            return {right, top + d};
        d -= h;
        if (d <= w)
            return {right - d, bottom};
        d -= w;
        return {left, bottom - d};
    }

    // Compares doubled centre distances with summed sizes, which saves the halving. The strict
    // test leaves out shared edges: spans 0 to 10 and 10 to 20 give 20 < 20, which is false.
    bool cRect::intersects(const cRect& o) const
    {
        return std::fabs((left + right) - (o.left + o.right)) < (right - left) + (o.right - o.left)
            && std::fabs((top + bottom) - (o.top + o.bottom)) < (bottom - top) + (o.bottom - o.top);
    }

    // Unlike intersects(), counts a shared edge or corner as contact, through the <= below.
    bool cRect::touches(const cRect& o) const
    {
        const float cx = (left + right) * 0.5f;
        const float cy = (top + bottom) * 0.5f;
        const float ocx = (o.left + o.right) * 0.5f;
        const float ocy = (o.top + o.bottom) * 0.5f;
        const float halfW = (right - left) * 0.5f;
        const float halfH = (bottom - top) * 0.5f;
        const float oHalfW = (o.right - o.left) * 0.5f;
        const float oHalfH = (o.bottom - o.top) * 0.5f;
        return std::fabs(cx - ocx) <= halfW + oHalfW && std::fabs(cy - ocy) <= halfH + oHalfH;
    }
}
