// An animated picture fixed on a unit at an offset in the unit's frame (rotors, turrets, crew):
// it turns and moves with its owner.
#pragma once

#include "vector2.h"

#include <cstdint>
#include <memory>

class cMatrix;
class gfxAnimation2;

namespace Engine
{
    class iXML;
}

class cAnimParts
{
public:
    // The picture from the part element, playing; the offset from its "position".
    explicit cAnimParts(Engine::iXML* part);
    virtual ~cAnimParts();

    cAnimParts(const cAnimParts&) = delete;
    cAnimParts& operator=(const cAnimParts&) = delete;

    // Places the part on its owner: the offset turned by the owner's rotation, plus the owner's
    // position; the part takes the owner's angle (radians).
    void setPlacement(const Engine::cVector2& ownerPosition, float angle, const cMatrix& ownerMatrix);
    void update(float dt);
    // The picture at the part's place and angle, scaled.
    void draw(float scale);
    void setColor(uint32_t argb);

    const Engine::cVector2& getOffset() const { return m_offset; }
    const Engine::cVector2& getWorldPosition() const { return m_worldPosition; }
    float getAngle() const { return m_angle; }
    gfxAnimation2* getAnimation() const { return m_animation.get(); }

private:
    std::unique_ptr<gfxAnimation2> m_animation;
    float m_angle = 0.0f;
    Engine::cVector2 m_offset;
    Engine::cVector2 m_worldPosition;
};

// An offset in a unit's frame turned by the unit's rotation matrix (its translation left out)
// and moved to the unit's position.
Engine::cVector2 placeOnOwner(const Engine::cVector2& offset, const Engine::cVector2& ownerPosition, const cMatrix& ownerMatrix);
