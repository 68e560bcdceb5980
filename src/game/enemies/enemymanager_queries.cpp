// cEnemyManager's queries and commands: the targets of guns, bullets and the engineer, the units
// in a sector, slowing, weakening and tinting, and the kills by fire.
#include "game/enemies/enemymanager.h"

#include "game/aircraft/aircraftbase.h"
#include "game/enemies/enemybase.h"
#include "game/game.h"
#include "game/world.h"

#include "motion/splinepath.h"

#include "common/shellaccess.h"
#include "common/towershierarchy.h"
#include "controls/notification.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    float distance(const Engine::cVector2& a, const Engine::cVector2& b)
    {
        return (a - b).length();
    }

    bool isTaken(const std::vector<cEnemyBase*>& taken, const cEnemyBase* unit)
    {
        return std::find(taken.begin(), taken.end(), unit) != taken.end();
    }
}

void cEnemyManager::refreshGrid() const
{
    if (m_gridFresh)
        return;
    m_listed.assign(m_enemies.begin(), m_enemies.end());
    std::vector<Engine::cVector2> places;
    places.reserve(m_listed.size());
    m_remaining.resize(m_listed.size());
    m_largestRadius = 0.0f;
    for (size_t i = 0; i < m_listed.size(); ++i)
    {
        m_listed[i]->setListedPlace(static_cast<uint32_t>(i));
        places.push_back(m_listed[i]->getPosition());
        m_remaining[i] = m_listed[i]->getRemainingPoints();
        m_largestRadius = std::max(m_largestRadius, std::fabs(m_listed[i]->getRadius()));
    }
    if (m_gridEnabled)
    {
        m_grid.build(places);
        // Nearest to the base first in every cell: findTarget reads a cell up to its first match.
        m_grid.sortCells(m_remaining);
    }
    m_gridFresh = true;
}

const std::vector<uint32_t>& cEnemyManager::unitsNear(const Engine::cVector2& point, float reach) const
{
    refreshGrid();
    // Without the grid (or a reach it cannot narrow), every unit in list order.
    if (!m_gridEnabled || !m_grid.query(point, std::fabs(reach) + m_largestRadius, m_near))
    {
        m_near.resize(m_listed.size());
        for (size_t i = 0; i < m_near.size(); ++i)
            m_near[i] = static_cast<uint32_t>(i);
    }
    return m_near;
}

void cEnemyManager::getUnitsNear(const Engine::cVector2& point, float reach, const iTarget* also, std::vector<cEnemyBase*>& out) const
{
    out.clear();
    const std::vector<uint32_t>& near = unitsNear(point, reach);
    // The unit named besides, by the place in the list the grid's build noted on it (a living
    // unit at that place is that unit); merged in order, once, whether near or not.
    size_t alsoIndex = m_listed.size();
    if (const auto* unit = dynamic_cast<const cEnemyBase*>(also))
        if (const uint32_t place = unit->getListedPlace(); place < m_listed.size() && m_listed[place] == unit)
            alsoIndex = place;
    out.reserve(near.size() + 1);
    for (uint32_t index : near)
    {
        if (alsoIndex < index)
            out.push_back(m_listed[alsoIndex]);
        if (alsoIndex <= index)
            alsoIndex = m_listed.size();
        out.push_back(m_listed[index]);
    }
    if (alsoIndex < m_listed.size())
        out.push_back(m_listed[alsoIndex]);
}

bool cEnemyManager::contains(const cEnemyBase* unit) const
{
    return std::find(m_enemies.begin(), m_enemies.end(), unit) != m_enemies.end();
}

const std::vector<std::unique_ptr<cPath>>* cEnemyManager::getPaths() const
{
    return m_world ? &m_world->getPaths() : nullptr;
}

void cEnemyManager::slowEnemy(cEnemyBase* unit, float factor, float seconds)
{
    if (contains(unit))
        unit->applySlow(factor, seconds);
}

void cEnemyManager::weakenEnemy(cEnemyBase* unit, float divisor, float seconds)
{
    if (contains(unit))
        unit->applyWeakening(divisor, seconds);
}

void cEnemyManager::setColorAll(uint32_t color)
{
    for (cEnemyBase* unit : m_enemies)
        unit->setColor(color);
}

void cEnemyManager::setAircraftMode(cEnemyBase* aircraft, int mode)
{
    if (!contains(aircraft))
        return;
    if (auto* plane = dynamic_cast<cAircraftBase*>(aircraft))
        plane->requestState(mode);
}

void cEnemyManager::setInterceptingTower(cEnemyBase* aircraft, cTowerBase* tower, bool noEffects)
{
    if (!contains(aircraft))
        return;
    if (auto* plane = dynamic_cast<cAircraftBase*>(aircraft))
        plane->setInterceptingTower(tower, noEffects);
}

