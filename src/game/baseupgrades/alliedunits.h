// The base upgrades' allied units: soldiers, motorcycles, light and heavy tanks that walk the
// reversed road from the base toward the enemies and fire at them. They move and jump like enemy
// infantry but ignore the constructions, never freeze, are never collision objects and cost no
// life at the end of their road (the base upgrades manager queues them again).
#pragma once

#include "game/enemies/trooperbase.h"

class cBU_Trooper : public cTrooperBase
{
public:
    // Built from the element of the base upgrades' units file, with the kind (0 soldier,
    // 1 motorcycle, 2 light tank, 3 heavy tank) and the level it was queued with.
    cBU_Trooper(Engine::iXML* description, int type, int kind, int level);

    int getTargetKind() override { return kTargetAlliedUnit; }
    // The enemy ground unit nearest the cannon's point within its range; aircraft are skipped.
    iTarget* findCannonTarget(const Engine::cVector2& point, float range, cCannon* cannon) override;

    virtual int getKind() const { return m_kind; }
    virtual void setKind(int kind) { m_kind = kind; }
    virtual int getLevel() const { return m_level; }
    virtual void setLevel(int level) { m_level = level; }

private:
    int m_kind = 0;
    int m_level = 1;
};

class cBU_Motorcycle : public cBU_Trooper
{
public:
    using cBU_Trooper::cBU_Trooper;
    int getUnitClass() override { return kUnitLightVehicle; }
};

class cBU_Meha : public cBU_Trooper
{
public:
    using cBU_Trooper::cBU_Trooper;
    int getUnitClass() override { return kUnitHeavyVehicle; }
};

class cBU_Tank : public cBU_Trooper
{
public:
    using cBU_Trooper::cBU_Trooper;
    int getUnitClass() override { return kUnitHeavyVehicle; }
};
