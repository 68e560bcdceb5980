// Building the spline points of a road and the queries on them.
#include "motion/splinepath.h"

#include "common/appsettings.h"
#include "debug.h"
#include "mathutil.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
    // A segment is sampled at t = 0, 0.0005, 0.001, ... (summed in float) up to 1.
    constexpr float kSampleStep = 0.0005f;
    // No step of that sum is longer than this (the float sum rounds by under 1e-7 a step).
    constexpr double kLongestStep = 0.00051;
    // A sample is kept when it lies this far from the last kept one along x or y.
    constexpr float kSampleSpacing = 0.5f;

    // The controls' weights at one sampling parameter of a segment.
    struct sSample
    {
        float weights[4];
    };

    const std::vector<sSample>& segmentSamples()
    {
        static const std::vector<sSample> s_samples = [] {
            std::vector<sSample> samples;
            for (float t = 0.0f; t <= 1.0f; t += kSampleStep)
            {
                sSample sample;
                Engine::bSplineWeights(t, sample.weights);
                samples.push_back(sample);
            }
            return samples;
        }();
        return s_samples;
    }

    // The point of the segment on q[0..3] at a sample, as Engine::bSplinePointOf gives it.
    Engine::cVector2 samplePoint(const Engine::cVector2* q, const float* w)
    {
        return {(w[0] * q[0].x + w[1] * q[1].x + w[2] * q[2].x + w[3] * q[3].x) / 6.0f,
                (w[0] * q[0].y + w[1] * q[1].y + w[2] * q[2].y + w[3] * q[3].y) / 6.0f};
    }

    double largestStep(float a, float b, float c, float d)
    {
        return std::max({std::fabs(double(b) - a), std::fabs(double(c) - b), std::fabs(double(d) - c)});
    }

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
    const sSample* const samples = segmentSamples().data();
    const size_t sampleCount = segmentSamples().size();
    for (size_t s = 0; s + 4 <= m_basePoints.size(); ++s)
    {
        const Engine::cVector2* q = &m_basePoints[s];
        // The samples that cannot lie far enough from the last kept point are passed over
        // without changing which ones are kept. A segment's derivative is a quadratic B-spline of
        // the differences of its controls, so along x it moves at most the largest difference in
        // x per unit of t (and so for y). The bound on the rounding of a computed point grows
        // with the size of the coordinates; far out, or with coordinates that are not finite,
        // every sample is computed.
        const double speedX = largestStep(q[0].x, q[1].x, q[2].x, q[3].x);
        const double speedY = largestStep(q[0].y, q[1].y, q[2].y, q[3].y);
        double size = 0.0;
        for (int i = 0; i < 4; ++i)
            size = std::max({size, std::fabs(double(q[i].x)), std::fabs(double(q[i].y))});
        // (A computed point is off by under 1.3e-6 of the size, worked out from the float
        // operations; the bound allows three times that.)
        const double rounding = 4e-6 * (size + 1.0);
        const bool passOver = std::isfinite(speedX) && std::isfinite(speedY) && std::isfinite(size);
        bool anyKept = !m_splinePoints.empty();
        Engine::cVector2 last = anyKept ? m_splinePoints.back() : Engine::cVector2();
        for (size_t k = 0; k < sampleCount; ++k)
        {
            const Engine::cVector2 p = samplePoint(q, samples[k].weights);
            if (!anyKept || std::fabs(p.x - last.x) >= kSampleSpacing || std::fabs(p.y - last.y) >= kSampleSpacing)
            {
                m_splinePoints.push_back(p);
                last = p;
                anyKept = true;
            }
            if (!passOver)
                continue;
            // How far each coordinate may still move (both this point and a later one may be off
            // by the rounding) before a later sample could be kept.
            const double roomX = kSampleSpacing - std::fabs(double(p.x) - last.x) - 2.0 * rounding;
            const double roomY = kSampleSpacing - std::fabs(double(p.y) - last.y) - 2.0 * rounding;
            // (Not a number when the last kept point is not finite.)
            if (!(roomX > 0.0 && roomY > 0.0))
                continue;
            const double stepsX = speedX > 0.0 ? roomX / (speedX * kLongestStep) : double(sampleCount);
            const double stepsY = speedY > 0.0 ? roomY / (speedY * kLongestStep) : double(sampleCount);
            // So many of the next samples stay closer than the spacing.
            k += static_cast<size_t>(std::min({stepsX, stepsY, double(sampleCount)}));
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

void cSplinePath::copyBuilt(const cSplinePath& built)
{
    m_basePoints = built.m_basePoints;
    m_splinePoints = built.m_splinePoints;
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
    const size_t count = m_splinePoints.size();
    if (count == 0)
        return 0;
    // A plain walk over the points, the first one the nearest so far.
    const Engine::cVector2* points = m_splinePoints.data();
    unsigned nearest = 0;
    float best = squaredDistance(points[0], point);
    for (size_t i = 1; i < count; ++i)
    {
        const float d = squaredDistance(points[i], point);
        if (d < best)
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
