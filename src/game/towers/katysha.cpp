// The rocket launcher's salvo: its plan on the enemy's road, its steps and its target markers.
#include "game/towers/katysha.h"

#include "common/gamestate.h"
#include "common/readranges.h"
#include "common/shellaccess.h"
#include "common/xmlrelease.h"
#include "convert.h"
#include "effects/emitters/emitter.h"
#include "effects/emitters/explodingmanager.h"
#include "ember/emberparticles.h"
#include "game/bullets/bulletbase.h"
#include "game/bullets/bulletsmanager.h"
#include "game/enemies/enemybase.h"
#include "game/game.h"
#include "game/towers/gunanimated.h"
#include "gfx/gfxanimation.h"
#include "motion/splinepath.h"
#include "xml/xml.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
    // Replaces the base gun's aimed bursts with a salvo spread along the enemy's road. update()
    // lets aimAtTarget() fix the road and the salvo's centre, turns the barrel during the aiming
    // time, then calls salvoStep() for the centre rocket and for each pair around it.
    // m_aimDistance is that centre, counted in road points, and m_pairIndex is the step reached;
    // draw() uses both for the markers. m_salvoTimer serves first as the aiming time and then as
    // the gap between steps.
    constexpr float kRadiansToDegrees = 57.29578f;
    // The speed a rocket keeps when the bullet type gives none.
    constexpr float kDefaultSpeed = 100.0f;
    // The most rockets of a salvo.
    constexpr unsigned kMostShells = 100;
    // The most target markers drawn either side of the salvo's centre.
    constexpr unsigned kMaxMarkers = 64;
}

cKatysha::cKatysha(Engine::iXML* element, cTowerBase* tower) : cGun(element, tower)
{
    m_aimingTime.fill(10.0f);
    m_shells.fill(3);
    m_deltaTime.fill(0.3f);
    m_range.fill(10.0f);
    m_speed.fill(kDefaultSpeed);
    std::string areaName;
    if (element)
    {
        m_aimingTime.load(element->getAttribute("aiming_time"), 0.0f, readRanges::kMostBattleSeconds);
        m_shells.load(element->getAttribute("shells"), 0u, kMostShells);
        m_deltaTime.load(element->getAttribute("delta_time"), 0.0f, readRanges::kMostBattleSeconds);
        wstringToString(m_launchEffectName, element->getAttribute("fire_name"));
        wstringToString(areaName, element->getAttribute("target_area_ember_name"));
    }
    Engine::iXML* bullets = getExistingXml("game/bullets.xml");
    Engine::iXML* type = nullptr;
    // The base constructor has already read m_bulletName. Range and speed come from the bullet
    // type, so the spacing follows the rocket's own range; without the type the defaults stay.
    if (bullets && !m_bulletName.empty() && bullets->getChild(m_bulletName, type) && type)
    {
        m_range.load(type->getAttribute("range"), 0.0f, readRanges::kMostScreenUnits);
        // Above 0: a speed of 0 never arrives (and divides the flight time by zero).
        m_speed.load(type->getAttribute("speed"), 1.0f, readRanges::kMostScreenUnits);
    }
    cExplodingManager* effects = getExplodingManager();
    if (effects && !areaName.empty())
    {
        const Engine::cVector2 origin;
        m_targetAreaEffect = effects->createEmitter(areaName.c_str(), &origin, false);
    }
}

cKatysha::~cKatysha()
{
    delete m_targetAreaEffect;
}

void cKatysha::setTarget(cEnemyBase* enemy)
{
    // During a salvo the angle belongs to the road point picked by aimAtTarget(), and the base
    // method would overwrite it.
    if (!m_aiming)
        cGun::setTarget(enemy);
}

void cKatysha::aimAtTarget(cEnemyBase* enemy)
{
    if (!enemy || !enemy->getPath())
        return;
    const float r = m_range[m_level];
    const unsigned n = m_shells[m_level];
    const float t = m_aimingTime[m_level];
    // No rockets, no salvo.
    if (n == 0)
        return;
    const float half = kSpacingPerRange * r * static_cast<float>(n);
    m_targetPath = enemy->getPath();
    const float distance = (enemy->getPosition() - m_worldPosition).length();
    // Predicts the enemy's road offset at impact, less half a salvo. At distance 200, rocket speed
    // 100, aiming time 10, enemy speed 3, offset 40 and half 15 this is (2 + 10) * 3 + 40 - 15 =
    // 61.
    const float m = (distance / m_speed[m_level] + t) * enemy->getSpeed() + (enemy->getPathOffset() - half);
    const float count = static_cast<float>(m_targetPath->getPointsCount());
    m_aimDistance = m;
    // Keeps the whole salvo on the road. With the centre at 61, half 15 and 70 points, 76 passes
    // the end, so the centre moves back to 55.
    if (m - half < 0.0f)
        m_aimDistance = half;
    else if (m + half > count)
        m_aimDistance = count - half;
    m_salvoTimer = t;
    // From here on the steps use the stored road and centre, not the enemy.
    m_aiming = true;
    Engine::cVector2 point;
    if (m_targetPath->getPointAt(m_aimDistance, point))
        m_targetAngle = (point - m_worldPosition).getAngle();
}

