// Rectangle edits and overlap tests.
#include "ember/emberrect.h"

#include <algorithm>
#include <cstdlib>

namespace EmberParticles
{
    namespace
    {
        // Both extents together reach at least the distance between the centres (doubled).
        template <class T>
        bool Overlaps(T l1, T r1, T l2, T r2)
        {
            // Leaving the centres doubled avoids a division, which would round for integers. For
            // 0..10 and 10..20 the sum is 20 and the distance -20, so edges that just touch count
            // as overlapping; 0..10 and 12..20 give 18 against 22 and do not.
            const T sum = (r2 - l2) + (r1 - l1);
            const T distance = (l1 + r1) - (l2 + r2);
            return sum >= (distance < 0 ? -distance : distance);
        }
    }

    CRect::CRect(const CVector2& p, float width, float height, bool centred)
    {
        if (centred)
            Set(p.x - width / 2, p.y - height / 2, p.x + width / 2, p.y + height / 2);
        else
            Set(p.x, p.y, p.x + width, p.y + height);
    }

    void CRect::Deflate(float dx, float dy)
    {
        left += dx, top += dy, right -= dx, bottom -= dy;
        // An overshoot collapses onto the right or bottom edge, not the middle: 0..10 deflated by
        // 6 becomes 6..4 and then 4..4.
        if (left > right)
            left = right;
        if (top > bottom)
            top = bottom;
    }

    void CRect::Inflate(float dx, float dy) { Deflate(-dx, -dy); }

    // Here r holds four margins, not an area: each of its values moves the matching edge outwards,
    // and negative ones move it inwards.
    void CRect::Inflate(const CRect& r)
    {
        left -= r.left, top -= r.top, right += r.right, bottom += r.bottom;
        if (left > right)
            left = right;
        if (top > bottom)
            top = bottom;
    }

    void CRect::Scale(float sx, float sy)
    {
        // The centre and half sizes are taken before Set replaces the edges. Scaling 0..10 by 2
        // gives -5..15.
        const CVector2 centre = Center();
        const float halfWidth = Width() * 0.5f * sx, halfHeight = Height() * 0.5f * sy;
        Set(centre.x - halfWidth, centre.y - halfHeight, centre.x + halfWidth, centre.y + halfHeight);
    }

    // The smallest rectangle around both; an empty one still counts with its coordinates.
    CRect CRect::Bounds(const CRect& o) const
    {
        return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
    }

    void CRect::Collapse()
    {
        if (right < left)
            left = right;
        if (bottom < top)
            top = bottom;
    }

    bool CRect::Intersects(const CRect& r) const
    {
        return Overlaps(left, right, r.left, r.right) && Overlaps(top, bottom, r.top, r.bottom);
    }

    bool CRect::Intersection(const CRect& r, CRect& out) const
    {
        // Returns before out is written, so it keeps its old content when there is no overlap.
        // Rectangles that only touch pass and give an area of zero width or height.
        if (!Intersects(r))
            return false;
        out.Set(std::max(left, r.left), std::max(top, r.top), std::min(right, r.right), std::min(bottom, r.bottom));
        return true;
    }

    bool CIntRect::Intersects(const CIntRect& r) const
    {
        // In 64 bits: sums of extents of far-apart rectangles do not fit 32.
        return Overlaps<int64_t>(left, right, r.left, r.right) && Overlaps<int64_t>(top, bottom, r.top, r.bottom);
    }
}
