// cBaseMine: the base upgrades' first construction, a mine near the base that blows up under
// ground units, damages every ground unit within its damage radius, reloads and is used up after
// its charges. Its trigger runs in the constructions manager's update (updateBaseMine).
#pragma once

#include "game/constructions/engineeringconstruction.h"

#include "vector2.h"

#include <memory>
#include <string>

class cHealthBar;

class cBaseMine : public cEngineeringConstruction
{
public:
    // Per-level values at the level given (the base upgrades pass their level minus 1).
    cBaseMine(Engine::iXML* node, const Engine::cVector2& position, cTowerBase* owner, cSplinePath* path, int level);
    ~cBaseMine() override;

    // The trigger radius.
    float getTargetRadius() override { return m_triggerRadius; }
    // The mine sprite and, below the maximum charges, the charge bar.
    void draw() override;
    bool isAlive() override { return m_onGround; }
    int getKindFlags() override { return kConstructionMine; }
    // The circle reaches into the trigger radius (strict).
    bool intersectsCircle(float x, float y, float radius) override;
    // The circle reaches into the damage radius (strict).
    virtual bool inDamageRadius(float x, float y, float radius);

    // Seconds since it was laid or last exploded; the mine is armed once it exceeds the reload.
    float m_reloadTimer = 0.0f;
    float getReloadTime() const { return m_reloadTime; }
    float getBlastDamage() const { return m_blastDamage; }
    float getDamageRadius() const { return m_damageRadius; }
    const std::string& getExplosionSound() const { return m_explosionSound; }
    const std::string& getExplosionEffect() const { return m_explosionEffect; }
    // True when the last draw showed the charge bar.
    bool isChargeBarShown() const { return m_chargeBarShown; }

private:
    float m_reloadTime = 1.0f;
    float m_blastDamage = 1.0f;
    float m_damageRadius = 1.0f;
    float m_triggerRadius = 0.0f;
    bool m_onGround = false;
    std::string m_explosionSound;
    std::string m_explosionEffect;
    std::unique_ptr<cHealthBar> m_chargeBar;
    Engine::cVector2 m_chargeBarOffset;
    std::unique_ptr<gfxSprite> m_sprite;
    bool m_chargeBarShown = false;
};
