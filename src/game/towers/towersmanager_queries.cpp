// The towers manager's queries over its towers, and the changes made to many towers at once.
#include "game/towers/towersmanager.h"

#include "common/towershierarchy.h"
#include "common/tutorialmanager.h"
#include "game/aircraft/interceptorsmanager.h"
#include "game/game.h"
#include "game/towers/towerbase.h"
#include "game/world.h"
#include "common/gamestate.h"

#include <cmath>

namespace
{
    constexpr float kPi = 3.14159265358979323846f;
    constexpr float kRemoveTolerance = 5.0f;

    // The angle wrapped into (-pi, pi].
    float wrapAngle(float angle)
    {
        float wrapped = std::fmod(angle, 2.0f * kPi);
        if (wrapped > kPi)
            wrapped -= 2.0f * kPi;
        else if (wrapped <= -kPi)
            wrapped += 2.0f * kPi;
        return wrapped;
    }
}

std::vector<Engine::cVector2> cTowersManager::getRepairTargetPositions() const
{
    std::vector<Engine::cVector2> out;
    for (cTowerBase* tower : m_destroyedTowers)
        out.push_back(tower->getPosition());
    for (cTowerBase* tower : m_towers)
        if (tower->getHealthPercent() <= 99)
            out.push_back(tower->getPosition());
    return out;
}

std::vector<Engine::cVector2> cTowersManager::getAllTowerPositions() const
{
    std::vector<Engine::cVector2> out;
    for (cTowerBase* tower : m_towers)
        out.push_back(tower->getPosition());
    return out;
}

std::vector<Engine::cVector2> cTowersManager::getTowerPositions() const
{
    std::vector<Engine::cVector2> out;
    for (cTowerBase* tower : m_towers)
        if (tower->getKind() != kTowerControl)
            out.push_back(tower->getPosition());
    return out;
}

bool cTowersManager::isPlaceFree(const Engine::cVector2& point, const cTowerBase* except) const
{
    return isTowerPlaceFree(m_world, m_towers, point, except);
}

cTowerBase* cTowersManager::findTowerInSector(const Engine::cVector2& origin, float range, float direction,
                                              float halfAngle) const
{
    const float halfRadians = halfAngle * kPi / 180.0f;
    // A tower is in the sector when the angle between the heading and the way to it is at most
    // the half angle: cos(angle) >= cos(half), from the dot product, with no angle per tower.
    // The angle is at most pi, so a half angle of pi or more (or not a number) takes every
    // direction and a negative one none; a heading that is not a finite number takes every one.
    const bool everyDirection = !(halfRadians < kPi) || !std::isfinite(direction);
    if (!everyDirection && halfRadians < 0.0f)
        return nullptr;
    const float headingX = std::cos(direction);
    const float headingY = std::sin(direction);
    const float cosHalf = std::cos(halfRadians);
    cTowerBase* found = nullptr;
    for (cTowerBase* tower : m_towers)
    {
        const Engine::cVector2& at = tower->getPosition();
        const float dx = at.x - origin.x;
        const float dy = at.y - origin.y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        if (!everyDirection)
        {
            // A tower on the origin has no way to it: it counts as straight ahead (angle 0).
            const bool inSector = distance > 0.0f ? headingX * dx + headingY * dy >= cosHalf * distance
                                                  : std::fabs(wrapAngle(direction)) <= halfRadians;
            if (!inSector)
                continue;
        }
        if (distance < tower->getRadius() + range)
        {
            found = tower;
            range = distance;
        }
    }
    return found;
}

void cTowersManager::playAimingEffectOn(cTowerBase* tower)
{
    for (cTowerBase* living : m_towers)
        if (living == tower)
        {
            tower->playAimingEffect();
            return;
        }
}

bool cTowersManager::isAtFinalLevel(const cTowerBase* tower) const
{
    if (!tower || !tower->getNode())
        return false;
    const cNode* node = tower->getNode();
    return tower->getLevel() == node->getTopLevel() && !node->getChild(0) && !node->getChild(1);
}

void cTowersManager::setTowersDisabled(int count, const sShakeParameters& shake)
{
    if (count == 0)
    {
        for (cTowerBase* tower : m_towers)
            tower->setDisabled(false, shake);
        for (cTowerBase* tower : m_destroyedTowers)
            tower->setDisabled(false, shake);
        return;
    }
    int disabled = 0;
    for (cTowerBase* tower : m_towers)
    {
        if (disabled >= count)
            break;
        if (tower->getKind() == kTowerControl)
            continue;
        tower->setDisabled(true, shake);
        ++disabled;
    }
}

void cTowersManager::removeTowersAt(const std::vector<Engine::cVector2>& positions)
{
    for (auto it = m_towers.begin(); it != m_towers.end();)
    {
        const Engine::cVector2& at = (*it)->getPosition();
        bool hit = false;
        for (const Engine::cVector2& position : positions)
            hit = hit || (std::fabs(at.x - position.x) <= kRemoveTolerance && std::fabs(at.y - position.y) <= kRemoveTolerance);
        if (!hit)
        {
            ++it;
            continue;
        }
        cTowerBase* tower = *it;
        it = m_towers.erase(it);
        // The panel, a pending purchase or upgrade and the hints let go of it before it goes; a
        // control tower's planes go with it.
        if (tower->getKind() == kTowerControl)
            if (cInterceptorsManager* interceptors = getInterceptorsManager())
                interceptors->removeTower(tower);
        if (tower == m_pendingPurchase)
            m_pendingPrice = -1;
        deleteTower(tower);
    }
}

void cTowersManager::refreshTowerConfigs()
{
    m_noTowersLeft = m_towers.empty();
    for (cTowerBase* tower : m_towers)
        tower->refreshNode();
}
