// Crossroads: the stretches of the roads through the circle and the one-branch-at-a-time rule.
#include "game/constructions/crossroad.h"

#include "game/collisionobject.h"
#include "motion/splinepath.h"

#include <cmath>

namespace
{
    // Stretches whose first points lie closer than this (squared) enter at the same spot.
    constexpr float kSameEntrySquared = 400.0f;

    float squaredDistance(const Engine::cVector2& a, const Engine::cVector2& b)
    {
        const float dx = a.x - b.x;
        const float dy = a.y - b.y;
        return dx * dx + dy * dy;
    }
}

cCrossroad::cCrossroad(int id, float x, float y, float radius, const std::vector<cSplinePath*>& paths)
    : m_centre(x, y), m_radius(radius), m_id(id)
{
    const float radiusSquared = radius * radius;
    int branchCounter = 0;
    for (const cSplinePath* path : paths)
    {
        if (!path || path->getPointsCount() == 0)
            continue;
        // The runs of inside points, each closed by the first outside point after it.
        std::vector<std::pair<int, int>> runs;
        // -1 means no run is open. With points 4 to 6 inside and 7 outside, the run stored is (4,
        // 7), its end being exclusive.
        int first = -1;
        Engine::cVector2 point;
        // getPoint returning false past the last point is what ends this loop.
        for (unsigned i = 0; path->getPoint(i, point); ++i)
        {
            const bool inside = radiusSquared >= squaredDistance(point, m_centre);
            if (inside && first < 0)
                first = static_cast<int>(i);
            else if (!inside && first >= 0)
            {
                runs.emplace_back(first, static_cast<int>(i));
                first = -1;
            }
        }
        for (const auto& run : runs)
        {
            Engine::cVector2 entry;
            path->getPoint(static_cast<unsigned>(run.first), entry);
            int branch = -1;
            // The first stored stretch with a close enough entry decides the branch, including
            // stretches of the same road.
            for (const sStretch& stored : m_stretches)
            {
                Engine::cVector2 storedEntry;
                stored.path->getPoint(static_cast<unsigned>(stored.first), storedEntry);
                if (squaredDistance(storedEntry, entry) < kSameEntrySquared)
                {
                    branch = stored.branch;
                    if (branch == branchCounter)
                        ++branchCounter;
                    break;
                }
            }
            // With entries at (0, 0), (10, 10) and (30, 0), the second is 200 from the first in
            // squares and shares branch 0; the third is 900 and 500 away, both above 400, and
            // opens branch 1.
            if (branch < 0)
                branch = branchCounter++;
            m_stretches.push_back({path, run.first, run.second, branch});
        }
    }
}

bool cCrossroad::allows(iCollisionObject* object)
{
    if (!object)
        return true;
    const cSplinePath* path = object->getPath();
    const float offset = object->getPathOffset();
    const sStretch* nearest = nullptr;
    float best = 999999.0f;
    for (const sStretch& stretch : m_stretches)
    {
        if (stretch.path != path)
            continue;
        // The offset along the road is measured in point indices, so it compares directly with a
        // stretch's start. At offset 12, stretches starting at 4 and 30 give gaps 8 and 18, and
        // the first is taken.
        const float gap = std::fabs(offset - static_cast<float>(stretch.first));
        if (gap < best)
        {
            best = gap;
            nearest = &stretch;
        }
    }
    // A road with no stretch in this circle never has to wait here.
    if (!nearest)
        return true;

    // Inside means that the two circles overlap, not that the object's centre is in: radii 10 and
    // 50 count from any distance below 60.
    const float reach = object->getRadius() + m_radius;
    const bool inside = reach * reach > squaredDistance(object->getPosition(), m_centre);
    const int held = object->getCrossroadId();
    // A holder is never stopped, otherwise it could block the crossing it occupies. Once outside
    // it gives up its place, and a later entry is counted anew.
    if (held == m_id)
    {
        if (!inside)
            release(object);
        return true;
    }
    // An object still holding another crossroad passes without being counted, as it can carry only
    // one id.
    if (held != 0 || !inside)
        return true;
    // An empty crossroad goes to whichever branch comes first. With two objects from branch 0
    // inside, a third from branch 0 enters, while one from branch 1 waits until the count is back
    // to 0.
    if (nearest->branch != m_currentBranch && m_occupancy > 0)
        return false;
    // Count and id are set together because release() undoes both; one without the other would
    // upset the occupancy.
    ++m_occupancy;
    m_currentBranch = nearest->branch;
    object->setCrossroadId(m_id);
    return true;
}

void cCrossroad::release(iCollisionObject* object)
{
    // reset() can zero the count while objects still carry this id, so their later release must
    // not take it below 0.
    if (m_occupancy > 0)
        --m_occupancy;
    if (object)
        object->setCrossroadId(0);
}
