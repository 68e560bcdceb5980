// The aircraft's and interceptors' cannons: factories by "type", the interceptors' per-level
// values and their tower bullets.
#include "game/aircraft/aircraftcannons.h"

#include "game/bullets/bulletbase.h"
#include "game/bullets/bulletsmanager.h"
#include "game/aircraft/interceptor.h"
#include "game/aircraft/interceptorsmanager.h"
#include "game/game.h"
#include "game/towers/towerbase.h"

#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "xml/xml.h"

#include <climits>

namespace
{
    // The element's "type", or -1 when it has none that reads as a number.
    int cannonType(Engine::iXML* element)
    {
        // A missing, unreadable or larger number ends up as -1, which matches no role in either
        // factory, so the element yields no cannon and the factories return null.
        unsigned type = 0;
        // A kind compared only for equality.
        if (!element || !wstringToUIntWithin(type, element->getAttribute("type"), 0u, UINT_MAX))
            return -1;
        return type <= 1 ? static_cast<int>(type) : -1;
    }
}

cCannon* createAircraftCannon(Engine::iXML* element)
{
    switch (cannonType(element))
    {
    case kCannonRoleMain:
        return new cAircraftMainCannon(element);
    case kCannonRoleSecond:
        return new cAircraftSecondCannon(element);
    default:
        Engine::debugLog("(WW) aircraft cannon without a type 0 or 1 skipped");
        return nullptr;
    }
}

cCannon* createInterceptorCannon(Engine::iXML* element, cTowerBase* ownerTower)
{
    switch (cannonType(element))
    {
    case kCannonRoleMain:
        return new cInterceptorMainCannon(element, ownerTower);
    case kCannonRoleSecond:
        return new cInterceptorSecondCannon(element, ownerTower);
    default:
        return nullptr;
    }
}

cInterceptorBaseCannon::cInterceptorBaseCannon(Engine::iXML* element, cTowerBase* ownerTower)
    : cAircraftMainCannon(element), m_ownerTower(ownerTower)
{
    // The durations are set here because virtual calls made while the base class is constructed do
    // not reach this class's overrides. Both getters read the level through m_ownerTower, which
    // the initialiser list has already set.
    m_reload.setDuration(getAttackPeriod());
    m_nextBullet.setDuration(getNextBulletDelay());
}

int cInterceptorBaseCannon::level() const
{
    // Without a tower the level is 0, so the per-level arrays answer with their first entry.
    return m_ownerTower ? m_ownerTower->getLevel() : 0;
}

float cInterceptorBaseCannon::getAttackRadius()
{
    if (!m_ownerTower)
        return m_attackRadius[0];
    // The skill bonus is a fraction added to 1: a radius of 200 with a bonus of 0.1 becomes 220.
    // It is asked for on each call, so a change of level or skill counts at once.
    return m_attackRadius[level()] * (1.0f + m_ownerTower->getSkillBonus(kSkillRadius));
}

float cInterceptorBaseCannon::getAttackPeriod()
{
    if (!m_ownerTower)
        return m_attackPeriod[0];
    return m_attackPeriod[level()] * (1.0f + m_ownerTower->getSkillBonus(kSkillAttackSpeed));
}

float cInterceptorBaseCannon::getHalfAttackSector()
{
    return m_halfAttackSector[level()];
}

unsigned cInterceptorBaseCannon::getBulletsPerBurst()
{
    return m_bulletsPerBurst[level()];
}

float cInterceptorBaseCannon::getNextBulletDelay()
{
    return m_nextBulletDelay[level()];
}

void cInterceptorBaseCannon::fireAt(const Engine::cVector2& aimPoint)
{
    // Without its tower the burst still counts down, but no bullet is made.
    if (!m_ownerTower)
        return;
    cBulletsManager* bullets = getBulletsManager();
    if (!bullets)
        return;
    // The level is held at 0 or above before the cast, since -1 as unsigned would become a huge
    // level. The bullet is tied to the tower, not to the plane that carries the cannon.
    const int towerLevel = level();
    if (cBulletBase* bullet = bullets->createBullet(m_bulletName, m_worldPosition, aimPoint, m_ownerTower->getNode(),
                                                    static_cast<unsigned>(towerLevel < 0 ? 0 : towerLevel), m_target))
        bullet->setSourceTower(m_ownerTower);
}

bool cInterceptorMainCannon::aim(float dt)
{
    // The barrel turns all the same; it fires only while this tower's plane fights the target.
    const bool aimed = cInterceptorBaseCannon::aim(dt);
    cInterceptorsManager* interceptors = getInterceptorsManager();
    if (!aimed || !interceptors)
        return false;
    // The plane is looked up by tower and target together, so another tower's plane fighting the
    // same aircraft does not release this cannon. A plane still on its way to the battle gives
    // false.
    const cInterceptor* plane = interceptors->findByTarget(m_ownerTower, m_target);
    return plane && plane->getState() == cInterceptor::kStateBattle;
}
