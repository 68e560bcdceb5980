// cTrooperBase: enemy infantry. It keeps the road it was given as its home road; stepping
// around obstacles onto neighbouring roads comes with the obstacle model.
#pragma once

#include "game/enemies/enemybase.h"

class cTrooperBase : public cEnemyBase
{
public:
    cTrooperBase(Engine::iXML* description, int type) : cEnemyBase(description, type) {}

    int getUnitClass() override { return kUnitInfantry; }
    // The home road.
    cSplinePath* getPath() override { return m_homePath; }
    void setPath(cSplinePath* path, float offset) override;

protected:
    cSplinePath* m_homePath = nullptr;
};
