// The unit grid: square cells of 64 units (larger when the points spread far), filled by a
// counting sort so that each cell lists its points in list order until sortCells orders them
// by rank.
#include "game/enemies/unitgrid.h"
#include "mathutil.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace
{
    constexpr float kCellSize = 64.0f;
    constexpr int kMaxCellsPerSide = 64;
}

int cUnitGrid::cellX(float x) const
{
    const float cell = (x - m_left) * m_inverseCell;
    // Places outside the box (or not a number) fall into the edge cells.
    if (!(cell > 0.0f))
        return 0;
    return std::min(Engine::truncateToInt(cell), m_columns - 1);
}

int cUnitGrid::cellY(float y) const
{
    const float cell = (y - m_top) * m_inverseCell;
    if (!(cell > 0.0f))
        return 0;
    return std::min(Engine::truncateToInt(cell), m_rows - 1);
}

void cUnitGrid::build(const std::vector<Engine::cVector2>& points)
{
    m_columns = m_rows = 0;
    m_cellStart.clear();
    m_items.clear();
    m_points.clear();
    float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (const Engine::cVector2& p : points)
    {
        // A place that is not a finite number answers distance tests in ways no box holds.
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return;
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    if (points.empty())
        return;
    const float extent = std::max(right - left, bottom - top);
    const float cellSize = std::max(kCellSize, extent / static_cast<float>(kMaxCellsPerSide - 1));
    m_left = left;
    m_top = top;
    m_right = right;
    m_bottom = bottom;
    m_cellSize = cellSize;
    m_inverseCell = 1.0f / cellSize;
    // Far more than the rounding of a place's cell, at any scale of the places.
    m_cellSlack = 1.0f + 1.0e-5f * std::max({std::fabs(left), std::fabs(right), std::fabs(top), std::fabs(bottom), cellSize});
    m_columns = std::min(kMaxCellsPerSide, Engine::truncateToInt((right - left) * m_inverseCell) + 1);
    m_rows = std::min(kMaxCellsPerSide, Engine::truncateToInt((bottom - top) * m_inverseCell) + 1);
    const size_t cells = static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows);
    m_cellStart.assign(cells + 1, 0u);
    std::vector<uint32_t> cellOf(points.size());
    for (size_t i = 0; i < points.size(); ++i)
    {
        cellOf[i] = static_cast<uint32_t>(cellY(points[i].y) * m_columns + cellX(points[i].x));
        ++m_cellStart[cellOf[i] + 1];
    }
    for (size_t c = 0; c < cells; ++c)
        m_cellStart[c + 1] += m_cellStart[c];
    m_items.resize(points.size());
    std::vector<uint32_t> next(m_cellStart.begin(), m_cellStart.end() - 1);
    for (size_t i = 0; i < points.size(); ++i)
        m_items[next[cellOf[i]]++] = static_cast<uint32_t>(i);
    m_points = points;
}

bool cUnitGrid::cellsInReach(const Engine::cVector2& centre, float reach, sCellBox& box) const
{
    // A little more than the reach, so that rounding in the callers' distance tests cannot
    // leave out a point on the edge.
    const float r = widenedReach(reach);
    if (m_columns == 0 || !std::isfinite(r) || !std::isfinite(centre.x) || !std::isfinite(centre.y))
        return false;
    // A box beside the points' own touches no cell (the edge cells take the places beyond).
    if (centre.x + r < m_left || centre.x - r > m_right || centre.y + r < m_top || centre.y - r > m_bottom)
    {
        box = sCellBox{};
        return true;
    }
    box.left = cellX(centre.x - r);
    box.right = cellX(centre.x + r);
    box.top = cellY(centre.y - r);
    box.bottom = cellY(centre.y + r);
    return true;
}

void cUnitGrid::sortCells(const std::vector<uint32_t>& rank)
{
    if (rank.size() != m_items.size())
        return;
    for (size_t c = 0; c + 1 < m_cellStart.size(); ++c)
        std::sort(m_items.begin() + m_cellStart[c], m_items.begin() + m_cellStart[c + 1],
                  [&rank](uint32_t a, uint32_t b) { return rank[a] != rank[b] ? rank[a] < rank[b] : a < b; });
}

bool cUnitGrid::cellMayReach(int column, int row, const Engine::cVector2& centre, float reach) const
{
    // The cell's square, widened on each side: a point's cell comes from rounded arithmetic, so a
    // point on a border may sit a hair outside its cell.
    const float left = m_left + static_cast<float>(column) * m_cellSize - m_cellSlack;
    const float top = m_top + static_cast<float>(row) * m_cellSize - m_cellSlack;
    const float side = m_cellSize + 2.0f * m_cellSlack;
    const float dx = std::max({left - centre.x, 0.0f, centre.x - (left + side)});
    const float dy = std::max({top - centre.y, 0.0f, centre.y - (top + side)});
    const float r = widenedReach(reach);
    return dx * dx + dy * dy <= r * r;
}

bool cUnitGrid::query(const Engine::cVector2& centre, float reach, std::vector<uint32_t>& out) const
{
    sCellBox box;
    if (!cellsInReach(centre, reach, box))
        return false;
    out.clear();
    // The points in reach as bits by index, read back in ascending order.
    m_found.assign((m_items.size() + 63) / 64, 0u);
    for (int row = box.top; row <= box.bottom; ++row)
        for (int column = box.left; column <= box.right; ++column)
        {
            const uint32_t* end = cellEnd(column, row);
            const uint32_t* item = cellBegin(column, row);
            if (item == end || !cellMayReach(column, row, centre, reach))
                continue;
            for (; item != end; ++item)
                if (pointInReach(*item, centre, reach))
                    m_found[*item >> 6] |= uint64_t(1) << (*item & 63u);
        }
    for (size_t word = 0; word < m_found.size(); ++word)
        for (uint64_t bits = m_found[word]; bits != 0; bits &= bits - 1)
            out.push_back(static_cast<uint32_t>(word * 64 + static_cast<size_t>(std::countr_zero(bits))));
    return true;
}
