// Barbed wire, energy wire and dome: wire parameters, footprints, health and charges.
#include "game/constructions/wires.h"

#include "common/readranges.h"
#include "game/constructions/constructionsmanager.h"
#include "game/game.h"
#include "game/healthbar.h"

#include "common/shellaccess.h"
#include "effects/emitters/explodingmanager.h"
#include "motion/path.h"

#include "boundedconvert.h"
#include "convert.h"
#include "xml/xml.h"
#include "mathutil.h"

#include <algorithm>

// Builds the wires and the dome from their XML nodes and answers circle hits against them. Each
// constructor takes its level's damage and slowing through the shared base, asks the road once
// whether the spot is on the ground, and derives a radius. The wires test a circle first against
// that radius and then against the turned rectangle, while the dome uses its radius alone. The
// energy wire and dome also lose health to damage, spend charges to refill it, and leave the
// constructions manager when the last charge is gone.
cBaseBarbWire::cBaseBarbWire(Engine::iXML* node, int level)
{
    cArray<float, 3> damage = filledArray<float, 3>(1.0f);
    cArray<float, 3> slow = filledArray<float, 3>(1.0f);
    cArray<float, 3> time = filledArray<float, 3>(3.0f);
    if (node)
    {
        damage.load(node->getAttribute("damage_sec"), 0.0f, readRanges::kMostHitPoints);
        // The factor of a unit's speed on the wire: it slows, never speeds up.
        slow.load(node->getAttribute("slow_coof"), 0.0f, 1.0f);
        time.load(node->getAttribute("slow_time"), 0.0f, readRanges::kMostBattleSeconds);
    }
    m_damagePerSecond = atLevel(damage, level);
    m_slowCoefficient = atLevel(slow, level);
    m_slowTime = atLevel(time, level);
}

// A path that is not a cPath cannot be asked about bridges and counts as ground.
bool isOnGround(cSplinePath* path, const Engine::cVector2& position)
{
    if (!path)
        return false;
    const auto* road = dynamic_cast<const cPath*>(path);
    const unsigned index = path->findNearestPoint(position);
    return !road || !road->isOnBridge(static_cast<float>(index));
}

bool footprintIntersects(const Engine::cVector2& position, const Engine::cVector2& size, float angle, float reach,
                         float x, float y, float r)
{
    const float dx = x - position.x;
    const float dy = y - position.y;
    // Cheap rejection by bounding circles. Circles that only touch do not meet, and written as a
    // negation it also rejects a NaN distance.
    if (!((reach + r) * (reach + r) > dx * dx + dy * dy))
        return false;
    Engine::cVector2 l(dx, dy);
    // The offset is turned into the rectangle's own frame; rotate is given degrees, hence the
    // factor 180/pi.
    l.rotate(angle * 57.29578f);
    const float halfW = size.x / 2.0f;
    const float halfH = size.y / 2.0f;
    // Adding the half sizes makes the rectangle span 0..size on both axes, and the circle is
    // tested as its bounding square. With size.x 40 and r 5, l.x 24 gives 39 < 40 and overlaps,
    // l.x 26 gives 41 and does not.
    return l.y + halfH + r > 0.0f && size.y > l.y + halfH - r && size.x > l.x + halfW - r && l.x + halfW + r > 0.0f;
}

// The construction base is built first, so getOwnerLevel() and getSize() are ready for the later
// initialisers. Half the diagonal encloses the rectangle at any angle.
cBarbWire::cBarbWire(Engine::iXML* node, const Engine::cVector2& position, cTowerBase* owner, cSplinePath* path)
    : cEngineeringConstruction(node, position, owner, path)
    , cBaseBarbWire(node, getOwnerLevel())
    , m_onGround(isOnGround(path, position))
    , m_radius(getSize().length() * 0.5f)
{
}

bool cBarbWire::intersectsCircle(float x, float y, float radius)
{
    return footprintIntersects(m_position, m_size, m_angle, m_radius, x, y, radius);
}

namespace
{
    float readHealth(Engine::iXML* node, int level)
    {
        cArray<unsigned int, 3> hp = filledArray<unsigned int, 3>(50u);
        if (node)
            hp.load(node->getAttribute("hp"), 0u, static_cast<unsigned int>(readRanges::kMostHitPoints));
        // Levels outside 1..3 take the nearest entry: 0 reads the first, 7 the third.
        const int index = std::clamp(level, 1, 3) - 1;
        return static_cast<float>(hp[index]);
    }
}

