// Which parts of the picture a queue of quads waiting to be drawn covers, on a coarse grid of
// cells: the renderer asks it whether a new quad may be drawn out of turn with the other queue.
#pragma once

#include "gfx/gfxcells.h"

#include <cstdint>

class gfxOverlapGrid
{
public:
    // Marks the cells under the box (game units; a box outside the grid counts on its edge).
    void mark(float minX, float minY, float maxX, float maxY);
    // Whether a marked cell lies under the box.
    bool overlaps(float minX, float minY, float maxX, float maxY) const;
    // Unmarks every cell.
    void clear();
    // Whether no cell is marked.
    bool empty() const { return m_top > m_bottom; }

private:
    static constexpr int kWords = gfxCells::kCells / 64;
    // The bits of a span's columns in each word of a row.
    struct sColumns
    {
        uint64_t m_bits[kWords];
    };
    static sColumns columnsOf(const gfxCells::sSpan& span)
    {
        sColumns columns{};
        for (int w = 0; w < kWords; ++w)
        {
            const int first = span.left > 64 * w ? span.left : 64 * w;
            const int last = span.right < 64 * w + 63 ? span.right : 64 * w + 63;
            if (first <= last)
                columns.m_bits[w] = (~uint64_t(0) >> (63 - (last - first))) << (first - 64 * w);
        }
        return columns;
    }

    // A row's cells, one bit each.
    uint64_t m_rows[gfxCells::kCells][kWords] = {};
    // The rows marked since the last clear lie between these (none while top > bottom).
    int m_top = gfxCells::kCells;
    int m_bottom = -1;
};
