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

const std::vector<uint32_t>& cEnemyManager::unitsNear(const Engine::cVector2& point, float reach) const
{
    if (!m_gridFresh)
    {
        m_listed.assign(m_enemies.begin(), m_enemies.end());
        std::vector<Engine::cVector2> places;
        places.reserve(m_listed.size());
        m_largestRadius = 0.0f;
        for (cEnemyBase* unit : m_listed)
        {
            places.push_back(unit->getPosition());
            m_largestRadius = std::max(m_largestRadius, std::fabs(unit->getRadius()));
        }
        if (m_gridEnabled)
            m_grid.build(places);
        m_gridFresh = true;
    }
    // Without the grid (or a reach it cannot narrow), every unit in list order.
    if (!m_gridEnabled || !m_grid.query(point, std::fabs(reach) + m_largestRadius, m_near))
    {
        m_near.resize(m_listed.size());
        for (size_t i = 0; i < m_near.size(); ++i)
            m_near[i] = static_cast<uint32_t>(i);
    }
    return m_near;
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
    cEnemyBase* best = nullptr;
    unsigned bestRemaining = std::numeric_limits<unsigned>::max();
    for (uint32_t index : unitsNear(point, radius))
    {
        cEnemyBase* unit = m_listed[index];
        if (unitClass != 4 && unit->getUnitClass() != unitClass)
            continue;
        if (!unit->isAlive() || (node && node->getHitCoefficient(level, unit->getType()) <= 0.0f) || isTaken(taken, unit))
            continue;
        const float d = distance(unit->getPosition(), point);
        const float r = unit->getRadius();
        if (!(d < radius + r) || !(d + r >= minRadius))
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
