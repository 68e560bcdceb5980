// cBulletsManager: every bullet in flight during a battle. It reads the bullet types of
// "game/bullets.xml" once, builds bullets by type name for tower guns and enemy cannons, moves
// them every frame, deletes those that arrived, and draws them in two layers: bullets aimed at
// aircraft and interceptors above the ground units, all others below.
#pragma once

#include "vector2.h"

#include <list>
#include <string>

namespace Engine
{
    class iXML;
}

class cBulletBase;
class cNode;
class iTarget;

class cBulletsManager
{
public:
    // An empty list over the bullets file (none when it is missing: no bullet is ever made).
    cBulletsManager();
    virtual ~cBulletsManager();
    cBulletsManager(const cBulletsManager&) = delete;
    cBulletsManager& operator=(const cBulletsManager&) = delete;

    // A bullet of a tower's gun, by the type's first marker child ("flame", "fireball",
    // "bullet", "shotgun", "piercing", "bomb_bullet"); null for an unknown or unmarked type.
    cBulletBase* createBullet(const std::string& typeName, const Engine::cVector2& start,
                              const Engine::cVector2& impact, cNode* node, unsigned level, iTarget* target);
    // A bullet of an enemy's cannon: flames and fireballs hit towers, plain and bomb bullets the
    // target's kind (null without a target); shotgun and rail types make none.
    cBulletBase* createTargetedBullet(const std::string& typeName, const Engine::cVector2& start,
                                      const Engine::cVector2& impact, float powerFactor, iTarget* target);
    bool hasBulletType(const std::string& typeName) const;

    // Moves every bullet; those that arrived are deleted.
    void update(float dt);
    // Bullets aimed at neither aircraft nor interceptors.
    void drawGroundBullets();
    // Bullets aimed at aircraft (kind 1) or interceptors (kind 3).
    void drawAirBullets();
    // Deletes every bullet.
    void clear();

    const std::list<cBulletBase*>& getBullets() const { return m_bullets; }

private:
    Engine::iXML* findType(const std::string& typeName) const;
    cBulletBase* adopt(cBulletBase* bullet, iTarget* target);

    Engine::iXML* m_bulletsXml = nullptr;
    std::list<cBulletBase*> m_bullets;
};
