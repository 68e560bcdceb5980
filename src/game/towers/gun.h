// cGun: a tower's gun. It turns its barrel toward the target the enemy manager chose for it at a
// limited rate, fires bursts through the bullets manager once aligned and reloaded, plays its
// muzzle effects and recoil, slows or weakens what it hits, and shakes while the tower is
// disabled.
#pragma once

#include "common/array.h"
#include "vector2.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
    class iXML;
}

class cNode;
class cTowerBase;
class cEnemyBase;
class cEmitter;
class cCountDown;
class cOscillation;
class cGunAnimated;
struct sShakeParameters;

class cGun
{
public:
    // The gun of a gun element of the tower's description; it takes the tower's node.
    cGun(Engine::iXML* element, cTowerBase* tower);
    virtual ~cGun();
    cGun(const cGun&) = delete;
    cGun& operator=(const cGun&) = delete;

    // The gun that a "guns" child becomes for the tower kind (null for none).
    static cGun* create(Engine::iXML* element, cTowerBase* tower, int kind);

    // Seconds until the reload ends.
    virtual float getReloadRemaining();
    // The enemy to aim at (null: none); aims at where it will be m_forestalling points ahead.
    virtual void setTarget(cEnemyBase* enemy);
    // The enemy manager's choice for this gun; null without a battle or an enemy manager.
    virtual cEnemyBase* chooseTarget(const Engine::cVector2& position, float radius, float minRadius, cNode* node,
                                     std::vector<cEnemyBase*>& taken);
    // Part 0 the barrel, part 1 the muzzle effects.
    virtual void draw(int part, float scale);
    virtual void update(float dt);

    // Reload time = 1 / (bonus + speed); the running reload keeps its time left.
    void setAttackSpeed(float speed);
    void setPosition(const Engine::cVector2& position);
    void setShaking(bool shaking, const sShakeParameters& shake);

    float getReloadTime() const { return m_reloadTime; }
    float getAngle() const { return m_angle; }
    void setAngle(float angle) { m_angle = angle; }
    float getTargetAngle() const { return m_targetAngle; }
    void setTargetAngle(float angle) { m_targetAngle = angle; }
    void setLevel(int level) { m_level = level; }
    int getLevel() const { return m_level; }
    void setAttackSpeedBonus(float bonus) { m_attackSpeedBonus = bonus; }
    float getAttackSpeedBonus() const { return m_attackSpeedBonus; }
    void setDamageBonus(float bonus) { m_damageBonus = bonus; }
    float getDamageBonus() const { return m_damageBonus; }
    cEnemyBase* getTarget() const { return m_target; }
    const Engine::cVector2& getWorldPosition() const { return m_worldPosition; }
    const Engine::cVector2& getMuzzleOffset() const { return m_muzzleOffset; }
    const Engine::cVector2& getMuzzleOffset2() const { return m_muzzleOffset2; }
    const std::string& getBulletName() const { return m_bulletName; }
    unsigned getShotsInBurst() const { return m_shotsInBurst; }
    bool hasBurstTimer() const { return m_burstTimer != nullptr; }
    bool isShaking() const { return m_shaking; }
    cGunAnimated* getRecoil() const { return m_recoil.get(); }
    cEmitter* getFireEffect() const { return m_fireEffect; }

protected:
    // The barrel turns toward m_targetAngle; true once within 5 degrees.
    bool turnBarrel(float dt);
    // The muzzle point in the world for a muzzle offset at the barrel's angle.
    Engine::cVector2 muzzlePoint(const Engine::cVector2& offset) const;
    // One shot: the muzzle effects, slow and weakening, and the bullet credited to the tower.
    void fire(const Engine::cVector2& muzzle);
    // The muzzle effects follow the barrel.
    void placeMuzzleEffects(const Engine::cVector2& muzzle);
    // The shake's step at the end of an update.
    void updateShake(float dt);

    cNode* m_node = nullptr;
    float m_targetAngle = 0.0f;
    float m_reloadTime = 1.0f;
    float m_forestalling = 0.0f;
    Engine::cVector2 m_muzzleOffset;
    Engine::cVector2 m_muzzleOffset2;
    Engine::cVector2 m_worldPosition;
    std::unique_ptr<cGunAnimated> m_recoil;
    std::string m_bulletName;
    cEmitter* m_fireEffect = nullptr;
    cEmitter* m_fireEffect2 = nullptr;
    cTowerBase* m_tower = nullptr;
    unsigned m_shotsInBurst = 0;
    bool m_isFlamethrower = false;
    std::unique_ptr<cCountDown> m_burstTimer;
    std::unique_ptr<cCountDown> m_reloadTimer;
    cArray<unsigned int, 3> m_bulletCountPerTime;
    cArray<float, 3> m_nextBulletDelay;
    bool m_shaking = false;
    std::unique_ptr<cOscillation> m_shake;
    bool m_shakeNeedsBase = true;
    float m_attackSpeedBonus = 0.0f;
    float m_damageBonus = 0.0f;
    float m_angle = 0.0f;
    float m_rotationSpeed = 15.0f;
    cEnemyBase* m_target = nullptr;
    int m_level = 0;
};
