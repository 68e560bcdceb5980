// cEnemyBase as a target: hits, burning and smoke, and the death sequence with its remains,
// explosions, sounds and reward.
#include "game/enemies/enemybase.h"
#include "game/heldbalance.h"

#include "common/gamesoundmanager.h"
#include "game/collisionobject.h"
#include "game/constructions/constructionsmanager.h"
#include "game/dissolvingmanager.h"
#include "game/enemies/enemymanager.h"
#include "game/enemies/troopcarrier.h"
#include "game/game.h"
#include "game/towers/towerbase.h"

#include "common/appsettings.h"
#include "common/bonusactionsaccess.h"
#include "common/gamestate.h"
#include "common/shellaccess.h"
#include "controls/floatingtext.h"
#include "effects/emitters/emitter.h"
#include "effects/emitters/explodingmanager.h"
#include "motion/path.h"

#include "mathutil.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace
{
    // Applies damage to a unit and carries out the consequences of its death. takeDamage shows the
    // hit, lowers the health by the damage left after the defence and the tower's skill, and calls
    // die when the health reaches zero. die leaves the remains, sets off any carried troops, plays
    // effects and sounds and pays the reward. The unit object is not deleted here: it stays in the
    // enemy manager's list until that manager's update removes it.
    const char* hitEffect(int unitClass, int type)
    {
        switch (unitClass)
        {
        case kUnitInfantry:
            return "hit_soldier";
        case kUnitHeavyVehicle:
            return type == 10 ? "hit_tecnics_without_pause" : "hit_tecnics";
        case kUnitAircraft:
            return "hit_air";
        default:
            return "hit_tecnics";
        }
    }

    const char* explosionEffect(int unitClass, int type)
    {
        switch (unitClass)
        {
        case kUnitInfantry:
            return "exploding_soldier";
        case kUnitHeavyVehicle:
            return type == 10 ? "exploding_technics_without_pause" : "exploding_technics";
        case kUnitAircraft:
            return "exploding_planes";
        default:
            return "exploding_technics";
        }
    }
}

void cEnemyBase::takeDamage(float damage, const Engine::cVector2& /*hitPosition*/, int damageKind, cTowerBase* source)
{
    cExplodingManager* effects = getExplodingManager();
    // A unit at zero health ignores further hits, which keeps a second hit from running die and
    // paying the reward again.
    if (!effects || m_health <= 0.0f)
        return;

    // The point is scattered by up to 5 units either way on each axis. die receives the same
    // point, so the explosion appears where the last hit was shown.
    Engine::cVector2 point = m_position;
    point.x += 5.0f - Engine::randomFloat(0.0f, 10.0f);
    point.y += 5.0f - Engine::randomFloat(0.0f, 10.0f);

    // Burning hits create the fire once and then find m_fireEmitter set. Other damage kinds still
    // take health but show nothing here.
    if (damageKind == kDamageDirect)
        effects->explode(hitEffect(getUnitClass(), m_type), &point, false);
    else if (damageKind == kDamageBurning && !m_fireEmitter)
        m_fireEmitter.reset(effects->createEmitter("enemy_in_fire", &m_position, false));

    // Defence divides first and the tower's skill multiplies after it: 30 damage with a divisor of
    // 1.5 gives 20, and a bonus of 0.2 makes it 24. The tower earns experience for the whole
    // amount, even beyond the health that was left.
    float dealt = damage / getDefenceDivisor();
    if (source)
    {
        dealt *= 1.0f + source->getSkillBonus(kSkillDamage);
        source->addExperience(dealt);
    }
    m_health -= dealt;

    // The threshold is a share of the full health: with 200 and a setting of 0.3, smoke starts at
    // 60 or below. Infantry never smokes.
    if (getUnitClass() != kUnitInfantry && m_health <= m_maxHealth * getAppSettings().restHealthForSmoke && !m_smokeEmitter)
        m_smokeEmitter.reset(effects->createEmitter("enemy_smoke", &m_position, false));

    if (m_health <= 0.0f)
        die(point, damageKind, source);
}

