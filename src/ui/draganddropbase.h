// cVerticalHorizontalDragAdnDropBase: tells a drag that lifts an item from a drag that scrolls a
// list by the direction of the pointer's movement: once the pointer has moved far enough after a
// press, the movement is tested against an angular sector (a mirrored pair of directions), and
// from then on the movement of each frame is reported until the release.
#pragma once

#include "vector2.h"

namespace Engine
{
    class iXML;
}

class cVerticalHorizontalDragAdnDropBase
{
public:
    enum
    {
        kUndecided = 0,
        kOutsideSector = 1,
        kInsideSector = 2,
    };

    // Everything 0; with a node, "sector_start" and "sector_end" (degrees) and
    // "distance_to_change_list_state".
    explicit cVerticalHorizontalDragAdnDropBase(Engine::iXML* node);
    virtual ~cVerticalHorizontalDragAdnDropBase() = default;

    // Once per frame: follows pointer 0 (the time step plays no part).
    virtual void update(float dt);
    // The decision for a pointer position: undecided below the distance, else inside or
    // outside the sector.
    void classify(const Engine::cVector2& pointer);

    int m_state = kUndecided;
    // The press point while undecided, then the pointer of the last update; (0, 0) is none.
    Engine::cVector2 m_point;
    float m_distance = 0.0f;
    // Radians.
    float m_sectorStart = 0.0f;
    float m_sectorEnd = 0.0f;
    // The pointer's movement at the last update after the decision.
    Engine::cVector2 m_delta;
};