// m_maxHealth copies m_health, so m_health must stay declared before it in the class.
cBU_EnergoWire::cBU_EnergoWire(Engine::iXML* node, const Engine::cVector2& position, cTowerBase* owner,
                               cSplinePath* path, int level)
    : cEngineeringConstruction(node, position, owner, path)
    , cBaseBarbWire(node, level)
    , m_onGround(isOnGround(path, position))
    , m_health(readHealth(node, level))
    , m_maxHealth(m_health)
    , m_healthBar(std::make_unique<cHealthBar>())
    , m_radius(getSize().length() * 0.5f)
    , m_path(path)
{
    if (node)
    {
        const std::wstring offset = node->getAttribute("health_bar_offset");
        if (!offset.empty())
        {
            // Starts from the default offset, so a component the parser does not write keeps it.
            float values[2] = {m_healthBarOffset.x, m_healthBarOffset.y};
            wstringToFloat2Within(values, offset, -1.0e6f, 1.0e6f);
            m_healthBarOffset = Engine::cVector2(values[0], values[1]);
        }
    }
}

// Defined here, where cHealthBar is complete, as unique_ptr needs to delete it.
cBU_EnergoWire::~cBU_EnergoWire() = default;

int cBU_EnergoWire::getHealthPercent()
{
    // Truncated, so 0.4 of 50 health shows as 0 percent while the wire still stands.
    return m_maxHealth > 0.0f ? Engine::truncateToInt(m_health / m_maxHealth * 100.0f) : 0;
}

void cBU_EnergoWire::takeDamage(float damage, const Engine::cVector2& hitPosition, int, cTowerBase*)
{
    if (m_health > 0.0f)
        if (cExplodingManager* effects = getExplodingManager())
            effects->explode("hit_tower", &hitPosition, false);
    // The exact comparison works because full health is a copy of m_maxHealth. At 50 of 50 a hit
    // of 80 leaves 1; the next one depletes it.
    if (m_health == m_maxHealth)
        m_health = std::max(m_maxHealth - damage, 1.0f);
    else
        m_health -= damage;
    if (m_health > 0.0f)
        return;
    if (getCharges() > 1)
    {
        setCharges(getCharges() - 1);
        // Damage beyond the depleted charge is dropped, not carried into the new one.
        m_health = m_maxHealth;
        return;
    }
    destroy();
    // Kept last: no member is touched after the manager has been told to remove this object.
    if (cConstructionsManager* manager = getConstructionsManager())
        manager->removeBaseConstruction(this, false);
}

void cBU_EnergoWire::draw()
{
    cEngineeringConstruction::draw();
    m_healthBar->drawForConstruction(this);
}

bool cBU_EnergoWire::intersectsCircle(float x, float y, float radius)
{
    return footprintIntersects(m_position, m_size, m_angle, m_radius, x, y, radius);
}

// The constructor only stores the path; the offset along it stays 0 until this call. A null path
// keeps the former one.
void cBU_EnergoWire::attachToPath(cSplinePath* path)
{
    if (!path)
        return;
    m_path = path;
    m_pathOffset = static_cast<float>(path->findNearestPoint(m_position));
    Engine::cVector2 point;
    path->getPointAt(m_pathOffset, point);
    m_lateralOffset = m_position - point;
}

namespace
{
    float readSelfRadius(Engine::iXML* node, float fallback)
    {
        float radius = fallback;
        if (node)
        {
            const std::wstring text = node->getAttribute("self_radius");
            if (!text.empty())
                wstringToFloatWithin(radius, text, 0.0f, 100000.0f);
        }
        return radius;
    }
}

cBU_Dome::cBU_Dome(Engine::iXML* node, const Engine::cVector2& position, cTowerBase* owner, cSplinePath* path,
                   int level)
    : cBU_EnergoWire(node, position, owner, path, level)
{
    // Replaces the half diagonal set by the base constructor; the collision and target radii
    // follow it.
    m_radius = readSelfRadius(node, m_radius);
}

bool cBU_Dome::intersectsCircle(float x, float y, float radius)
{
    const float dx = x - m_position.x;
    const float dy = y - m_position.y;
    return (m_radius + radius) * (m_radius + radius) > dx * dx + dy * dy;
}
