// cBulletBase: a shell, rocket, bomb or flame in flight. It flies straight to a fixed impact
// point at its speed, turning and scaling its sprite, with an optional flight effect, and on
// arrival deals its damage once: full damage to the target it was aimed at and a share that
// falls off with distance to every other target of its kind within its damage radius. Damage to
// enemies goes through the hit rule (critical hits, burning, instant kills, the damage bonus),
// and a killing hit may trigger the kill consequences of the firing tower's node.
// cBombBullet: a bomb whose sprite shrinks as it falls.
#pragma once

#include "common/array.h"
#include "game/liveref.h"
#include "game/target.h"
#include "vector2.h"

#include <memory>
#include <string>

namespace Engine
{
    class iXML;
}

class cNode;
class cTowerBase;
class cEnemyBase;
class cAircraftBase;
class cEmitter;
class gfxSprite;

class cBulletBase
{
public:
    // Fired by a tower's gun: damages enemies (kind 0 and 1) with the node's rules at the level.
    cBulletBase(Engine::iXML* element, const Engine::cVector2& start, const Engine::cVector2& impact, unsigned level,
                cNode* node);
    // Fired by an enemy's cannon: damages targets of that kind; the power scaled by the factor.
    cBulletBase(Engine::iXML* element, const Engine::cVector2& start, const Engine::cVector2& impact,
                float powerFactor, int targetKind);
    virtual ~cBulletBase();
    cBulletBase(const cBulletBase&) = delete;
    cBulletBase& operator=(const cBulletBase&) = delete;

    virtual void setSpeed(float speed) { m_speed = speed; }
    // The target it was aimed at, by address and serial: one freed while the bullet flies, and
    // another made later at its address, takes no aimed hit.
    virtual void setTarget(iTarget* target) { m_target = cLiveRef<iTarget>(target); }
    // The aimed target while it lives, else null.
    iTarget* getLiveTarget() const { return m_target.getLive(); }
    virtual void setSourceTower(cTowerBase* tower);
    virtual cTowerBase* getSourceTower() { return getLiveSourceTower(); }
    // The source tower while the towers manager still holds it (living or wreck), else null.
    virtual cTowerBase* getLiveSourceTower();
    // The damage radius, plus the live owner's skill-8 bonus.
    virtual float getDamageRadius();
    virtual float getPower() { return m_power; }
    virtual void draw();
    // True once the bullet is finished and may be deleted.
    virtual bool update(float dt);
    virtual void setDamageBonus(float bonus) { m_damageBonus = bonus; }
    // The hit rule for one enemy or allied unit.
    virtual void damageEnemy(cEnemyBase* enemy, float damage, cTowerBase* attacker);
    // What a kill by this bullet leaves behind (explosions, hedgehogs, wire, aircraft strikes).
    virtual void onEnemyKilled(cEnemyBase* enemy);
    virtual void move(float dt);
    // The killed aircraft is steered onto a crash point chosen by the kill's flags.
    void strike(cAircraftBase* plane, bool explode, bool antitank, cTowerBase* owner);

    int getTargetKind() const { return m_targetKind; }
    const Engine::cVector2& getPosition() const { return m_position; }
    const Engine::cVector2& getTargetPosition() const { return m_targetPosition; }
    float getDistanceLeft() const { return m_distanceLeft; }
    float getAngle() const { return m_angle; }
    float getSpeed() const { return m_speed; }
    float getRange() const { return m_range; }
    float getScale() const { return m_scale; }
    float getDamageBonus() const { return m_damageBonus; }
    unsigned getLevel() const { return m_level; }
    cNode* getNode() const { return m_node; }
    bool isHitDone() const { return m_hitDone; }

protected:
    // Reads the type element at the level (values, sounds, sprite, effects).
    void load(Engine::iXML* element, unsigned level);
    // Reads a per-level list, each value held within lo..hi, and the level's entry; a level past
    // the list's length is traced.
    float readLevelValue(Engine::iXML* element, const char* key, unsigned level, float lo, float hi);
    // The impact: damage to every target of the bullet's kind around the impact point.
    void hit();
    // The hit coefficient of the enemy for this bullet (1 without a node), with the
    // complexity's flame factor for the flame tower.
    float hitCoefficient(cEnemyBase* enemy, cTowerBase* owner);
    // Starts an effect at a point turned to the flight direction; nothing for an empty name.
    void explodeTurned(const std::string& name, const Engine::cVector2& point);

    Engine::cVector2 m_startPosition;
    Engine::cVector2 m_position;
    Engine::cVector2 m_targetPosition;
    int m_targetKind = 0;
    float m_angle = 0.0f;
    float m_rotation = 0.0f;
    float m_rotateSpeed = 0.0f;
    float m_distanceLeft = 0.0f;
    float m_distance = 0.0f;
    cLiveRef<iTarget> m_target;
    cNode* m_node = nullptr;
    bool m_hitDone = false;
    unsigned m_level = 0;
    float m_scale = 1.0f;
    float m_scaleMin = 1.0f;
    float m_scaleRange = 0.0f;
    float m_travelled = 0.0f;
    float m_speed = 0.0f;
    std::unique_ptr<gfxSprite> m_sprite;
    cEmitter* m_flyEffect = nullptr;
    bool m_soundAtEnd = false;
    std::string m_sound;
    std::string m_soundEnd;
    bool m_firstUpdate = true;
    std::string m_startEffect;
    std::string m_endEffect;
    float m_rangePowerLoss = 0.5f;
    float m_damageBonus = 0.0f;
    float m_range = 0.0f;
    float m_power = 0.0f;
    // The firing tower, by address and serial: one sold while the bullet flies, and another
    // built at its address, is not credited with the hit.
    cLiveRef<cTowerBase> m_sourceTower;
};

class cBombBullet : public cBulletBase
{
public:
    cBombBullet(Engine::iXML* element, const Engine::cVector2& start, const Engine::cVector2& impact, unsigned level,
                cNode* node);
    cBombBullet(Engine::iXML* element, const Engine::cVector2& start, const Engine::cVector2& impact,
                float powerFactor, int targetKind);

    void move(float dt) override;

private:
    void loadBomb(Engine::iXML* element);
};

// Explosion damage to the enemies around (x, y): a share of the power by distance (falloff at
// the edge) times each unit kind's coefficient; no hit rule, no kill consequences.
void dealAreaDamage(float x, float y, float power, float radius, const cArray<float, 11>& coefficients,
                    cTowerBase* attacker, float falloff);