void cEnemyManager::countFireKill()
{
    ++m_fireKills;
    if (cNotification* notification = getNotification())
        notification->setAchievementProgress(8, static_cast<float>(m_fireKills));
}

cEnemyBase* cEnemyManager::findTarget(const Engine::cVector2& point, float radius, float minRadius, const cNode* node, int unitClass, int level,
                                      const std::vector<cEnemyBase*>& taken) const
{
    auto suits = [&](cEnemyBase* unit) {
        if (unitClass != 4 && unit->getUnitClass() != unitClass)
            return false;
        if (!unit->isAlive() || (node && node->getHitCoefficient(level, unit->getType()) <= 0.0f) || isTaken(taken, unit))
            return false;
        const float d = distance(unit->getPosition(), point);
        const float r = unit->getRadius();
        return d < radius + r && d + r >= minRadius;
    };
    refreshGrid();
    // The unit nearest to the base wins, the earlier spawned a tie: the order of the grid's cells,
    // so each cell is read up to its first match, or to a unit that could not beat the best.
    cUnitGrid::sCellBox box;
    const float reach = std::fabs(radius) + m_largestRadius;
    if (m_gridEnabled && m_grid.cellsInReach(point, reach, box))
    {
        uint64_t bestKey = std::numeric_limits<uint64_t>::max();
        for (int row = box.top; row <= box.bottom; ++row)
            for (int column = box.left; column <= box.right; ++column)
            {
                const uint32_t* end = m_grid.cellEnd(column, row);
                const uint32_t* item = m_grid.cellBegin(column, row);
                if (item == end || !m_grid.cellMayReach(column, row, point, reach))
                    continue;
                for (; item != end; ++item)
                {
                    const uint64_t key = (uint64_t(m_remaining[*item]) << 32) | *item;
                    // A unit with the most points left never wins (the plain loop's strict test).
                    if (key >= bestKey || m_remaining[*item] == std::numeric_limits<uint32_t>::max())
                        break;
                    // A unit beyond the reach never suits: skipped before the unit is asked.
                    if (m_grid.pointInReach(*item, point, reach) && suits(m_listed[*item]))
                    {
                        bestKey = key;
                        break;
                    }
                }
            }
        return bestKey == std::numeric_limits<uint64_t>::max() ? nullptr : m_listed[static_cast<uint32_t>(bestKey)];
    }
    cEnemyBase* best = nullptr;
    unsigned bestRemaining = std::numeric_limits<unsigned>::max();
    for (uint32_t index : unitsNear(point, radius))
    {
        cEnemyBase* unit = m_listed[index];
        if (!suits(unit))
            continue;
        const unsigned remaining = unit->getRemainingPoints();
        // The earlier spawned wins a tie.
        if (remaining < bestRemaining)
        {
            best = unit;
            bestRemaining = remaining;
        }
    }
    return best;
}

cEnemyBase* cEnemyManager::findGunTarget(const cNode* node, int level, const Engine::cVector2& towerPosition,
                                         const std::vector<cEnemyBase*>& taken, bool fallback) const
{
    if (!node)
        return nullptr;
    const float speedFactor = node->m_attackSpeed[level];
    const float attackRadius = node->m_attackRadius[level];
    cEnemyBase* choice = nullptr;
    float bestCoefficient = 0.0f;
    unsigned bestRemaining = std::numeric_limits<unsigned>::max();
    bool urgentChosen = false;
    for (uint32_t index : unitsNear(towerPosition, attackRadius))
    {
        cEnemyBase* unit = m_listed[index];
        const float c = node->getHitCoefficient(level, unit->getType());
        if (c <= 0.0f || !unit->isAlive())
            continue;
        const unsigned remaining = unit->getRemainingPoints();
        const bool urgent = unit->getSpeed() * speedFactor * 3.0f > static_cast<float>(remaining);
        if (!urgent && urgentChosen)
            continue;
        // The reach is an ellipse, flatter vertically (the field is seen at an angle).
        const float reach = unit->getRadius() + attackRadius;
        const float dx = unit->getPosition().x - towerPosition.x;
        const float dy = unit->getPosition().y - towerPosition.y;
        if ((dx / reach) * (dx / reach) + (dy / (0.7f * reach)) * (dy / (0.7f * reach)) > 1.0f)
            continue;
        if (isTaken(taken, unit))
            continue;
        if (urgent && !urgentChosen)
        {
            choice = unit;
            bestCoefficient = c;
            bestRemaining = remaining;
            urgentChosen = true;
        }
        else if (c > bestCoefficient || (c == bestCoefficient && remaining < bestRemaining))
        {
            choice = unit;
            bestCoefficient = c;
            bestRemaining = remaining;
        }
    }
    if (!choice && fallback && !taken.empty())
        return taken.front();
    return choice;
}

