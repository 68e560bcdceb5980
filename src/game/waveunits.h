// The units' side of the waves: the battle's unit library registers it, so the waves (below
// that library) can look units up and spawn them without reaching above themselves.
#pragma once

#include <string>

struct sWaveEntry;

class iWaveUnits
{
public:
    virtual ~iWaveUnits() = default;

    // The internal id of a unit name or of an alternative id; -1 for an unknown one.
    virtual int findUnitId(const std::string& name) = 0;
    // The unit's kind (0 to 3) from the units file.
    virtual int getUnitKind(int unitId) = 0;
    // False while the running mission has no enemy manager: the waves then spawn nothing.
    virtual bool canSpawn() = 0;
    // A unit is standing within 45 of the path's first point and no construction is there.
    virtual bool isEntranceBlocked(unsigned pathId) = 0;
    // Spawns one unit of the entry at its path's first point, hands it the entry's order and
    // modifier block, and lets the constructions at the entrance strike a vehicle and vanish.
    virtual void spawn(const sWaveEntry& entry) = 0;
};

// The registered units' side, or null.
iWaveUnits* getWaveUnits();
// Registers (null unregisters) the units' side; the caller keeps owning it.
void setWaveUnits(iWaveUnits* units);