void cKatysha::update(float dt)
{
    if (!getRunningMission())
        return;
    m_recoil->update(dt);
    bool ready = false;
    cGameState* state = getGameState();
    if (!(state && state->isPaused()))
    {
        // The salvo has its own reload; the base update() and its burst timer are not run.
        if (m_salvoReload > 0.0f)
            m_salvoReload -= dt;
        else
            ready = true;
        m_salvoTimer -= dt;
    }
    if (m_aiming)
        turnBarrel(dt);
    else if (m_salvoReload - m_aimingTime[m_level] < 0.0f && m_target)
        aimAtTarget(m_target);
    if (m_aiming && ready && m_salvoTimer < 0.0f)
        salvoStep();
    updateShake(dt);
}

bool cKatysha::launch(const Engine::cVector2& offset, const Engine::cVector2& launchEffectOffset, float pathIndex,
                      float flight)
{
    Engine::cVector2 point;
    // A point off the road launches nothing, neither rocket nor effect; salvoStep() still counts
    // the step.
    if (!m_targetPath || !m_targetPath->getPointAt(pathIndex, point))
        return false;
    const float degrees = -(m_angle * kRadiansToDegrees);
    Engine::cVector2 from = offset;
    // Offsets are given for an unturned barrel, so they are rotated first and moved to the gun's
    // position after.
    from.rotate(degrees);
    from = from + m_worldPosition;
    if (cBulletsManager* bullets = getBulletsManager())
    {
        // No enemy is passed: the rocket is sent to a fixed point on the road.
        if (cBulletBase* rocket = bullets->createBullet(m_bulletName, from, point, m_node, m_level, nullptr))
        {
            // The tower is credited with the hits; the base upgrades' damage bonus is the guns'
            // aimed shots', not the salvo's.
            rocket->setSourceTower(m_tower);
            // Gives both rockets of a pair the same flight time. For a flight of 3 seconds a point
            // 330 away needs speed 110, where the centre at 300 needs 100.
            if (flight > 0.0f)
                rocket->setSpeed((point - from).length() / flight);
        }
    }
    cExplodingManager* effects = getExplodingManager();
    if (effects && !m_launchEffectName.empty())
    {
        Engine::cVector2 at = launchEffectOffset;
        at.rotate(degrees);
        at = at + m_worldPosition;
        if (cEmitter* effect = effects->explode(m_launchEffectName.c_str(), &at, false))
            effect->setAngle(m_angle);
    }
    return true;
}

void cKatysha::salvoStep()
{
    const unsigned n = m_shells[m_level];
    if (n == 0 || !m_targetPath)
    {
        m_aiming = false;
        m_pairIndex = 0;
        return;
    }
    int w = 0;
    int h = 0;
    if (gfxAnimation2* barrel = m_recoil->getAnimation())
    {
        w = barrel->getDrawnWidth();
        h = barrel->getDrawnHeight();
    }
    const float halfWidth = static_cast<float>(w) / 2.0f;
    // Whole rows: the barrel's height split among the shells (n is above 0 here).
    const float row = static_cast<float>(static_cast<int64_t>(h) / (2 * static_cast<int64_t>(n))) * static_cast<float>(m_pairIndex);
    Engine::cVector2 centre;
    float flight = 0.0f;
    if (m_targetPath->getPointAt(m_aimDistance, centre))
        flight = (centre - m_worldPosition).length() / m_speed[m_level];
    if (m_pairIndex == 0)
        launch(Engine::cVector2(halfWidth, row), Engine::cVector2(-halfWidth, row), m_aimDistance, 0.0f);
    else
    {
        // Steps outward evenly from the centre, by the same formula as the markers in draw().
        const float spacing = 2.0f * m_range[m_level] * kSpacingPerRange * static_cast<float>(m_pairIndex);
        launch(Engine::cVector2(halfWidth, -row), Engine::cVector2(-halfWidth, -row), m_aimDistance - spacing, flight);
        launch(Engine::cVector2(halfWidth, row), Engine::cVector2(-halfWidth, row), m_aimDistance + spacing, flight);
    }
    m_salvoTimer = m_deltaTime[m_level];
    m_pairIndex += 1;
    // Five shells take three steps, 1 + 2 + 2 rockets, and end when 2 * 3 - 1 reaches 5. An even
    // count fills its last pair, so four shells also launch five.
    if (2 * static_cast<int64_t>(m_pairIndex) - 1 >= static_cast<int64_t>(n))
    {
        m_aiming = false;
        // The reload starts when the salvo ends, unlike the base gun's, and takes the attack speed
        // in force at that moment.
        m_salvoReload = m_reloadTime;
        m_pairIndex = 0;
    }
}

void cKatysha::draw(int part, float scale)
{
    cGun::draw(part, scale);
    if (!m_targetAreaEffect)
        return;
    const float r = m_range[m_level];
    if (m_targetAreaEffect->getEffect())
        m_targetAreaEffect->getEffect()->SetScale(r * 2.0f / 106.0f);
    // The markers show only while aiming and vanish once the first rocket has left.
    if (!m_aiming || m_pairIndex != 0 || !m_targetPath)
        return;
    // Markers beyond a long road's length are never drawn; a hostile count must not stall a frame.
    const int half = static_cast<int>(std::min(m_shells[m_level] / 2, kMaxMarkers));
    // Five shells give half 2 and so five markers, one for each rocket's aim point.
    for (int i = -half; i <= half; ++i)
    {
        Engine::cVector2 point;
        if (!m_targetPath->getPointAt(2.0f * r * kSpacingPerRange * static_cast<float>(i) + m_aimDistance, point))
            continue;
        m_targetAreaEffect->setTranslation(point);
        m_targetAreaEffect->draw(-1);
    }
}
