// The overlap grid: a bit per cell of the shared coarse cells, so that a box marks or tests a
// word or two a row, and clearing wipes only the rows marked.
#include "gfx/gfxoverlapgrid.h"

#include <algorithm>
#include <cstring>

using gfxCells::kCells;

void gfxOverlapGrid::mark(float minX, float minY, float maxX, float maxY)
{
    const gfxCells::sSpan span = gfxCells::spanOf(minX, minY, maxX, maxY);
    const sColumns columns = columnsOf(span);
    for (int y = span.top; y <= span.bottom; ++y)
        for (int w = 0; w < kWords; ++w)
            m_rows[y][w] |= columns.m_bits[w];
    m_top = std::min(m_top, span.top);
    m_bottom = std::max(m_bottom, span.bottom);
}

bool gfxOverlapGrid::overlaps(float minX, float minY, float maxX, float maxY) const
{
    if (empty())
        return false;
    const gfxCells::sSpan span = gfxCells::spanOf(minX, minY, maxX, maxY);
    const int top = std::max(span.top, m_top);
    const int bottom = std::min(span.bottom, m_bottom);
    if (top > bottom)
        return false;
    const sColumns columns = columnsOf(span);
    for (int y = top; y <= bottom; ++y)
    {
        uint64_t hit = 0;
        for (int w = 0; w < kWords; ++w)
            hit |= m_rows[y][w] & columns.m_bits[w];
        if (hit)
            return true;
    }
    return false;
}

void gfxOverlapGrid::clear()
{
    if (empty())
        return;
    std::memset(m_rows[m_top], 0, sizeof(m_rows[0]) * static_cast<size_t>(m_bottom - m_top + 1));
    m_top = kCells;
    m_bottom = -1;
}
