// The base mine: its settings, drawing and trigger and damage circles.
#include "game/constructions/basemine.h"

#include "common/readranges.h"
#include "game/constructions/wires.h"
#include "game/healthbar.h"

#include "common/xmldocuments.h"
#include "gfx/gfxsprite.h"

#include "boundedconvert.h"
#include "convert.h"
#include "xml/xml.h"

#include <cmath>

namespace
{
    // The attribute's number held within min..max; the fallback without one.
    float readFloat(Engine::iXML* node, const char* name, float fallback, float min, float max)
    {
        // A null node takes the same way out as a missing attribute, so the constructor can pass
        // its node on unchecked.
        const std::wstring text = node ? node->getAttribute(name) : std::wstring();
        if (text.empty())
            return fallback;
        float value = fallback;
        // Text that fails to convert and a value that is not finite both give the fallback, never
        // a half-read number.
        if (!wstringToFloatWithin(value, text, min, max) || !std::isfinite(value))
            return fallback;
        return value;
    }
}

// The level picks one entry from each of the three-entry damage and radius arrays. All other
// settings are the same at every level.
cBaseMine::cBaseMine(Engine::iXML* node, const Engine::cVector2& position, cTowerBase* owner, cSplinePath* path,
                     int level)
    : cEngineeringConstruction(node, position, owner, path)
    , m_onGround(isOnGround(path, position))
    , m_chargeBar(std::make_unique<cHealthBar>())
{
    // Both arrays start at 1, so without a node the mine has a blast damage and a damage radius of
    // 1.
    cArray<float, 3> damage = filledArray<float, 3>(1.0f);
    cArray<float, 3> radius = filledArray<float, 3>(1.0f);
    if (node)
    {
        damage.load(node->getAttribute("damage_sec"), 0.0f, readRanges::kMostHitPoints);
        radius.load(node->getAttribute("damage_radius"), 0.0f, readRanges::kMostScreenUnits);
        const std::wstring offset = node->getAttribute("health_bar_offset");
        if (!offset.empty())
        {
            float values[2] = {0.0f, 0.0f};
            wstringToFloat2Within(values, offset, -1.0e6f, 1.0e6f);
            m_chargeBarOffset = Engine::cVector2(values[0], values[1]);
        }
        wstringToString(m_explosionSound, node->getAttribute("explosion_sound"));
        wstringToString(m_explosionEffect, node->getAttribute("explosion_effect"));
        // Both nested elements must exist; otherwise m_sprite stays null and draw() shows at most
        // the charge bar.
        if (Engine::iXML* view = findXmlChild(node, "static_view"))
            if (Engine::iXML* sprite = findXmlChild(view, "sprite_mine"))
                m_sprite = std::make_unique<gfxSprite>(sprite, nullptr);
    }
    m_blastDamage = atLevel(damage, level);
    m_damageRadius = atLevel(radius, level);
    m_reloadTime = readFloat(node, "reload_time", 1.0f, 0.0f, 3600.0f);
    // Without "self_radius" the mine triggers where its footprint lies.
    m_triggerRadius = readFloat(node, "self_radius", getSize().x * 0.5f, 0.0f, 100000.0f);
}

cBaseMine::~cBaseMine() = default;

void cBaseMine::draw()
{
    if (m_sprite)
    {
        m_sprite->setPosition(m_position);
        m_sprite->render();
    }
    // A maximum of zero charges counts as full, which avoids the division and hides the bar. With
    // 2 of 3 charges left the ratio is about 0.67 and the bar shows.
    const float ratio = m_maxCharges != 0 ? static_cast<float>(m_charges) / static_cast<float>(m_maxCharges) : 1.0f;
    m_chargeBarShown = ratio < 1.0f;
    if (m_chargeBarShown)
        m_chargeBar->drawAt(m_position + m_chargeBarOffset, ratio);
}

bool cBaseMine::intersectsCircle(float x, float y, float radius)
{
    const float dx = x - m_position.x;
    const float dy = y - m_position.y;
    // Squares are compared, so no root is needed. Circles that only touch do not count: a trigger
    // radius of 30 and a unit radius of 10 at distance 40 give 1600 > 1600, which is false.
    return (m_triggerRadius + radius) * (m_triggerRadius + radius) > dx * dx + dy * dy;
}

// The same strict test as intersectsCircle, but with the damage radius. The two are independent: a
// unit can be hurt by a blast that another unit triggered.
bool cBaseMine::inDamageRadius(float x, float y, float radius)
{
    const float dx = x - m_position.x;
    const float dy = y - m_position.y;
    return (m_damageRadius + radius) * (m_damageRadius + radius) > dx * dx + dy * dy;
}
