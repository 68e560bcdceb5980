// Which parts of the picture a queue of quads waiting to be drawn covers, on a coarse grid of
// cells: the renderer asks it whether a new quad may be drawn out of turn with the other queue.
#pragma once

#include <cstdint>
#include <vector>

class gfxOverlapGrid
{
public:
    gfxOverlapGrid();

    // Marks the cells under the box (game units; a box outside the grid counts on its edge).
    void mark(float minX, float minY, float maxX, float maxY);
    // Whether a marked cell lies under the box.
    bool overlaps(float minX, float minY, float maxX, float maxY) const;
    // Unmarks every cell.
    void clear();
    // Whether no cell is marked.
    bool empty() const { return m_empty; }

private:
    // The cells a box covers, clamped to the grid.
    struct sSpan
    {
        int left, top, right, bottom;
    };
    static sSpan span(float minX, float minY, float maxX, float maxY);

    std::vector<uint32_t> m_stamps; // a cell is marked when its stamp is m_stamp
    uint32_t m_stamp = 1;
    bool m_empty = true;
};
