// cKatysha: the rocket launcher. It does not shoot at the enemy itself: it lays a salvo of
// rockets along the enemy's road ahead of it, the centre rocket first and then pairs behind and
// ahead, every rocket timed to land together with the centre one.
#pragma once

#include "game/towers/gun.h"

class cSplinePath;

class cKatysha : public cGun
{
public:
    // Path points between two neighbouring impacts, per unit of the bullet's damage radius
    // (half the spacing of a pair).
    static constexpr float kSpacingPerRange = 1.9230769f;

    cKatysha(Engine::iXML* element, cTowerBase* tower);
    ~cKatysha() override;

    float getReloadRemaining() override { return m_salvoReload; }
    // Ignored while a salvo is aimed or under way.
    void setTarget(cEnemyBase* enemy) override;
    void draw(int part, float scale) override;
    void update(float dt) override;
    // Plans a salvo on the enemy's road where it will be when the rockets land.
    virtual void aimAtTarget(cEnemyBase* enemy);

    bool isAiming() const { return m_aiming; }
    int getPairIndex() const { return m_pairIndex; }
    float getAimDistance() const { return m_aimDistance; }
    cSplinePath* getTargetPath() const { return m_targetPath; }

private:
    // One step of the salvo: the centre rocket, or the next pair.
    void salvoStep();
    // A rocket from the offset (rotated with the barrel) toward the path point at the index;
    // false when the path has no point there. flight > 0 sets its speed for that flight time.
    bool launch(const Engine::cVector2& offset, const Engine::cVector2& launchEffectOffset, float pathIndex,
                float flight);

    bool m_aiming = false;
    float m_salvoTimer = 0.0f;
    int m_pairIndex = 0;
    float m_salvoReload = 0.0f;
    cArray<float, 3> m_aimingTime;
    cArray<unsigned int, 3> m_shells;
    cArray<float, 3> m_deltaTime;
    cArray<float, 3> m_range;
    cArray<float, 3> m_speed;
    cSplinePath* m_targetPath = nullptr;
    float m_aimDistance = 0.0f;
    std::string m_launchEffectName;
    cEmitter* m_targetAreaEffect = nullptr;
};
