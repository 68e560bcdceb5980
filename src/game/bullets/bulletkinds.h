// The bullet kinds beside the plain one: the flame (a plain bullet of its own class), the
// fireball that drags a row of fires across its path and outlives its arrival until they burn
// out, and the shotgun blast and rail shot that deal all their damage when fired (to a cone or
// to a line of enemies) and then fly the tower's range as a streak.
#pragma once

#include "game/bullets/bulletbase.h"

#include <vector>

class cMatrix;

class cBulletFlame : public cBulletBase
{
public:
    using cBulletBase::cBulletBase;
    virtual bool isFlame() { return true; }
};

class cBulletFireball : public cBulletBase
{
public:
    cBulletFireball(Engine::iXML* element, const Engine::cVector2& start, const Engine::cVector2& impact, unsigned level,
                    cNode* node);
    cBulletFireball(Engine::iXML* element, const Engine::cVector2& start, const Engine::cVector2& impact,
                    float powerFactor, int targetKind);
    ~cBulletFireball() override;

    void loadEffects(Engine::iXML* element);
    // Flies like a plain bullet, then lives on until every fire of its row has burnt out.
    bool update(float dt) override;
    void draw() override;

    const std::vector<cEmitter*>& getEffects() const { return m_effects; }
    float getRowHalfWidth() const { return m_rowHalfWidth; }
    // Where fire i of the row stands across the flight line.
    Engine::cVector2 rowPoint(size_t index) const;

private:
    unsigned m_effectCount = 1;
    float m_effectSpacing = 0.0f;
    float m_rowHalfWidth = 1.0f;
    std::vector<cEmitter*> m_effects;
    std::unique_ptr<cMatrix> m_rowMatrix;
};

class cBulletShotgun : public cBulletBase
{
public:
    cBulletShotgun(Engine::iXML* element, const Engine::cVector2& start, const Engine::cVector2& impact, unsigned level,
                   cNode* node);

    bool update(float dt) override;
    // Damages and slows the enemies in the cone toward the impact point.
    void blast();

    float getShootAngle() const { return m_shootAngle; }

private:
    float m_shootAngle = 0.0f;
};

class cPiercingBullet : public cBulletBase
{
public:
    cPiercingBullet(Engine::iXML* element, const Engine::cVector2& start, const Engine::cVector2& impact,
                    unsigned level, cNode* node);

    bool update(float dt) override;
    // Damages every enemy on the line of fire: the nearest fully, the others by m_piercing.
    void pierce();

private:
    float m_piercing = 0.0f;
    float m_piercingRange = 200.0f;
    float m_radiusFactor = 1.0f;
};
