// The cannons' aiming rules: the turning turret, the fixed gun that is always ready, and the
// fixed gun that waits for its target to enter its sector.
#include "game/enemies/cannon.h"

#include "game/target.h"

#include "common/utils.h"

#include <cmath>

namespace
{
    constexpr float kDegree = 0.017453292f;
}

std::unique_ptr<cAimingBase> createAiming(const std::wstring& type, cCannon* cannon)
{
    if (type == L"radius")
        return std::make_unique<cRadiusAiming>(cannon);
    if (type == L"sau")
        return std::make_unique<cSauAiming>(cannon);
    if (type == L"sector")
        return std::make_unique<cSectorAiming>(cannon);
    return nullptr;
}

bool cRadiusAiming::aim(float dt)
{
    float angle = m_cannon->getAngle();
    const bool aimed = rotateTowardsAngle(dt, m_cannon->getTargetAngle(), kDegree, m_cannon->getRotationSpeed() * kDegree, angle);
    m_cannon->setAngle(angle);
    return aimed;
}

bool cSauAiming::aim(float)
{
    m_cannon->setAngle(m_cannon->getBaseAngle());
    return true;
}

bool cSectorAiming::aim(float)
{
    m_cannon->setAngle(m_cannon->getBaseAngle());
    iTarget* target = m_cannon->getTarget();
    if (!target)
        return false;
    if (target->getTargetKind() == kTargetConstruction)
        return true;
    const Engine::cVector2 toTarget = target->getPosition() - m_cannon->getWorldPosition();
    // The bearing off the heading, wrapped: 20 degrees off a heading of 170 is 20, not 340.
    const float off = wrapAngleDifference(toTarget.getAngle() - m_cannon->getBaseAngle());
    return std::fabs(off) < m_cannon->getHalfAttackSector() * kDegree && m_cannon->getAttackRadius() > toTarget.length();
}
