// A particle effect fixed on a unit at an offset in the unit's frame (exhaust, smoke trails): it
// follows the unit's position and heading. The exploding manager advances it; its owner places
// and draws it.
#pragma once

#include "vector2.h"

#include <memory>
#include <string>

class cEmitter;
class cMatrix;

namespace Engine
{
    class iXML;
}

class cSmoke
{
public:
    // The effect named by the element's "name" at the owner's position, its offset from
    // "position"; without the exploding manager, or when it makes none, the smoke is inert.
    cSmoke(Engine::iXML* effect, const Engine::cVector2& ownerPosition);
    virtual ~cSmoke();

    cSmoke(const cSmoke&) = delete;
    cSmoke& operator=(const cSmoke&) = delete;

    // Moves the effect to the offset turned by the owner's rotation plus the owner's position.
    void setPlacement(const Engine::cVector2& ownerPosition, const cMatrix& ownerMatrix);
    // Turns the effect (radians).
    void setAngle(float angle);
    // Draws every particle of the effect.
    void draw();

    cEmitter* getEffect() const { return m_effect.get(); }
    const std::string& getName() const { return m_name; }
    const Engine::cVector2& getOffset() const { return m_offset; }

private:
    Engine::cVector2 m_offset;
    std::unique_ptr<cEmitter> m_effect;
    std::string m_name;
};
