// cTroopCarrier: what happens to a unit once it is destroyed. Its wreck stays on the road and
// lets the troops it carries out one by one onto its road, each a new enemy; when the last one
// is out the unit is finished. A unit without troops is finished at once. The carrier's active
// flag is the unit's "destroyed" mark.
#pragma once

#include "game/enemies/unitmodifiers.h"

#include "vector2.h"

#include <cstdint>
#include <memory>

namespace Engine
{
    class iXML;
}

class gfxAnimation;

class cTroopCarrier
{
public:
    // Reads the element's "troop_carrier" child, if any: "count" troops of the unit named by
    // "contain_id", one every "delta_time" seconds, and the wreck "base_destroyed".
    cTroopCarrier(Engine::iXML* description, uint32_t color);
    virtual ~cTroopCarrier();

    cTroopCarrier(const cTroopCarrier&) = delete;
    cTroopCarrier& operator=(const cTroopCarrier&) = delete;

    // The unit was destroyed on that road at that offset (struck: by the security strike).
    void activate(int pathId, float pathOffset, bool struck);
    bool isActive() const { return m_active; }
    int troopsLeft() const { return m_count; }
    // Lets the next troop out when its time has come.
    void update(float dt);
    // The wreck, while troops are inside.
    void draw(const Engine::cVector2& position, float angle);
    // The owning unit's modifiers, handed to every troop released.
    void setModifiers(const sUnitModifiers& modifiers) { m_modifiers = modifiers; }

    int getUnitType() const { return m_unitType; }
    float getInterval() const { return m_interval; }

private:
    bool m_active = false;
    uint32_t m_color = 0;
    int32_t m_pathId = 0;
    float m_pathOffset = 0.0f;
    bool m_struck = false;
    int32_t m_unitType = -1;
    int32_t m_count = 0;
    float m_interval = 0.0f;
    float m_timeLeft = 0.0f;
    std::unique_ptr<gfxAnimation> m_wreck;
    sUnitModifiers m_modifiers;
};
