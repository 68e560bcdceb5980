// Drawing the background with its roads, and the battlefield's geometric queries: tower places on the grid and off it, cell values, the
// cells of a value, and the roads nearest to a point or named by id.
#include "game/world.h"

#include "game/roadlayer.h"
#include "game/towers/towerbase.h"
#include "gfx/gfxsprite.h"
#include "motion/path.h"
#include "mathutil.h"

#include <cmath>

namespace
{
    // Truncation toward zero of a float quotient, as the grid's cell arithmetic does.
    int truncDiv(float value, int cell)
    {
        // The cast keeps the fraction until the truncation, so -0.5 of a cell gives 0, not -1.
        // Callers that must tell a point just before the origin from the first cell have to test
        // the sign themselves. The cell size must not be 0.
        return Engine::truncateToInt(value / static_cast<float>(cell));
    }
}

void cWorld::drawBackground()
{
    if (m_background)
        m_background->render();
    m_roads->draw(m_paths);
    if (!m_pointMarker)
        return;
    for (const auto& path : m_paths)
    {
        Engine::cVector2 point;
        // getPoint ends the loop by returning false past the last point, so a road without points
        // draws nothing.
        for (unsigned i = 0; path->getPoint(i, point); ++i)
            m_pointMarker->renderAt(point.x, point.y);
    }
}

bool cWorld::findExtraPlace(const Engine::cVector2& point, size_t& outIndex) const
{
    // Half as a float keeps the half pixel of an odd cell size: 51 gives 25.5 here, while the grid
    // arithmetic below uses the whole number 25.
    const float half = static_cast<float>(m_cellSize) * 0.5f;
    for (size_t i = 0; i < m_extraTowerPlaces.size(); ++i)
    {
        const Engine::cVector2& place = m_extraTowerPlaces[i];
        // Both axes are tested separately, so the catching area is a square around the place. A
        // point exactly half a cell away is not caught.
        if (std::fabs(point.x - place.x) < half && std::fabs(point.y - place.y) < half)
        {
            outIndex = i;
            return true;
        }
    }
    return false;
}

void cWorld::snapToTowerPlace(Engine::cVector2& point) const
{
    size_t index = 0;
    if (findExtraPlace(point, index))
    {
        point = m_extraTowerPlaces[index];
        return;
    }
    // Without a grid there is no cell to snap to.
    if (m_cellSize <= 0)
        return;
    const int halfCell = m_cellSize / 2;
    // With cells of 50 and an origin at 10, x = 137 lies 127 into the grid, in column 2, and
    // becomes 100 + 25 + 10 = 135. The column is not limited to the grid, so a point beyond it
    // snaps to a centre outside.
    point.x = static_cast<float>(m_cellSize * truncDiv(point.x - m_gridOrigin.x, m_cellSize) + halfCell) + m_gridOrigin.x;
    point.y = static_cast<float>(m_cellSize * truncDiv(point.y - m_gridOrigin.y, m_cellSize) + halfCell) + m_gridOrigin.y;
}

bool isTowerPlaceFree(const cWorld* world, const std::vector<cTowerBase*>& towers, const Engine::cVector2& point,
                      const cTowerBase* except)
{
    Engine::cVector2 snapped = point;
    if (world)
        world->snapToTowerPlace(snapped);
    for (cTowerBase* tower : towers)
    {
        if (tower == except)
            continue;
        const Engine::cVector2& at = tower->getPosition();
        // The comparison is exact, so a tower blocks a place only if its position equals the
        // snapped point to the last bit; one even slightly off its centre does not count.
        if (at.x == snapped.x && at.y == snapped.y)
            return false;
    }
    return true;
}

