// Road links, the random choice at a fork, bridges and the editor's parallel fork.
#include "motion/path.h"

#include "mathutil.h"

#include <algorithm>
#include <memory>

namespace
{
    float squaredDistance(const Engine::cVector2& a, const Engine::cVector2& b)
    {
        const float dx = a.x - b.x;
        const float dy = a.y - b.y;
        return dx * dx + dy * dy;
    }

    // Both addBridge and isNearBridgeEnd measure with this; addBridge accepts a distance of
    // exactly 50, isNearBridgeEnd does not.
    constexpr float kBridgeReach = 50.0f;
}

cPath::cPath(unsigned capacity) : cSplinePath(capacity) {}

cPath::~cPath()
{
    // A path linked twice has two entries here, so dropPrevious runs twice and clears both. The
    // second loop erases every entry at once, and a repeated previous path then finds nothing
    // left.
    for (cPath* next : m_nextPaths)
        next->dropPrevious(this);
    for (cPath* previous : m_previousPaths)
        std::erase(previous->m_nextPaths, this);
}

void cPath::dropPrevious(cPath* previous)
{
    const auto it = std::find(m_previousPaths.begin(), m_previousPaths.end(), previous);
    if (it != m_previousPaths.end())
        m_previousPaths.erase(it);
}

void cPath::addNextPath(cPath* path)
{
    if (!path)
        return;
    // Both lists change together, here and in removeNextPath, because the destructor relies on
    // them to find every path that still points here.
    m_nextPaths.push_back(path);
    path->m_previousPaths.push_back(this);
}

void cPath::removeNextPath(cPath* path)
{
    const auto it = std::find(m_nextPaths.begin(), m_nextPaths.end(), path);
    if (it == m_nextPaths.end())
        return;
    m_nextPaths.erase(it);
    path->dropPrevious(this);
}

bool cPath::isLinkedTo(const cPath* path) const
{
    return std::find(m_nextPaths.begin(), m_nextPaths.end(), path) != m_nextPaths.end();
}

cPath* cPath::chooseNextPath(unsigned index, unsigned& outIndex) const
{
    if (m_nextPaths.empty() || index >= m_splinePoints.size())
        return nullptr;
    // The draw is over entries, not distinct paths: with A, A, B linked, A holds two of the three
    // slots.
    cPath* next = m_nextPaths[static_cast<size_t>(Engine::getRandom()) % m_nextPaths.size()];
    outIndex = next->findNearestPointFrom(m_splinePoints[index], index);
    return next;
}

cPath* cPath::findNearestOnNextPaths(unsigned index, unsigned& outIndex) const
{
    Engine::cVector2 point;
    getPoint(index, point);
    cPath* nearest = nullptr;
    float best = 1e13f;
    for (cPath* next : m_nextPaths)
    {
        Engine::cVector2 found;
        const unsigned i = next->findNearestPointFrom(point, index);
        // A following path without spline points yields index 0, which getPoint refuses, so it
        // cannot win.
        if (!next->getPoint(i, found))
            continue;
        const float d = squaredDistance(found, point);
        if (d < best)
        {
            best = d;
            nearest = next;
            outIndex = i;
        }
    }
    return nearest;
}

void cPath::addBridge(float enterX, float enterY, float exitX, float exitY)
{
    // The following paths come first, so a road that is empty or too far away still passes the
    // bridge on. The recursion stops where the links run out, so they must not form a loop.
    for (cPath* next : m_nextPaths)
        next->addBridge(enterX, enterY, exitX, exitY);
    if (m_splinePoints.empty())
        return;
    const Engine::cVector2 enter(enterX, enterY);
    const Engine::cVector2 exit(exitX, exitY);
    const unsigned first = findNearestPoint(enter);
    const unsigned last = findNearestPoint(exit);
    if ((m_splinePoints[first] - enter).length() > kBridgeReach || (m_splinePoints[last] - exit).length() > kBridgeReach)
        return;
    // Ordered because isOnBridge needs first <= last: a road running from exit to enter may find
    // 40 and 12, stored as 12..40.
    m_bridges.push_back({std::min(first, last), std::max(first, last)});
}

bool cPath::isOnBridge(float index) const
{
    for (const sBridge& bridge : m_bridges)
        if (static_cast<float>(bridge.first) <= index && index <= static_cast<float>(bridge.last))
            return true;
    return false;
}

bool cPath::isNearBridgeEnd(float index) const
{
    if (m_bridges.empty())
        return false;
    Engine::cVector2 point;
    getPointAt(index, point);
    for (const sBridge& bridge : m_bridges)
        for (uint32_t end : {bridge.first, bridge.last})
        {
            Engine::cVector2 endPoint;
            if (getPoint(end, endPoint) && squaredDistance(point, endPoint) < kBridgeReach * kBridgeReach)
                return true;
        }
    return false;
}

bool cPath::forkParallel()
{
    if (!m_nextPaths.empty() || m_splinePoints.empty() || m_basePoints.empty())
        return false;
    const unsigned count = getBasePointsCount();
    auto left = std::make_unique<cPath>(count);
    auto right = std::make_unique<cPath>(count);
    for (const Engine::cVector2& p : m_basePoints)
    {
        const float angle = getDirectionAt(findNearestPoint(p));
        Engine::cVector2 side(0.0f, 20.0f);
        // The angle is in radians and 57.29578 is 180 / pi, so a direction of 1.5708 turns the
        // offset by -90 degrees.
        side.rotate(-(angle * 57.29578f));
        left->addBasePoint(p + side);
        right->addBasePoint(p - side);
    }
    // addBasePoint leaves the spline empty, so each road is built before it is linked.
    left->rebuild();
    right->rebuild();
    // The links hold plain pointers and the destructor deletes none of them, so from here the new
    // roads are reachable only through getNextPaths.
    addNextPath(left.release());
    addNextPath(right.release());
    return true;
}
