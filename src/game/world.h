// The battlefield of one mission: the world description and the chosen world's map document
// turned into the background, the grid of tower places with its mask, the extra tower places,
// the roads both ways with their satellites and bridges, the base's explosion points and the
// mission's money, lives and finishing rewards; and the battlefield's geometric queries.
#pragma once

#include "common/array.h"
#include "common/serializable.h"
#include "game/wave.h"
#include "vector2.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
    class iXML;
}

namespace Engine
{
    class cSound;
}

class cGlow;
class cMissionManager;
class cPath;
class cSplinePath;
class cTowerBase;
class cWorld;
class cRoadLayer;
class gfxSprite;
class gfxAnimation;
class gfxAnimation2;

// The logical size of a standard battlefield ("world_size" of "game/worlds.xml"), read once per
// process the first time a field size is needed; 1024 x 768 until then.
void getWorldSize(int& width, int& height);
// Forgets the size read, so the next use reads "game/worlds.xml" again (a new data folder).
void resetWorldSize();

// Whether no tower of the list other than the excepted one stands exactly on the place the
// point snaps to (through the world; without one, the point itself): the towers manager's
// placement check, which the drawing of the tower places shares.
bool isTowerPlaceFree(const cWorld* world, const std::vector<cTowerBase*>& towers, const Engine::cVector2& point,
                      const cTowerBase* except);

class cWorld : public iSerializable
{
public:
    // A mission's own icon on the mission selector; empty (no icon) when the mission has none.
    struct sMissionIconConfig
    {
        // The mission's own medals, drawn in place of the selector's shared ones.
        std::unique_ptr<gfxAnimation2> icon;
        bool showIndex = false;
        uint32_t anchor = 0;
        Engine::iXML* additionalGoal = nullptr;
    };

    // Takes "game/worlds.xml": the game-over tint, the world count, the default cell skin and
    // the path-point marker.
    cWorld();
    ~cWorld() override;

    cWorld(const cWorld&) = delete;
    cWorld& operator=(const cWorld&) = delete;

    // The repair wave counter, then the mission manager's record.
    void save(Engine::iFile* file) override;
    void load(Engine::iFile* file) override;
    // load that answers whether the record was whole and sound (a repair counter from -1 to 2,
    // then the mission manager's record).
    bool loadRecord(Engine::iFile* file);

    // The index-th child of "cells" with its "cell_size" becomes the cell skin; nothing when
    // either is missing.
    void selectCellsSkin(int index);
    // Chooses the world and opens its map document; false for an index at or beyond the count.
    bool selectWorld(int worldIndex);
    // Builds the mission at that index of the map document; false without that element.
    bool loadMission(int missionIndex);

    // Finishing rewards.
    int getFinishMoneySum() const;
    int getFinishMoney4() const { return m_finishMoney[3]; }
    int getFinishMoney5() const { return m_finishMoney[4]; }
    int getFinishMoneyForLevel(int level) const;
    // Fills (first, second, third) with entries 2, 1, 0 and spends the amount on the third,
    // then the second, then the first part.
    void splitFinishMoney(int out[3], int amount) const;
    // Copies the triple and takes the amount off its parts in order, none below 0.
    static void subtractFinishMoney(int out[3], const int in[3], int amount);

    // Repair waves: once the counter has run out (negative) it becomes 0 and this says so once.
    bool takeWaveCallDone();
    bool hasWaveCall() const { return m_repairWaveCounter != 0; }
    // The repair ability was used: its auto repair lasts for the rest of this wave and the next
    // (the counter becomes 1 on the last wave, else 2).
    void requestWaveCall();
    // Starts the wave in the mission manager, plays "wave_start_aircraft" when the wave after it
    // holds aircraft, and counts the repair's waves down; the counter's old value minus one when
    // it was positive, else the counter.
    int startWave(int index);
    int getCurrentWaveIndex() const;
    int getWavesCount() const;
    // The current wave's clock; 0 without a mission manager.
    float getWaveTime() const;
    void collectUpcomingSpawns(tUpcomingSpawns& table, float now) const;
    bool waveHasUnitKind(int kind) const;
    bool nextWaveHasUnitKind(int kind) const;
    void scaleWaveUnits(float factorHealth, float factorSpeedMove);
    void scaleWaveUnitsAndColour(float factorHealth, float factorSpeedMove, uint32_t colour);
    int getRepairWaveCounter() const { return m_repairWaveCounter; }