uint8_t cWorld::getCellValue(const Engine::cVector2& point) const
{
    size_t index = 0;
    // Extra places are asked first, so they count as 1 whatever the mask holds beneath them, even
    // outside the grid.
    if (findExtraPlace(point, index))
        return 1;
    if (m_cellSize <= 0)
        return 0;
    const float dx = point.x - m_gridOrigin.x;
    const float dy = point.y - m_gridOrigin.y;
    // The sign has to be tested before dividing, because truncation would put a point just left of
    // or above the origin into the first column or row.
    if (dx < 0.0f || dy < 0.0f || dx >= static_cast<float>(getFieldWidth()) || dy >= static_cast<float>(getFieldHeight()))
        return 0;
    const size_t column = static_cast<size_t>(truncDiv(dx, m_cellSize));
    const size_t row = static_cast<size_t>(truncDiv(dy, m_cellSize));
    // A field wider than the grid's columns would wrap into the next row: outside is 0.
    if (column >= static_cast<size_t>(m_columns))
        return 0;
    // The mask is stored row by row: with 16 columns, column 2 of row 1 is byte 18. A mask shorter
    // than the grid reads as 0 beyond its end.
    const size_t at = column + row * static_cast<size_t>(m_columns);
    return at < m_mask.size() ? m_mask[at] : 0;
}

void cWorld::collectCellCentres(uint8_t value, std::vector<Engine::cVector2>& out) const
{
    const float half = static_cast<float>(m_cellSize / 2);
    for (int row = 0; row < m_rows; ++row)
        for (int column = 0; column < m_columns; ++column)
        {
            const size_t at = static_cast<size_t>(column + row * m_columns);
            // Cells beyond the end of a short mask are skipped, even when 0 is the value sought.
            if (at < m_mask.size() && m_mask[at] == value)
                out.emplace_back(static_cast<float>(column * m_cellSize) + m_gridOrigin.x + half,
                                 static_cast<float>(row * m_cellSize) + m_gridOrigin.y + half);
        }
    if (value == 1)
        for (const Engine::cVector2& place : m_extraTowerPlaces)
            out.emplace_back(place.x + half, place.y + half);
}

cPath* cWorld::findNearestPath(const Engine::cVector2& point, unsigned& outIndex, float maxDistance) const
{
    cPath* best = nullptr;
    // Distances are compared squared, which needs no root. The limit starts as the best distance,
    // so a road exactly at maxDistance is not taken, and of two equally near roads the first
    // listed stays.
    double bestDistance = static_cast<double>(maxDistance) * static_cast<double>(maxDistance);
    for (const auto& path : m_paths)
    {
        if (path->getPointsCount() == 0)
            continue;
        const unsigned index = path->findNearestPoint(point);
        Engine::cVector2 nearest;
        if (!path->getPoint(index, nearest))
            continue;
        const double dx = nearest.x - point.x;
        const double dy = nearest.y - point.y;
        const double distance = dx * dx + dy * dy;
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = path.get();
            // Written only together with a new best road; when null is returned, the caller's
            // index is unchanged.
            outIndex = index;
        }
    }
    return best;
}

cPath* cWorld::findPath(int id) const
{
    // A linear search in which the first road with the id wins; null when no forward road has it.
    for (const auto& path : m_paths)
        if (path->getId() == id)
            return path.get();
    return nullptr;
}

cPath* cWorld::findReversedPath(int id) const
{
    for (const auto& path : m_reversedPaths)
        if (path->getId() == id)
            return path.get();
    return nullptr;
}

Engine::cVector2 cWorld::getBaseHitPosition(const cPath* path) const
{
    if (m_boxExplodingPositions.empty())
        return Engine::cVector2(0.0f, 0.0f);
    // The index is checked for sign before the cast to size_t. A null path, a negative index or
    // one past the list falls through to the first explosion point.
    if (path && path->getBaseIndex() >= 0 && static_cast<size_t>(path->getBaseIndex()) < m_boxExplodingPositions.size())
        return m_boxExplodingPositions[static_cast<size_t>(path->getBaseIndex())];
    return m_boxExplodingPositions.front();
}
