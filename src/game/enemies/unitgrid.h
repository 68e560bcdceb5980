// A uniform grid of points by cell, built in one pass: the enemy manager's index of its units'
// places for the queries about units near a point.
#pragma once

#include "vector2.h"

#include <cstdint>
#include <vector>

class cUnitGrid
{
public:
    // Files point i of the list in its cell; the cells cover the points' bounding box. A list
    // with a place that is not a finite number leaves the grid empty.
    void build(const std::vector<Engine::cVector2>& points);
    // The indices of the points that may lie within reach of the centre on either axis (every
    // point of a cell the box touches), ascending; false, with nothing written, when the box is
    // not a number or the grid holds nothing to narrow (the caller then reads every point).
    bool query(const Engine::cVector2& centre, float reach, std::vector<uint32_t>& out) const;

private:
    int cellX(float x) const;
    int cellY(float y) const;

    float m_left = 0.0f;
    float m_top = 0.0f;
    float m_inverseCell = 0.0f;
    int m_columns = 0;
    int m_rows = 0;
    std::vector<uint32_t> m_cellStart; // m_columns * m_rows + 1 offsets into m_items
    std::vector<uint32_t> m_items;     // point indices, cell by cell, ascending in each cell
    mutable std::vector<uint64_t> m_found;
};
