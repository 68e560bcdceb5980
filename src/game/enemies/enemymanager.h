// cEnemyManager: the enemy units of one mission. It reads the current world's units file into
// the process-wide tables of unit names, ids and kinds; creates units for the waves and the
// troop carriers and puts them on the world's roads; every frame updates them, removes the dead
// and the arrived with their consequences, runs the god hand and keeps one looping engine sound
// per kind of moving unit; draws them in two passes; and answers the units' target queries.
#pragma once

#include "common/countdown.h"
#include "game/enemies/unitgrid.h"
#include "vector2.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
    class cSound;
    class iXML;
}

class cEnemyBase;
class cHealthBar;
class cSplinePath;
class cNode;
class cPanZoom;
class cPath;
class cTowerBase;
class cWorld;
class iTarget;

// A point on a road where an engineer may throw a construction.
struct sThrowCandidate
{
    float x = 0.0f;
    float y = 0.0f;
    // The road's point count minus the point's index.
    unsigned remaining = 0;
    bool usable = false;
};

// The engineer's candidate points, by road.
using tThrowCandidates = std::map<cSplinePath*, std::vector<sThrowCandidate>>;

class cEnemyManager
{
public:
    // With a world: loads the units file and rebuilds the tables, and reads the kills by fire
    // from the profile. Without one: an empty list only.
    cEnemyManager(cWorld* world, cPanZoom* panZoom);
    // Writes the kills by fire back to the profile, then clears.
    virtual ~cEnemyManager();

    cEnemyManager(const cEnemyManager&) = delete;
    cEnemyManager& operator=(const cEnemyManager&) = delete;

    // --- tables ---
    // Takes the units element of the current world's units file.
    static void loadUnitsNode();
    // The "units_path" of the world at that index (the last for an index past the end).
    static std::string getUnitsPath(int worldIndex);
    // Takes a units element read elsewhere (it must outlive the tables' use).
    static void setUnitsNode(Engine::iXML* units);
    static void buildUnitTables();
    // Forgets the tables and the units paths (a new data folder).
    static void resetUnitTables();

    // --- units ---
    // A new unit of that internal id, loaded with the colour and put on the road of that id at
    // the offset; null without a tutorial manager or constructions manager, or when no unit of
    // that id can be made.
    cEnemyBase* spawnUnit(int internalId, uint32_t color, int pathId, float pathOffset);
    // A unit of that internal id from its element, or null.
    cEnemyBase* createUnit(int internalId);
    void update(float dt);
    // Units on the ground (not on bridges), in spawning order.
    void drawGroundUnits();
    // Units on bridges, then aircraft.
    void drawUpperUnits();
    // The health bars of the living damaged units.
    void drawHealthBars();
    // Deletes every unit, releases the engine sounds and zeroes the shot counters.
    void clear();
    void stopEngineSounds();

