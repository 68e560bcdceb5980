// A uniform grid of points by cell, built in one pass: the enemy manager's index of its units'
// places for the queries about units near a point.
#pragma once

#include "vector2.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

class cUnitGrid
{
public:
    // Files point i of the list in its cell; the cells cover the points' bounding box. A list
    // with a place that is not a finite number leaves the grid empty.
    void build(const std::vector<Engine::cVector2>& points);
    // The indices of the points within reach of the centre (and a hair beyond, so that rounding
    // in the callers' own distance tests cannot leave one out), ascending; false, with nothing
    // written, when the box is not a number or the grid holds nothing to narrow (the caller then
    // reads every point).
    bool query(const Engine::cVector2& centre, float reach, std::vector<uint32_t>& out) const;
    // Orders each cell's points by rank (one per point of the last build), the lower first, a tie
    // by index; query() is unchanged by it.
    void sortCells(const std::vector<uint32_t>& rank);

    // The cells a box of reach around the centre touches, inclusive (none when it misses the
    // points' bounding box); false as for query().
    struct sCellBox
    {
        int left = 0, top = 0, right = -1, bottom = -1;
    };
    bool cellsInReach(const Engine::cVector2& centre, float reach, sCellBox& box) const;
    // Whether a point of the cell may lie within reach of the centre: false only when the whole
    // cell lies beyond it.
    bool cellMayReach(int column, int row, const Engine::cVector2& centre, float reach) const;
    // Whether point i of the last build lies within reach of the centre, with the hair of query().
    bool pointInReach(uint32_t index, const Engine::cVector2& centre, float reach) const
    {
        const float r = widenedReach(reach);
        const float dx = m_points[index].x - centre.x, dy = m_points[index].y - centre.y;
        return dx * dx + dy * dy <= r * r;
    }
    // The points of the cell (column, row) in the cell's order, as [first, last).
    const uint32_t* cellBegin(int column, int row) const { return m_items.data() + m_cellStart[static_cast<size_t>(row * m_columns + column)]; }
    const uint32_t* cellEnd(int column, int row) const { return m_items.data() + m_cellStart[static_cast<size_t>(row * m_columns + column + 1)]; }

private:
    // The reach with the slack every test of the grid allows beyond it.
    static float widenedReach(float reach) { return std::fabs(reach) * 1.001f + 0.01f; }
    int cellX(float x) const;
    int cellY(float y) const;

    float m_left = 0.0f;
    float m_top = 0.0f;
    float m_right = 0.0f;
    float m_bottom = 0.0f;
    float m_cellSize = 0.0f;
    float m_inverseCell = 0.0f;
    float m_cellSlack = 0.0f;
    int m_columns = 0;
    int m_rows = 0;
    std::vector<uint32_t> m_cellStart; // m_columns * m_rows + 1 offsets into m_items
    std::vector<uint32_t> m_items;     // point indices, cell by cell, ascending in each cell
    std::vector<Engine::cVector2> m_points;
    mutable std::vector<uint64_t> m_found;
};