    void getBackgroundOffset(Engine::cVector2& out) const;
    int getMapWidth() const;
    int getMapHeight() const;
    int getFieldWidth() const;
    int getFieldHeight() const;
    int getMissionNodeCount() const;

    // Draws the background; with a path-point marker, the marker at every spline point of every
    // forward road.
    void drawBackground();
    // The ground pass draws the mission's objects, the base and the bridges, then the tower
    // places; the other pass the places free for the tower being placed.
    void drawCells(bool groundPass);
    // Per frame: the first tutorial's glow rule, the mission manager and the ambient sound;
    // true once the current wave has finished.
    bool update(float dt);
    // Advances the highlight glow.
    void updateGlow(float dt);
    // A unit reached the base by that road (or none): the base is hit while lives are left,
    // else it explodes at every explosion point.
    void onBaseHit(const cPath* path);
    // Tints the background, the mission's objects and the base with the game-over tint, or
    // gives them back their colour.
    void setGameOverTint(bool tinted);
    cMissionManager* getMissionManager() const { return m_missionManager.get(); }
    cGlow* getGlow() const { return m_glow.get(); }

    // Battlefield queries.
    // Moves the point onto the extra tower place within half a cell (strictly; the first
    // listed wins), else onto its grid cell's centre.
    void snapToTowerPlace(Engine::cVector2& point) const;
    // 1 on an extra tower place, else the mask byte under the point, 0 outside the grid.
    uint8_t getCellValue(const Engine::cVector2& point) const;
    // Centres of the cells holding that value, row by row; for 1 the extra places follow.
    void collectCellCentres(uint8_t value, std::vector<Engine::cVector2>& out) const;
    // The forward path whose nearest spline point is closest and within the distance.
    cPath* findNearestPath(const Engine::cVector2& point, unsigned& outIndex, float maxDistance) const;
    cPath* findPath(int id) const;

    // A crossroad of the world file, in battlefield coordinates.
    struct sCrossroadPlace
    {
        Engine::cVector2 centre;
        float radius = 0.0f;
    };
    const std::vector<sCrossroadPlace>& getCrossroadPlaces() const { return m_crossroads; }
    // The base approach points: where pushed hedgehogs stop, (0, 0) where the road is too short.
    const std::vector<Engine::cVector2>& getBaseApproachPoints() const { return m_goalPoints; }
    cPath* findReversedPath(int id) const;
    // Where a unit reaching the base by that path strikes: the explosion point of the path's
    // base index, or the first one; (0, 0) without any.
    Engine::cVector2 getBaseHitPosition(const cPath* path) const;

