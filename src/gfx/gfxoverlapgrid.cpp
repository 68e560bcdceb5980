// The overlap grid: the shared coarse cells, marked by stamps so that clearing is one increment.
#include "gfx/gfxoverlapgrid.h"

#include "gfx/gfxcells.h"

#include <algorithm>
#include <cmath>

using gfxCells::cellOf;
using gfxCells::kCells;

gfxOverlapGrid::gfxOverlapGrid() : m_stamps(static_cast<size_t>(kCells) * kCells, 0u) {}

gfxOverlapGrid::sSpan gfxOverlapGrid::span(float minX, float minY, float maxX, float maxY)
{
    return {cellOf(minX), cellOf(minY), cellOf(maxX), cellOf(maxY)};
}

void gfxOverlapGrid::mark(float minX, float minY, float maxX, float maxY)
{
    const sSpan s = span(minX, minY, maxX, maxY);
    for (int y = s.top; y <= s.bottom; ++y)
        std::fill_n(m_stamps.begin() + y * kCells + s.left, s.right - s.left + 1, m_stamp);
    m_empty = false;
}

bool gfxOverlapGrid::overlaps(float minX, float minY, float maxX, float maxY) const
{
    if (m_empty)
        return false;
    const sSpan s = span(minX, minY, maxX, maxY);
    for (int y = s.top; y <= s.bottom; ++y)
    {
        const uint32_t* row = m_stamps.data() + y * kCells;
        for (int x = s.left; x <= s.right; ++x)
            if (row[x] == m_stamp)
                return true;
    }
    return false;
}

void gfxOverlapGrid::clear()
{
    if (m_empty)
        return;
    m_empty = true;
    if (++m_stamp == 0)
    {
        // After four billion clears the stamps start again from a clean grid.
        std::fill(m_stamps.begin(), m_stamps.end(), 0u);
        m_stamp = 1;
    }
}
