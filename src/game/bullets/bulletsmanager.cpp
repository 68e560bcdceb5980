// The bullets manager: the types file, creation by marker, the per-frame walk and the two
// drawing layers.
#include "game/bullets/bulletsmanager.h"

#include "common/xmlrelease.h"
#include "game/bullets/bulletbase.h"
#include "game/bullets/bulletkinds.h"
#include "game/target.h"
#include "xml/xml.h"

namespace
{
    bool hasChild(Engine::iXML* element, const char* name)
    {
        Engine::iXML* child = nullptr;
        return element->getChild(name, child) && child;
    }
}

cBulletsManager::cBulletsManager() : m_bulletsXml(getExistingXml("game/bullets.xml")) {}

// The bullets go first, while the types file they were built from is still held.
cBulletsManager::~cBulletsManager()
{
    clear();
    releaseXml(m_bulletsXml);
}

// Gives null for an absent types file, an empty name or an unknown type alike, so the create
// methods need only one check.
Engine::iXML* cBulletsManager::findType(const std::string& typeName) const
{
    Engine::iXML* type = nullptr;
    if (!m_bulletsXml || typeName.empty() || !m_bulletsXml->getChild(typeName, type))
        return nullptr;
    return type;
}

bool cBulletsManager::hasBulletType(const std::string& typeName) const
{
    return findType(typeName) != nullptr;
}

// Takes ownership of the bullet. The target is set only after construction, so constructors cannot
// use it. A null from a type with no known marker passes straight through.
cBulletBase* cBulletsManager::adopt(cBulletBase* bullet, iTarget* target)
{
    if (!bullet)
        return nullptr;
    bullet->setTarget(target);
    m_bullets.push_back(bullet);
    return bullet;
}

cBulletBase* cBulletsManager::createBullet(const std::string& typeName, const Engine::cVector2& start,
                                           const Engine::cVector2& impact, cNode* node, unsigned level,
                                           iTarget* target)
{
    Engine::iXML* type = findType(typeName);
    if (!type)
        return nullptr;
    cBulletBase* bullet = nullptr;
    // The first marker found wins, so a type holding both "flame" and "bullet" becomes a flame.
    // Changing the order of the tests could change the class of such a type.
    if (hasChild(type, "flame"))
        bullet = new cBulletFlame(type, start, impact, level, node);
    else if (hasChild(type, "fireball"))
        bullet = new cBulletFireball(type, start, impact, level, node);
    else if (hasChild(type, "bullet"))
        bullet = new cBulletBase(type, start, impact, level, node);
    else if (hasChild(type, "shotgun"))
        bullet = new cBulletShotgun(type, start, impact, level, node);
    else if (hasChild(type, "piercing"))
        bullet = new cPiercingBullet(type, start, impact, level, node);
    else if (hasChild(type, "bomb_bullet"))
        bullet = new cBombBullet(type, start, impact, level, node);
    return adopt(bullet, target);
}

// Shotgun and piercing types give null here, as those classes can only be built with a node.
// Flames and fireballs are always aimed at towers, so they may be created without a target.
cBulletBase* cBulletsManager::createTargetedBullet(const std::string& typeName, const Engine::cVector2& start,
                                                   const Engine::cVector2& impact, float powerFactor, iTarget* target)
{
    Engine::iXML* type = findType(typeName);
    if (!type)
        return nullptr;
    cBulletBase* bullet = nullptr;
    if (hasChild(type, "flame"))
        bullet = new cBulletFlame(type, start, impact, powerFactor, kTargetTower);
    else if (hasChild(type, "fireball"))
        bullet = new cBulletFireball(type, start, impact, powerFactor, kTargetTower);
    else if (!target)
    {
        // Plain and bomb bullets take the target's kind: without a target there is none.
        return nullptr;
    }
    else if (hasChild(type, "bullet"))
        bullet = new cBulletBase(type, start, impact, powerFactor, target->getTargetKind());
    else if (hasChild(type, "bomb_bullet"))
        bullet = new cBombBullet(type, start, impact, powerFactor, target->getTargetKind());
    return adopt(bullet, target);
}

void cBulletsManager::update(float dt)
{
    for (auto it = m_bullets.begin(); it != m_bullets.end();)
    {
        // A finished bullet is deleted here, which ends any pointer a create method returned for
        // it. The iterator must come from erase(), since the old one is no longer valid.
        if ((*it)->update(dt))
        {
            delete *it;
            it = m_bullets.erase(it);
        }
        else
            ++it;
    }
}

// The exact opposite of the test in drawAirBullets(), so each bullet is drawn in one of the two
// layers and never in both. A new airborne target kind has to be added to both tests.
void cBulletsManager::drawGroundBullets()
{
    for (cBulletBase* bullet : m_bullets)
        if (bullet->getTargetKind() != kTargetEnemyAircraft && bullet->getTargetKind() != kTargetInterceptor)
            bullet->draw();
}

void cBulletsManager::drawAirBullets()
{
    for (cBulletBase* bullet : m_bullets)
        if (bullet->getTargetKind() == kTargetEnemyAircraft || bullet->getTargetKind() == kTargetInterceptor)
            bullet->draw();
}

void cBulletsManager::clear()
{
    for (cBulletBase* bullet : m_bullets)
        delete bullet;
    // Emptying the list keeps a later update or draw from reaching deleted bullets, so the manager
    // can be used again after a clear.
    m_bullets.clear();
}
