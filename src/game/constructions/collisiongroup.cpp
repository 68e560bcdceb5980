// Collision groups: merging, splitting and the pressure model that gives a chain its speed.
#include "game/constructions/collisiongroup.h"

#include "game/collisionobject.h"
#include "game/constructions/constructionsmanager.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
    // Null for any other kind, and also for an object that reports the obstacle kind without
    // implementing iPushedObstacle, so callers must test the result.
    iPushedObstacle* asObstacle(iCollisionObject* object)
    {
        return object->getCollisionKind() == kCollisionObstacle ? dynamic_cast<iPushedObstacle*>(object) : nullptr;
    }
}

// A null object leaves the group empty, and recompute() then returns at once.
cCollisionGroup::cCollisionGroup(iCollisionObject* object)
{
    if (object)
        m_members.push_back(object);
    recompute();
}

cCollisionGroup::cCollisionGroup(cCollisionGroup& a, cCollisionGroup& b)
{
    m_members = std::move(b.m_members);
    m_members.insert(m_members.end(), a.m_members.begin(), a.m_members.end());
    // The inputs must end up empty, since the manager's update drops groups by that sign and no
    // object may stay in two groups.
    a.m_members.clear();
    b.m_members.clear();
    recompute();
}

bool cCollisionGroup::contains(const iCollisionObject* object) const
{
    return std::find(m_members.begin(), m_members.end(), object) != m_members.end();
}

iCollisionObject* cCollisionGroup::getBehind(const iCollisionObject* object) const
{
    const auto it = std::find(m_members.begin(), m_members.end(), object);
    // A stranger gets the front member, so a caller that must tell the cases apart has to ask
    // contains() first.
    if (it == m_members.end())
        return m_members.empty() ? nullptr : m_members.front();
    const auto next = it + 1;
    return next == m_members.end() ? nullptr : *next;
}

void cCollisionGroup::recompute()
{
    if (m_members.empty())
        return;
    // An object left alone goes back to its own drive speed, so a vehicle freed by a split starts
    // moving again, and an obstacle stops wearing.
    if (m_members.size() == 1)
    {
        iCollisionObject* only = m_members.front();
        if (iPushedObstacle* obstacle = asObstacle(only))
            obstacle->setDeathSpeed(0.0f);
        only->setSpeed(only->getOwnSpeed());
        return;
    }

    float sumPressure = 0.0f;
    float sumResistance = 0.0f;
    // Larger than any real speed, so the first pusher's own speed replaces it.
    float minSpeed = 1.0e11f;
    bool allCanMove = true;
    cSplinePath* previousPath = nullptr;
    iPushedObstacle* firstObstacle = nullptr;
    // The walk runs from back to front, because pressure and path are both handed forward from the
    // member behind.
    for (auto it = m_members.rbegin(); it != m_members.rend(); ++it)
    {
        iCollisionObject* member = *it;
        switch (member->getCollisionKind())
        {
        case kCollisionObstacle:
            if (iPushedObstacle* obstacle = asObstacle(member))
            {
                sumResistance += obstacle->getResistance();
                obstacle->setDeathSpeed(0.0f);
                if (!firstObstacle)
                    firstObstacle = obstacle;
            }
            member->setSpeed(0.0f);
            // A pushed object takes the path of the member behind it, so a chain of obstacles
            // follows the road of its pusher. The zero speed set before it lasts only until the
            // final loop.
            member->attachToPath(previousPath);
            break;
        case kCollisionEnergyWire:
        case kCollisionDome:
            member->setSpeed(0.0f);
            member->attachToPath(previousPath);
            break;
        case kCollisionPusher:
            sumPressure += member->getPressure();
            minSpeed = std::min(minSpeed, member->getOwnSpeed());
            // A pusher further forward takes over, so after the walk firstObstacle is the one
            // nearest ahead of the frontmost pusher. Obstacles further back keep the death speed
            // of 0.
            firstObstacle = nullptr;
            break;
        default:
            break;
        }
        // One member that cannot move holds up the whole chain.
        allCanMove = allCanMove && member->canMove();
        previousPath = member->getPath();
    }

    float speed = minSpeed;
    if (firstObstacle)
    {
        // A living distance below 1 would stop the speed at 0 and leave the death speed
        // undefined: the obstacle would never break.
        const float livingDistance = static_cast<float>(std::max(1, firstObstacle->getLivingDistance()));
        // With a living distance of 100, pressure 2, living time 10 and resistance 4, the speed is
        // 100 * 2 / (10 * 4) = 5 points per second. At 50 maximum health the death speed is then
        // 50 * 5 / 100 = 2.5, which uses the health up in 20 seconds, exactly 100 points of road.
        speed = livingDistance * sumPressure / (firstObstacle->getLivingTime() * sumResistance);
        if (!allCanMove)
        {
            firstObstacle->setDeathSpeed(0.0f);
            speed = 0.0f;
        }
        else
            firstObstacle->setDeathSpeed(firstObstacle->getMaxHealth() * speed / livingDistance);
    }
    if (!allCanMove)
        speed = 0.0f;
    else if (!(minSpeed >= speed))
        speed = speed > minSpeed ? minSpeed : 0.0f;
    for (iCollisionObject* member : m_members)
        member->setSpeed(speed);
}

void cCollisionGroup::splitAt(const iCollisionObject* x, cConstructionsManager& manager)
{
    const auto it = std::find(m_members.begin(), m_members.end(), x);
    if (it == m_members.end())
        return;
    // The members behind get their groups while this list still holds them; the erase must come
    // after. They start as single groups even if they still touch. If x was the front member, this
    // group ends up empty.
    for (auto behind = it + 1; behind != m_members.end(); ++behind)
        manager.addGroup(std::make_unique<cCollisionGroup>(*behind));
    m_members.erase(it, m_members.end());
    recompute();
}
