// cEngineer: the tower that throws engineering constructions (hedgehogs, barbed wire, or barbed
// wire about a hedgehog) onto the enemies' roads. It keeps a stock that refills over time, throws
// when its attack period has passed and a point ahead of the enemies lies in its reach, and
// releases the construction at the throw frame of its animation.
#pragma once

#include "common/array.h"
#include "game/enemies/enemymanager.h"
#include "game/towers/towerbase.h"

#include <memory>
#include <string>

class cEngineeringConstruction;
class gfxAnimation2;

class cEngineer : public cTowerBase
{
public:
    // Kinds of construction thrown.
    enum eThrowKind
    {
        kThrowNothing = 0,
        kThrowHedgehog = 1,
        kThrowBarbWire = 2,
        kThrowBarbHedgehog = 3,
    };

    // The tower base's description and the engineer's keys; a full stock.
    cEngineer(Engine::iXML* worldNode, int kind, cNode* node);
    // A construction still pending is released first.
    ~cEngineer() override;

    void load(Engine::iFile* file) override;
    void drawPlatform(float scale) override;
    // 1 with a full stock, else how far the next construction has come (full when the level's
    // reload time is 0).
    float getReloadProgress() override;
    bool update(float dt, bool active) override;
    // Stock, throw and release.
    void updateGuns(float dt, bool active) override;
    void setPosition(const Engine::cVector2& position) override;
    // The stock grows (or shrinks, never below 0) by the difference of the levels' sizes.
    void setLevel(int level) override;

    // The candidate points within range on every road, before each goal point.
    void buildCoverage();
    // Marks the candidates free of constructions and collision objects as usable.
    void refreshCoverage();
    // The constructions manager removed one of this engineer's constructions.
    void onConstructionRemoved(cEngineeringConstruction* construction);
    void aimAt(float x, float y);

    int getConstructionKind() const { return m_constructionKind; }
    unsigned getCharges() const { return m_charges; }
    unsigned getPlacedCount() const { return m_placedCount; }
    unsigned getMaxConstructions() const;
    cEngineeringConstruction* getPendingConstruction() const { return m_pendingConstruction; }
    const tThrowCandidates& getCoverage() const { return m_coverage; }
    float getAimAngle() const { return m_aimAngle; }
    gfxAnimation2* getAnimation() const { return m_animation.get(); }
    const std::string& getThrowSound() const { return m_throwSound; }

    // The "self_radius" of the construction of the engineer made last (30 by default).
    static float s_constructionRadius;

private:
    void releasePendingThrow();
    cEngineeringConstruction* throwConstruction();
    float getReloadTime() const;

    float m_throwTimer = 0.0f;
    int m_constructionKind = kThrowNothing;
    unsigned m_throwFrame = 0;
    float m_aimAngle = 0.0f;
    Engine::iXML* m_constructionNode = nullptr;
    cArray<unsigned int, 3> m_maxConstructions;
    cArray<float, 3> m_reloadTime;
    unsigned m_placedCount = 0;
    unsigned m_charges = 0;
    float m_reloadTimer = 0.0f;
    cEngineeringConstruction* m_pendingConstruction = nullptr;
    std::unique_ptr<gfxAnimation2> m_animation;
    tThrowCandidates m_coverage;
    std::string m_throwSound = "upgrade_tower";
};
