// cTrooperBase: enemy infantry. It keeps the road it was given as its home road, steps around a
// blocked stretch by jumping to a following road and back home once the way is clear, and is
// braked and hurt by the barbed and electrified constructions it walks into.
#pragma once

#include "game/enemies/enemybase.h"

class cTrooperBase : public cEnemyBase
{
public:
    // The route and contact checks start at random phases.
    cTrooperBase(Engine::iXML* description, int type);

    int getUnitClass() override { return kUnitInfantry; }
    // The home road.
    cSplinePath* getPath() override { return m_homePath; }
    void setPath(cSplinePath* path, float offset) override;
    // The base's update, then the braking, the contact with constructions (a tenth of a second
    // apart) and the route check (0.8 s apart).
    int update(float dt) override;
    // Straight to the landing point while jumping, else along the road at the braked speed.
    int move(float dt) override;
    void updateVisuals(float dt) override;

    bool isJumping() const { return m_jumping; }
    float getSpeedFactor() const { return m_speedFactor; }
    // The road it walks now (the home road or the one it jumped to).
    cSplinePath* getCurrentPath() const { return m_path; }

protected:
    // Jumps to a following road when the home road is blocked ahead or behind, and home again
    // when both are clear.
    void checkRoute();
    // Stops (speed factor 0) while a cannon has something to fight in range.
    void stopForTargets();
    // The construction under the unit: its braking and damage.
    void checkContact();

    bool m_jumping = false;
    float m_speedFactor = 1.0f;
    cSplinePath* m_homePath = nullptr;
    float m_routeTimer = 0.0f;
    float m_contactTimer = 0.0f;
    float m_contactDamage = 0.0f;
    float m_brakeTime = 0.0f;
    float m_jumpAngle = 0.0f;
};
