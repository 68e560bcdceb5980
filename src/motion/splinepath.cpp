// Building the spline points of a road and the queries on them.
#include "motion/splinepath.h"

#include "common/appsettings.h"
#include "debug.h"
#include "mathutil.h"

#include <cmath>

namespace
{
    float squaredDistance(const Engine::cVector2& a, const Engine::cVector2& b)
    {
        const float dx = a.x - b.x;
        const float dy = a.y - b.y;
        return dx * dx + dy * dy;
    }

    Engine::cVector2 segmentPoint(const Engine::cVector2* q, float t)
    {
        const Engine::sPoint2 p = Engine::bSplinePointOf({q[0].x, q[0].y}, {q[1].x, q[1].y}, {q[2].x, q[2].y}, {q[3].x, q[3].y}, t);
        return {p.x, p.y};
    }
}

cSplinePath::cSplinePath(unsigned capacity)
{
    m_basePoints.reserve(capacity);
}

void cSplinePath::addBasePoint(const Engine::cVector2& point)
{
    m_basePoints.push_back(point);
}

int cSplinePath::insertBasePoint(const Engine::cVector2& point)
{
    if (m_basePoints.empty())
    {
        m_basePoints.push_back(point);
        return 0;
    }
    size_t nearest = 0;
    float best = squaredDistance(m_basePoints[0], point);
    for (size_t i = 1; i < m_basePoints.size(); ++i)
    {
        const float d = squaredDistance(m_basePoints[i], point);
        if (d < best)
        {
            best = d;
            nearest = i;
        }
    }
    m_basePoints.insert(m_basePoints.begin() + static_cast<std::ptrdiff_t>(nearest + 1), point);
    return static_cast<int>(nearest + 1);
}

void cSplinePath::setBasePoint(unsigned index, float x, float y)
{
    if (index < m_basePoints.size())
        m_basePoints[index] = Engine::cVector2(x, y);
}

void cSplinePath::removeBasePoint(unsigned index)
{
    if (index < m_basePoints.size())
        m_basePoints.erase(m_basePoints.begin() + index);
}

unsigned cSplinePath::getBasePointsCount() const
{
    return static_cast<unsigned>(m_basePoints.size());
}

bool cSplinePath::build()
{
    const size_t given = m_basePoints.size();
    if (given >= 3)
    {
        // Mirrored end points make the curve start and end on the first and last given point.
        const Engine::cVector2 front = m_basePoints[0] * 2.0f - m_basePoints[1];
        const Engine::cVector2 back = m_basePoints[given - 1] * 2.0f - m_basePoints[given - 2];
        m_basePoints.insert(m_basePoints.begin(), front);
        m_basePoints.push_back(back);
    }
    m_splinePoints.reserve(m_splinePoints.size() + static_cast<size_t>(getAppSettings().splineParametersCount) * m_basePoints.size());
    if (m_basePoints.size() < 4)
    {
        Engine::debugLog("** Path should contain 4 or more base points!");
        return true;
    }
    for (size_t s = 0; s + 4 <= m_basePoints.size(); ++s)
    {
        for (float t = 0.0f; t <= 1.0f; t += 0.0005f)
        {
            const Engine::cVector2 p = segmentPoint(&m_basePoints[s], t);
            if (m_splinePoints.empty() || std::fabs(p.x - m_splinePoints.back().x) >= 0.5f ||
                std::fabs(p.y - m_splinePoints.back().y) >= 0.5f)
                m_splinePoints.push_back(p);
        }
    }
    return true;
}

bool cSplinePath::rebuild()
{
    const std::vector<Engine::cVector2> given = m_basePoints;
    m_splinePoints.clear();
    const bool result = build();
    m_basePoints = given;
    return result;
}

void cSplinePath::clear()
{
    m_basePoints.clear();
    m_splinePoints.clear();
}

unsigned cSplinePath::getPointsCount() const
{
    return static_cast<unsigned>(m_splinePoints.size());
}

bool cSplinePath::getPoint(unsigned index, Engine::cVector2& out) const
{
    if (index >= m_splinePoints.size())
        return false;
    out = m_splinePoints[index];
    return true;
}

bool cSplinePath::getPointAt(float index, Engine::cVector2& out) const
{
    // Callers pass negative offsets to mean "no place"; truncation would read before the array.
    if (!std::isfinite(index) || index < 0.0f || index >= static_cast<float>(m_splinePoints.size()))
        return false;
    const size_t i = static_cast<size_t>(index);
    if (i >= m_splinePoints.size())
        return false;
    const float f = index - std::floor(index);
    const size_t j = i + 1 < m_splinePoints.size() ? i + 1 : i;
    out = m_splinePoints[i] + (m_splinePoints[j] - m_splinePoints[i]) * f;
    return true;
}

float cSplinePath::getDirectionAt(unsigned index) const
{
    const size_t count = m_splinePoints.size();
    if (count < 4)
        return 0.0f;
    size_t k = index == 0 ? 1 : index;
    if (k > count - 1)
        k = count - 1;
    return (m_splinePoints[k] - m_splinePoints[k - 1]).getAngle();
}

unsigned cSplinePath::findNearestPoint(const Engine::cVector2& point) const
{
    unsigned nearest = 0;
    float best = 0.0f;
    for (size_t i = 0; i < m_splinePoints.size(); ++i)
    {
        const float d = squaredDistance(m_splinePoints[i], point);
        if (i == 0 || d < best)
        {
            best = d;
            nearest = static_cast<unsigned>(i);
        }
    }
    return nearest;
}

unsigned cSplinePath::findNearestPointFrom(const Engine::cVector2& point, unsigned start) const
{
    const size_t count = m_splinePoints.size();
    if (count == 0)
        return 0;
    if (start > count - 1)
        start = static_cast<unsigned>(count - 1);
    unsigned bestIndex = start;
    float best = squaredDistance(m_splinePoints[start], point);
    for (size_t i = start + 1; i < count; ++i)
    {
        const float d = squaredDistance(m_splinePoints[i], point);
        if (!(d < best))
            break;
        best = d;
        bestIndex = static_cast<unsigned>(i);
    }
    for (size_t i = start; i-- > 0;)
    {
        const float d = squaredDistance(m_splinePoints[i], point);
        if (!(d < best))
            break;
        best = d;
        bestIndex = static_cast<unsigned>(i);
    }
    return bestIndex;
}

void cSplinePath::evaluateSegment(unsigned segment, float t, Engine::cVector2& out) const
{
    if (static_cast<size_t>(segment) + 4 <= m_basePoints.size())
        out = segmentPoint(&m_basePoints[segment], t);
}
