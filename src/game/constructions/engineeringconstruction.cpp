// The construction base: settings, flight, landing, destruction and crushing damage.
#include "game/constructions/engineeringconstruction.h"

#include "common/gamesoundmanager.h"
#include "common/readranges.h"
#include "game/collisionobject.h"
#include "game/enemies/tankbase.h"
#include "game/game.h"
#include "game/towers/heldtower.h"
#include "game/towers/towerbase.h"

#include "common/shellaccess.h"
#include "common/towershierarchy.h"
#include "effects/emitters/explodingmanager.h"
#include "motion/splinepath.h"

#include "boundedconvert.h"
#include "convert.h"
#include "xml/xml.h"
#include "mathutil.h"

#include <cstdio>

namespace
{
    // An empty attribute counts as no setting, so a word in the XML can replace a default but
    // cannot blank it.
    std::string readWord(Engine::iXML* node, const char* name, const std::string& fallback)
    {
        const std::wstring text = node->getAttribute(name);
        if (text.empty())
            return fallback;
        std::string out;
        wstringToString(out, text);
        return out;
    }
}

// The base members are filled in a fixed order: the owner gives level, node and flight start, then
// the flight length gives the scale rate, and the level picks the damage from its per-level array.
cEngineeringConstruction::cEngineeringConstruction(Engine::iXML* node, const Engine::cVector2& position,
                                                   cTowerBase* owner, cSplinePath* path)
    : m_position(position)
    , m_flightPosition(position)
    , m_owner(owner)
{
    // Level and node are copied from the tower now, so the damage sums keep working after the
    // tower is gone. A thrown construction starts hidden at the tower and waits for
    // startDeployment(); without an owner it is visible at its resting point, with level 0.
    if (cTowerBase* live = getOwnerIfLive())
    {
        m_ownerLevel = live->getLevel();
        m_ownerNode = live->getNode();
        m_flightPosition = live->getPosition();
        m_visible = false;
    }
    if (node)
    {
        Engine::iXML* viewNode = nullptr;
        // The dynamic view wins when the node has both children. With neither, m_view stays null,
        // which draw() and the landing both check for.
        if (node->getChild("dynamic_view", viewNode) && viewNode)
            m_view = std::make_unique<cSpriteMovableEffectView>(viewNode);
        else if (node->getChild("static_view", viewNode) && viewNode)
            m_view = std::make_unique<cSpriteAndStaticEffectView>(viewNode, this, path);
    }
    const float distance = (m_position - m_flightPosition).length();
    // The scale has to gain 1 over the first half of the flight. For 200 units the rate is 1 / 100
    // = 0.01 per unit, so it grows from 1 to 2 by unit 100. A zero distance would divide by zero
    // and gets rate 0.
    m_scaleRate = distance > 0.0f ? 1.0f / (0.5f * distance) : 0.0f;
    cArray<float, 3> damage = filledArray<float, 3>(10.0f);
    if (node)
    {
        const std::wstring size = node->getAttribute("size");
        if (!size.empty())
        {
            float values[2] = {m_size.x, m_size.y};
            wstringToFloat2Within(values, size, 0.0f, 100000.0f);
            m_size = Engine::cVector2(values[0], values[1]);
        }
        m_dustName = readWord(node, "dust_name", m_dustName);
        m_deploymentSound = readWord(node, "deployment_sound", m_deploymentSound);
        m_destructionEffect = readWord(node, "destruction_effect", m_destructionEffect);
        m_destructionSound = readWord(node, "destruction_sound", m_destructionSound);
        // A share of a pushing vehicle's health (1 is all of it), times its hit coefficient.
        damage.load(node->getAttribute("damage"), 0.0f, readRanges::kMostCoefficient);
    }
    // The level wraps around the three entries: level 2 reads the last one, level 3 the first
    // again.
    m_damage = atLevel(damage, m_ownerLevel);
}

cEngineeringConstruction::~cEngineeringConstruction() = default;

