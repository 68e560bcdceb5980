// The coarse grid the renderer's overlap checks share: cells of 32 game units from -1024 to 3072
// on both axes.
#pragma once

namespace gfxCells
{
    constexpr float kOrigin = -1024.0f;
    constexpr float kCellSize = 32.0f;
    constexpr int kCells = 128;

    // The cell of a coordinate, clamped to the grid; one that is not a number lands in the first.
    // Clamped before the conversion: a coordinate far off the screen (a damaged layout) has no int.
    inline int cellOf(float coordinate)
    {
        const float cell = (coordinate - kOrigin) * (1.0f / kCellSize);
        if (!(cell > 0.0f))
            return 0;
        if (cell >= static_cast<float>(kCells - 1))
            return kCells - 1;
        return static_cast<int>(cell); // within 0..kCells - 1 here
    }

    // The cells a box covers, clamped to the grid.
    struct sSpan
    {
        int left, top, right, bottom;
    };

    inline sSpan spanOf(float minX, float minY, float maxX, float maxY)
    {
        return {cellOf(minX), cellOf(minY), cellOf(maxX), cellOf(maxY)};
    }
}