cEnemyBase* cEnemyManager::findNearestToGoal(const Engine::cVector2& point, float radius, float /*ignored*/, int unitClass, bool exclude) const
{
    cEnemyBase* best = nullptr;
    unsigned bestRemaining = std::numeric_limits<unsigned>::max();
    for (uint32_t index : unitsNear(point, radius))
    {
        cEnemyBase* unit = m_listed[index];
        if (!unit->isAlive())
            continue;
        if (unitClass != 4 && (unit->getUnitClass() == unitClass) == exclude)
            continue;
        if (!(distance(unit->getPosition(), point) < radius + unit->getRadius()))
            continue;
        const unsigned remaining = unit->getRemainingPoints();
        if (remaining < bestRemaining)
        {
            best = unit;
            bestRemaining = remaining;
        }
    }
    return best;
}

void cEnemyManager::getEnemiesInSector(std::vector<cEnemyBase*>& out, float x, float y, float aimX, float aimY, float reach, float halfAngle,
                                       int excludedId, int requiredId) const
{
    const Engine::cVector2 origin(x, y);
    const Engine::cVector2 aim = Engine::cVector2(aimX, aimY) - origin;
    for (uint32_t index : unitsNear(origin, reach))
    {
        cEnemyBase* unit = m_listed[index];
        if (excludedId != 4 && unit->getType() == excludedId)
            continue;
        if (requiredId != 4 && unit->getType() != requiredId)
            continue;
        const Engine::cVector2 offset = unit->getPosition() - origin;
        const float limit = unit->getRadius() + reach;
        if (limit * limit < offset.x * offset.x + offset.y * offset.y)
            continue;
        if (offset.getAngle(aim) <= halfAngle)
            out.push_back(unit);
    }
}

cSplinePath* cEnemyManager::findThrowPoint(Engine::cVector2& outPoint, float& outAngle, int excludedClass, const tThrowCandidates& candidates) const
{
    unsigned bestRemaining = std::numeric_limits<unsigned>::max();
    unsigned bestIndex = 0;
    cSplinePath* bestPath = nullptr;
    Engine::cVector2 bestPoint;
    for (cEnemyBase* unit : m_enemies)
    {
        cSplinePath* path = unit->getPath();
        if (!path)
            continue;
        const int unitClass = unit->getUnitClass();
        const bool ground = unitClass == kUnitInfantry || unitClass == kUnitHeavyVehicle || unitClass == kUnitLightVehicle;
        const bool vehicle = unitClass == kUnitHeavyVehicle || unitClass == kUnitLightVehicle;
        if (unitClass == kUnitAircraft || (excludedClass == 1 && vehicle) || ((excludedClass == 3 || excludedClass == 4) && ground) ||
            (excludedClass == 0 && unitClass == kUnitInfantry) || !unit->isAlive())
            continue;
        unsigned index = toUnitCount(unit->getPathOffset());
        // Infantry stepping around an obstacle is off its home road: project it back.
        if (path != unit->cEnemyBase::getPath())
            index = path->findNearestPointFrom(unit->getPosition(), index);
        const unsigned count = path->getPointsCount();
        const unsigned remaining = count > index ? count - index : 0u;
        if (remaining > bestRemaining)
            continue;
        const auto it = candidates.find(path);
        if (it == candidates.end())
            continue;
        for (const sThrowCandidate& candidate : it->second)
            if (candidate.usable && candidate.remaining < remaining && candidate.remaining > bestIndex)
            {
                bestPoint = Engine::cVector2(candidate.x, candidate.y);
                bestIndex = candidate.remaining;
                bestRemaining = remaining;
                bestPath = path;
            }
    }
    if (!bestPath)
        for (const auto& [path, list] : candidates)
            for (const sThrowCandidate& candidate : list)
                if (candidate.usable && candidate.remaining > bestIndex)
                {
                    bestPoint = Engine::cVector2(candidate.x, candidate.y);
                    bestIndex = candidate.remaining;
                    bestPath = path;
                }
    if (!bestPath)
        return nullptr;
    outPoint = bestPoint;
    const unsigned count = bestPath->getPointsCount();
    outAngle = bestPath->getDirectionAt(count > bestIndex ? count - bestIndex : 0u);
    return bestPath;
}

bool cEnemyManager::isInsideEllipse(float dx, float dy, float radius, float verticalScale) const
{
    const float a = dx / radius;
    const float b = dy / (radius * verticalScale);
    return 1.0f >= a * a + b * b;
}

void cEnemyManager::dropPrizeBoxAt(const Engine::cVector2& point)
{
    if (cGame* game = getRunningMission())
        game->dropPrizeBox(point);
}

void cEnemyManager::setPrizeBoxDropped(bool dropped)
{
    if (cGame* game = getRunningMission())
        game->setPrizeBoxDropped(dropped);
}