    const std::vector<Engine::cVector2>& getExtraTowerPlaces() const { return m_extraTowerPlaces; }
    const std::vector<Engine::cVector2>& getBoxExplodingPositions() const { return m_boxExplodingPositions; }
    const std::vector<std::unique_ptr<cPath>>& getPaths() const { return m_paths; }
    const std::vector<std::unique_ptr<cPath>>& getReversedPaths() const { return m_reversedPaths; }
    const std::vector<uint8_t>& getMask() const { return m_mask; }
    int getColumns() const { return m_columns; }
    int getRows() const { return m_rows; }
    int getCellSize() const { return m_cellSize; }
    float getCellScale() const { return m_cellScale; }
    const Engine::cVector2& getGridOrigin() const { return m_gridOrigin; }
    int getLives() const { return m_lives; }
    int getMoneyStart() const { return m_moneyStart; }
    int getWorldNumber() const { return m_worldNumber; }
    int getWorldIndex() const { return m_worldIndex; }
    int getWorldCount() const { return m_worldCount; }
    int getMissionsToOpenNextWorld() const { return m_missionsToOpenNextWorld; }
    uint32_t getGameOverTint() const { return m_gameOverTint; }
    const std::wstring& getTitle() const { return m_title; }
    const std::string& getAddSound() const { return m_addSound; }
    gfxSprite* getBackground() const { return m_background.get(); }
    cRoadLayer* getRoadLayer() const { return m_roads.get(); }
    gfxAnimation* getCellSkin() const { return m_cellSkin.get(); }
    int getPlacementLevel() const { return m_placementLevel; }
    void setPlacementLevel(int level) { m_placementLevel = level; }
    // Fills a wave template (the wave element and its index among the mission's waves) before
    // the wave is read. While one is set, the missions read their waves from a copy of their
    // "waves" element that it filled; the map document keeps its templates.
    using tWaveFiller = std::function<void(Engine::iXML* wave, int waveIndex)>;
    void setWaveFiller(tWaveFiller filler) { m_waveFiller = std::move(filler); }

private:
    void setCellSkin(Engine::iXML* element);
    void readBackground(Engine::iXML* background);
    void readPaths(Engine::iXML* background, const Engine::cVector2& offset);
    void readSatellites(Engine::iXML* background, const Engine::cVector2& offset);
    void loadCrossroads(Engine::iXML* background, const Engine::cVector2& offset);
    // Per explosion position: the nearest road's point 67 points before the one nearest to it.
    void loadGoalPoints();
    void buildGrid(const Engine::cVector2& offset);
    void readMask(const std::string& name);
    // The mission's "waves", resolved by the mission manager's generator and handed to it.
    void readWaves(Engine::iXML* mission);
    // True when the point lies strictly within half a cell of an extra place; out is its index.
    bool findExtraPlace(const Engine::cVector2& point, size_t& outIndex) const;
    void startWorldSound();
    // Whether no tower stands on the place the point snaps to.
    bool isPlaceFree(const Engine::cVector2& point) const;
    void drawCellPass(uint8_t value, bool groundPass);
    void updateTutorialGlow();
    void playAmbientSound();

    int m_worldNumber = -1;
    int m_worldIndex = -1;
    int m_worldCount = 0;
    Engine::iXML* m_description = nullptr;
    Engine::iXML* m_mapDocument = nullptr;
    int m_placementLevel = 0;
    uint32_t m_gameOverTint = 0xFFFFFFFF;
    int m_columns = 0;
    int m_rows = 0;
    int m_cellSize = 0;
    float m_cellScale = 0.0f;
    int m_lives = 0;
    int m_missionsToOpenNextWorld = -1;
    cArray<int, 5> m_finishMoney;
    int m_moneyStart = 0;
    std::unique_ptr<gfxSprite> m_background;
    // The roads drawn over the background.
    std::unique_ptr<cRoadLayer> m_roads;
    std::unique_ptr<cMissionManager> m_missionManager;
    tWaveFiller m_waveFiller;
    std::vector<Engine::cVector2> m_extraTowerPlaces;
    std::vector<Engine::cVector2> m_boxExplodingPositions;
    std::unique_ptr<gfxSprite> m_pointMarker;
    std::unique_ptr<gfxAnimation> m_cellSkin;
    Engine::cVector2 m_gridOrigin;
    std::vector<uint8_t> m_mask;
    std::vector<std::unique_ptr<cPath>> m_paths;
    std::vector<sCrossroadPlace> m_crossroads;
    std::vector<Engine::cVector2> m_goalPoints;
    std::vector<std::unique_ptr<cPath>> m_reversedPaths;
    // Satellite roads, reached through their main road's following paths.
    std::vector<std::unique_ptr<cPath>> m_satellites;
    // The roads of the mission read last, each as its base points gave it and as built from
    // them: a mission read again (a restart) takes their points instead of building them anew.
    struct sBuiltRoad
    {
        std::vector<Engine::cVector2> given;
        std::unique_ptr<cSplinePath> built;
    };
    std::vector<sBuiltRoad> m_builtRoads;
    std::wstring m_title;
    // Deleting the world sound stops it.
    std::unique_ptr<Engine::cSound> m_sound;
    std::string m_addSound;
    std::vector<std::shared_ptr<gfxSprite>> m_bridges;
    int32_t m_repairWaveCounter = 0;
    std::unique_ptr<cGlow> m_glow;
};

// The mission's "mission_icon" from the world's map document, as a new record listed
// process-wide (the list is emptied when a world is destroyed) and kept alive by its holders; an
// empty record without one.
std::shared_ptr<cWorld::sMissionIconConfig> getMissionIconConfig(int worldIndex, int missionIndex);
// Empties that list (a world's destruction does it; the records' pictures go with it).
void clearMissionIconConfigs();