// A null source, as the god hand passes, means no reward bonus.
void cEnemyBase::die(const Engine::cVector2& point, int damageKind, cTowerBase* source)
{
    cExplodingManager* effects = getExplodingManager();
    m_fireEmitter.reset();

    const int unitClass = getUnitClass();
    // The wreck stops counting as a collision object at once, before the unit is deleted.
    if ((unitClass == kUnitHeavyVehicle || unitClass == kUnitLightVehicle) && getTargetKind() != kTargetAlliedUnit)
    {
        if (cConstructionsManager* constructions = getConstructionsManager())
            constructions->unregisterCollisionObject(dynamic_cast<iCollisionObject*>(this));
    }
    // An aircraft falls to its crash before it leaves the battle.
    if (unitClass == kUnitAircraft)
        requestFall();

    if (damageKind == kDamageBurning)
        if (cEnemyManager* manager = getEnemyManager())
            manager->countFireKill();

    cGameState* state = getGameState();
    if (state)
        state->setKilledEnemies(state->getKilledEnemies() + 1);

    if (cDissolvingManager* remains = getDissolvingManager())
        remains->addMark(m_position, m_angle, m_wreckName);

    if (m_troopCarrier)
    {
        // When the unit's path is missing or is not a cPath, the troops get road id -1.
        const cPath* road = dynamic_cast<const cPath*>(getPath());
        m_troopCarrier->activate(road ? road->getId() : -1, m_pathOffset, m_struck);
    }

    if (effects)
    {
        if (!m_partsName.empty())
        {
            effects->explode(m_partsName.c_str(), &point, false);
            if (m_type == 0)
                effects->explode((m_partsName + "_additional").c_str(), &point, false);
        }
        effects->explode(explosionEffect(unitClass, m_type), &point, false);
    }

    playDeathSounds();

    // The skill adds a flat amount, and the fraction is dropped before multiplying: money 10,
    // bonus 2.7 and multiplier 1.5 give 12 * 1.5 = 18.
    const float bonus = source ? source->getSkillBonus(kSkillReward) : 0.0f;
    // While the effective defence runs, every kill pays its multiple.
    const double earned = std::trunc(static_cast<double>(m_money) + static_cast<double>(bonus)) * getBattleMoneyMultiplier();
    // The clamp keeps the cast within int and turns a negative sum into no reward.
    const int reward = static_cast<int>(std::clamp(earned, 0.0, 2147483647.0));
    // The sum is made in 64 bits, so it cannot overflow before heldBalance gets it.
    if (state)
        state->setGameMoney(heldBalance(int64_t{state->getGameMoney()} + reward));
    // Allied units show no floating sum, though their reward is still added above.
    if (getTargetKind() != kTargetAlliedUnit)
        if (const cGame* game = getRunningMission())
            if (cFloatingText* text = game->getFloatingText())
                text->addText(reward, m_position);
}

void cEnemyBase::playDeathSounds()
{
    cGameSoundManager* sounds = getGameSoundManager();
    if (!sounds)
        return;
    switch (m_type)
    {
    case 0:
    {
        sounds->play("explode_unit_soldier");
        const cGameState* state = getGameState();
        // The holiday picks the second sound: 2 looks for "explode_unit_soldier_add_bonus2". If
        // that is not there, the plain "explode_unit_soldier_bonus0" plays, whose name has no
        // "add".
        const int holiday = state ? getBattleHolidayKind(state->getCurrentWorld()) : 0;
        const std::string bonus = "explode_unit_soldier_add_bonus" + std::to_string(holiday);
        sounds->play(sounds->hasSound(bonus) ? bonus : std::string("explode_unit_soldier_bonus0"));
        break;
    }
    case 1:
        sounds->play("explode_unit_ground");
        sounds->play("explode_unit_moto_bonus");
        break;
    case 2:
        sounds->play("explode_unit_ground");
        sounds->play("explode_unit_tank_light_bonus");
        break;
    case 3:
        sounds->play("explode_unit_ground");
        sounds->play("explode_unit_tank_heavy_bonus");
        break;
    case 4:
        sounds->play("explode_unit_ground");
        break;
    case 5:
        sounds->play("explode_unit_ground");
        sounds->play("explode_unit_truck_bonus");
        break;
    case 6:
    case 12:
        sounds->play("explode_unit_air");
        sounds->play("explode_unit_fighter_bonus");
        break;
    case 7:
        sounds->play("explode_unit_air");
        sounds->play("explode_unit_bomber_bonus");
        break;
    case 8:
        sounds->play("explode_unit_prize_box");
        break;
    // Types without a case, 9 and 10 among them, make no sound here.
    default:
        break;
    }
}
