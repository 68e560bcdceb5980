// A crossroad: a circle where roads cross. It finds the stretches of every road that run through
// the circle, gives stretches entering at the same spot one branch, and admits collision objects
// from one branch at a time.
#pragma once

#include "vector2.h"

#include <vector>

class cSplinePath;
class iCollisionObject;

class cCrossroad
{
public:
    // One run of a road through the circle: spline indices [first, after), and its branch.
    struct sStretch
    {
        const cSplinePath* path;
        int first;
        int after;
        int branch;
    };

    // Builds the stretches over the roads in their order (null or empty roads are skipped).
    cCrossroad(int id, float x, float y, float radius, const std::vector<cSplinePath*>& paths);

    // Admission test: true when the object may advance. Entering counts it and gives it this
    // crossroad's id; leaving (out of the circle while holding it) releases it.
    bool allows(iCollisionObject* object);
    // Occupancy - 1 (never below 0) and the object holds no crossroad any more.
    void release(iCollisionObject* object);
    void reset() { m_occupancy = 0; }

    int getId() const { return m_id; }
    int getOccupancy() const { return m_occupancy; }
    int getCurrentBranch() const { return m_currentBranch; }
    // Records in the roads' order, each road's in the order along it.
    const std::vector<sStretch>& getStretches() const { return m_stretches; }

private:
    std::vector<sStretch> m_stretches;
    int m_currentBranch = 0;
    Engine::cVector2 m_centre;
    float m_radius;
    int m_occupancy = 0;
    int m_id;
};