void cEngineeringConstruction::draw()
{
    if (!m_visible || !m_view)
        return;
    const Engine::cVector2& at = m_deploying ? m_flightPosition : getPosition();
    m_view->draw(at.x, at.y, m_angle, m_scale);
}

// Flies straight towards m_position, measuring the remaining distance anew in each call, so a
// setPosition() during the flight moves the landing point too.
void cEngineeringConstruction::update(float dt)
{
    if (!m_deploying)
    {
        m_scale = 1.0f;
        return;
    }
    const float distance = (m_position - m_flightPosition).length();
    float step = dt * 100.0f;
    // The comparison is strict: a step that exactly reaches the spot lands on the next call with a
    // positive dt. With dt 0.05 the step is 5; if 3 units remain it lands, and the step is cut to
    // 3 so that it does not overshoot.
    if (step > distance)
    {
        m_deploying = false;
        if (m_view)
            m_view->land();
        if (cGameSoundManager* sounds = getGameSoundManager())
            sounds->play(m_deploymentSound, false);
        if (cExplodingManager* effects = getExplodingManager())
            effects->explode(m_dustName.c_str(), &m_position, false);
        step = distance;
    }
    // At zero distance the move vector has no direction to be given a length.
    if (step == 0.0f)
        return;
    Engine::cVector2 move = m_position - m_flightPosition;
    move.setLength(step);
    m_flightPosition = m_flightPosition + move;
    m_scale += m_scaleRate * step;
    // Passing the peak turns the rate negative, so the second half of the flight shrinks the
    // sprite back. The lower branch stops rounding from taking it below normal size.
    if (m_scale > 2.0f)
    {
        m_scale = 2.0f;
        m_scaleRate = -m_scaleRate;
    }
    else if (m_scale < 1.0f)
        m_scale = 1.0f;
}

void cEngineeringConstruction::destroy()
{
    // Cleared ahead of the guard, so a repeated call still leaves no charges.
    m_charges = 0;
    if (m_destroyed)
        return;
    if (cGameSoundManager* sounds = getGameSoundManager())
        sounds->play(m_destructionSound, false);
    m_destroyed = true;
    if (cExplodingManager* effects = getExplodingManager())
        effects->explode(m_destructionEffect.c_str(), &m_position, false);
}

// Sets only the flags. The start point must already be in m_flightPosition, from the constructor
// or setFlightPosition().
void cEngineeringConstruction::startDeployment()
{
    m_visible = true;
    m_deploying = true;
}

cTowerBase* cEngineeringConstruction::getOwnerIfLive() const
{
    return getHeldTower(m_owner);
}

float cEngineeringConstruction::getDamageFor(int unitKind) const
{
    // Uses the stored node and level, not the live tower, so a sold owner still counts. Without a
    // node the coefficient is 1.
    const float coefficient = m_ownerNode ? m_ownerNode->getHitCoefficient(m_ownerLevel, unitKind) : 1.0f;
    return m_damage * coefficient;
}

void cEngineeringConstruction::damageOnDeath(iCollisionObject* vehicle)
{
    if (!vehicle)
        return;
    // Pushers are the ground vehicles, which carry this face in front of their unit part.
    auto* tank = dynamic_cast<cTankBase*>(vehicle);
    if (!tank)
        return;
    cEnemyBase* enemy = tank;
    const float coefficient = m_ownerNode ? m_ownerNode->getHitCoefficient(m_ownerLevel, enemy->getType()) : 1.0f;
    const float percent = m_damage * coefficient;
    // With m_damage 0.3, coefficient 1.5 and maximum health 200, the share is 0.45 and the vehicle
    // takes 90. Current health plays no part.
    const float amount = enemy->getMaxHealth() * percent;
    const Engine::cVector2 noPoint;
    // The tower passed along is null once the owner is gone; the damage is dealt all the same.
    enemy->takeDamage(amount, noPoint, kDamageDirect, getOwnerIfLive());
    char line[160];
    std::snprintf(line, sizeof line,
                  "enemy damaged by construction death. enemy max_health %d, percent %f, result damage %f",
                  Engine::truncateToInt(enemy->getMaxHealth()), percent, amount);
    (void)line;
}
