// The overlap grid: cells of 32 game units from -1024 to 3072 on both axes, marked by stamps so
// that clearing is one increment.
#include "gfx/gfxoverlapgrid.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr float kOrigin = -1024.0f;
    constexpr float kCellSize = 32.0f;
    constexpr int kCells = 128;

    int cellOf(float coordinate)
    {
        // A coordinate that is not a number lands in the first cell.
        const float cell = (coordinate - kOrigin) / kCellSize;
        if (!(cell > 0.0f))
            return 0;
        return std::min(static_cast<int>(cell), kCells - 1);
    }
}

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
