// Classifying a pointer drag by its direction.
#include "ui/draganddropbase.h"

#include "common/pointer.h"
#include "boundedconvert.h"
#include "convert.h"
#include "gui/xmlpoint.h"
#include "xml/xml.h"

namespace
{
    constexpr float kDegreesToRadians = 0.017453292f;
    constexpr float kPi = 3.1415927f;

    bool isNone(const Engine::cVector2& point) { return point.x == 0.0f && point.y == 0.0f; }
}

cVerticalHorizontalDragAdnDropBase::cVerticalHorizontalDragAdnDropBase(Engine::iXML* node)
{
    if (!node)
        return;
    float degrees = 0.0f;
    if (wstringToFloatWithin(degrees, node->getAttribute("sector_start"), -kMaxLayoutDegrees, kMaxLayoutDegrees))
        m_sectorStart = degrees * kDegreesToRadians;
    degrees = 0.0f;
    if (wstringToFloatWithin(degrees, node->getAttribute("sector_end"), -kMaxLayoutDegrees, kMaxLayoutDegrees))
        m_sectorEnd = degrees * kDegreesToRadians;
    wstringToFloatWithin(m_distance, node->getAttribute("distance_to_change_list_state"), 0.0f, kMaxLayoutCoordinate);
}

// The first frame of a press stores the press point, and later frames classify against it until a
// direction is decided. The deciding frame leaves m_point at the press point, so the first m_delta
// afterwards spans the whole movement since the press.
void cVerticalHorizontalDragAdnDropBase::update(float)
{
    Engine::cVector2 pointer;
    if (!isPointerDown(0, &pointer))
    {
        m_point = Engine::cVector2();
        m_state = kUndecided;
        return;
    }
    if (m_state != kUndecided)
    {
        m_delta = Engine::cVector2(pointer.x - m_point.x, pointer.y - m_point.y);
        m_point = pointer;
    }
    else if (!isNone(m_point))
        classify(pointer);
    else
        m_point = pointer;
}

void cVerticalHorizontalDragAdnDropBase::classify(const Engine::cVector2& pointer)
{
    const Engine::cVector2 movement(pointer.x - m_point.x, pointer.y - m_point.y);
    // The distance is measured from the press point, not from the last frame, so a slow drag still
    // adds up to a decision.
    if (movement.length() < m_distance)
    {
        m_state = kUndecided;
        return;
    }
    float low = m_sectorStart;
    float high = m_sectorEnd;
    Engine::cVector2 reference(1.0f, 0.0f);
    // The angle is unsigned: a sector in the lower half stands for its mirror against (-1, 0).
    if (m_sectorStart >= kPi)
    {
        // A sector of 225 to 315 degrees becomes 45 to 135 against (-1, 0): a vertical movement
        // gives 90 and is inside, a purely horizontal one is outside.
        low -= kPi;
        high -= kPi;
        reference = Engine::cVector2(-1.0f, 0.0f);
    }
    const float angle = movement.getAngle(reference);
    // Both bounds are exclusive, so an empty sector (start equal to end) puts every decided drag
    // outside.
    m_state = low < angle && angle < high ? kInsideSector : kOutsideSector;
}