    // --- queries and commands ---
    std::vector<cEnemyBase*> getEnemies() const { return {m_enemies.begin(), m_enemies.end()}; }
    // Into out: the units that may lie within reach of the point (every unit within reach plus
    // its radius, and maybe more), with the target `also` wherever it is when it is a listed
    // unit, in list order. `also` must be alive (a live reference's answer, or null).
    void getUnitsNear(const Engine::cVector2& point, float reach, const iTarget* also, std::vector<cEnemyBase*>& out) const;
    bool contains(const cEnemyBase* unit) const;
    const std::vector<std::unique_ptr<cPath>>* getPaths() const;
    void slowEnemy(cEnemyBase* unit, float factor, float seconds);
    void weakenEnemy(cEnemyBase* unit, float divisor, float seconds);
    void setColorAll(uint32_t color);
    // Asks a listed aircraft to enter that flight state at its next update.
    void setAircraftMode(cEnemyBase* aircraft, int mode);
    // Hands a listed aircraft the control tower engaging it (null releases it).
    void setInterceptingTower(cEnemyBase* aircraft, cTowerBase* tower, bool noEffects);
    void countFireKill();
    // Alive units of the class (4 any) with a hit coefficient above 0 in the node at the level,
    // not taken, with d < radius + r and d + r >= minimum: the one nearest to the base.
    cEnemyBase* findTarget(const Engine::cVector2& point, float radius, float minRadius, const cNode* node, int unitClass, int level,
                           const std::vector<cEnemyBase*>& taken) const;
    // The ranking of a gun at the tower's point, urgent units (about to reach the base) first.
    cEnemyBase* findGunTarget(const cNode* node, int level, const Engine::cVector2& towerPosition, const std::vector<cEnemyBase*>& taken,
                              bool fallback) const;
    // Alive units of the class (or of any other class with exclude; 4 any) strictly within
    // radius + r of the point: the one nearest to the base.
    cEnemyBase* findNearestToGoal(const Engine::cVector2& point, float radius, float ignored, int unitClass, bool exclude) const;
    // Appends the units in reach of the origin within the half-angle around the aim direction.
    void getEnemiesInSector(std::vector<cEnemyBase*>& out, float x, float y, float aimX, float aimY, float reach, float halfAngle,
                            int excludedId, int requiredId) const;
    // The candidate ahead of the suitable unit nearest to the base (excluded class: 0 infantry,
    // 1 vehicles, 3 or 4 every ground unit), else the usable candidate farthest from the base
    // over all roads: its road, with the point and the road's direction there; null when none.
    cSplinePath* findThrowPoint(Engine::cVector2& outPoint, float& outAngle, int excludedClass, const tThrowCandidates& candidates) const;
    bool isInsideEllipse(float dx, float dy, float radius, float verticalScale) const;
    // The queries about units near a point read a grid of the units' places, built again at
    // the first query after a unit moved, came or went; off, they read every unit (the plain
    // loop the grid must agree with).
    void setGridEnabled(bool enabled)
    {
        m_gridEnabled = enabled;
        m_gridFresh = false;
    }
    // Records that units moved: the next query builds the grid again.
    void notePlacesChanged() { m_gridFresh = false; }
    void dropPrizeBoxAt(const Engine::cVector2& point);
    void setPrizeBoxDropped(bool dropped);

    int getFireKills() const { return m_fireKills; }
    int getLastGroundPath() const { return m_lastGroundPath; }
    cCountDown& getEndTimer() { return m_endTimer; }
    Engine::cSound* getEngineSound(int index) const { return m_engineSounds[index]; }

    // Written by the battle: the god hand waits for a touch; the freeze runs.
    bool m_godHandArmed = false;
    bool m_frozen = false;

private:
    void removeUnit(std::list<cEnemyBase*>::iterator& it);
    void onKilled(cEnemyBase* unit);
    // Builds the grid again when units moved, came or went since it was built.
    void refreshGrid() const;
    // The units (m_listed, in list order) that may lie within reach of the point on either axis
    // plus the largest unit radius, ascending by place in the list.
    const std::vector<uint32_t>& unitsNear(const Engine::cVector2& point, float reach) const;

    cWorld* m_world = nullptr;
    cPanZoom* m_panZoom = nullptr;
    int m_fireKills = 0;
    int m_godHandRadius = 900;
    int m_lastGroundPath = 0;
    std::unique_ptr<cHealthBar> m_healthBar;
    std::list<cEnemyBase*> m_enemies;
    // The grid of the units' places and the units it was built from, in list order.
    bool m_gridEnabled = true;
    mutable bool m_gridFresh = false;
    mutable cUnitGrid m_grid;
    mutable std::vector<cEnemyBase*> m_listed;
    mutable float m_largestRadius = 0.0f;
    // Each listed unit's remaining points when the grid was built.
    mutable std::vector<uint32_t> m_remaining;
    mutable std::vector<uint32_t> m_near;
    cCountDown m_endTimer;
    Engine::cSound* m_engineSounds[11] = {};
};

// The process-wide unit tables.
const std::map<std::string, int>& getUnitIdsByName();
int getUnitKind(int internalId);
std::string getUnitNameByAlternativeId(const std::string& alternative);
std::string getUnitNameById(int internalId);
