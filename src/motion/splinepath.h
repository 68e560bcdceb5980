// A road of a world: a few base points turned into a dense polyline of spline points, about
// half a unit apart, along a uniform cubic B-spline. Units move by a fractional index into it
// (12.25 lies a quarter of the way from spline point 12 to 13).
#pragma once

#include "vector2.h"

#include <vector>

class cSplinePath
{
public:
    cSplinePath() = default;
    // Room reserved for that many base points.
    explicit cSplinePath(unsigned capacity);
    virtual ~cSplinePath() = default;

    void addBasePoint(const Engine::cVector2& point);
    // Inserts the point after its nearest base point (the first of equals); returns its index.
    int insertBasePoint(const Engine::cVector2& point);
    // Replaces a base point; an index out of range does nothing.
    void setBasePoint(unsigned index, float x, float y);
    // Removes a base point; an index out of range does nothing.
    void removeBasePoint(unsigned index);
    unsigned getBasePointsCount() const;
    const std::vector<Engine::cVector2>& getBasePoints() const { return m_basePoints; }

    // Extends the base points at both ends (with three or more) and appends the spline points;
    // fewer than four base points after that leave the spline empty. Always true.
    bool build();
    // Builds afresh from the base points as they are now, and keeps them unextended.
    bool rebuild();
    // Empties both arrays.
    void clear();
    // Takes the base and spline points of a road that build() made from the base points this
    // one holds: what build() would give here, without the work.
    void copyBuilt(const cSplinePath& built);

    unsigned getPointsCount() const;
    // Spline point index; false (out untouched) when it is not below the count.
    bool getPoint(unsigned index, Engine::cVector2& out) const;
    // The point at a fractional index, linear between neighbours (the last point past it);
    // false (out untouched) for an index below 0, not finite, or not below the count.
    bool getPointAt(float index, Engine::cVector2& out) const;
    // The angle (radians) of the segment ending at spline point index (1 for 0, the last one
    // beyond the end); 0 with fewer than four spline points.
    float getDirectionAt(unsigned index) const;
    // The nearest spline point (the first of equals); 0 for an empty spline.
    unsigned findNearestPoint(const Engine::cVector2& point) const;
    // The nearest spline point found by walking downhill forwards, then backwards, from start.
    unsigned findNearestPointFrom(const Engine::cVector2& point, unsigned start) const;
    // The point at parameter t of the segment on base points segment .. segment + 3; out is
    // untouched when the segment has no four base points.
    void evaluateSegment(unsigned segment, float t, Engine::cVector2& out) const;

protected:
    std::vector<Engine::cVector2> m_basePoints;
    std::vector<Engine::cVector2> m_splinePoints;
};
