// cBaseUpgradesManager: the player's bought base upgrades in a running battle. Branch A places one
// defensive construction (base mine, energy wire or dome) a fixed distance before the end of the
// enemies' road; branch B sends allied units down the reversed road, one every 2 seconds from a
// queue, and queues again those that reach its end with the health they have left. Both the
// construction's state and the units are kept in the mission save.
#pragma once

#include "common/countdown.h"
#include "common/serializable.h"
#include "vector2.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class cWorld;
class cPath;
class cBaseUpgrade;
class cBaseUpgradeNode;
class cEngineeringConstruction;
class cHealthBar;
class cBU_Trooper;
class iTarget;

// A unit waiting to leave, and a unit's record in the save (12 bytes).
struct sAlliedUnitEntry
{
    int32_t kind = 0;
    // 0 is the unit's full health.
    float health = 0.0f;
    int32_t level = 1;
};

class cBaseUpgradesManager : public iSerializable
{
public:
    // Seconds between two units leaving the queue.
    static constexpr float kSpawnPeriod = 2.0f;
    // Colour of the allied units (ARGB).
    static constexpr uint32_t kAlliedColor = 0xFF55FF55;

    // Reads the current level of branch A at once.
    explicit cBaseUpgradesManager(cWorld* world);
    ~cBaseUpgradesManager() override;
    cBaseUpgradesManager(const cBaseUpgradesManager&) = delete;
    cBaseUpgradesManager& operator=(const cBaseUpgradesManager&) = delete;

    // The construction's record: kind, health, items per level, items, distance (five 4-byte
    // values). A load with a kind outside -1..2 gives -1, a distance outside 0..3000 gives 300.
    void save(Engine::iFile* file) override;
    void load(Engine::iFile* file) override;
    // Same as load; false (nothing changed) when the record is cut short.
    bool loadRecord(Engine::iFile* file);
    // The units block: the units on the field, then the queue (a count and 12-byte records
    // each). The load appends both to the queue, the former field units first; a count the
    // bytes left cannot hold refuses the block (nothing changed), and records with a kind
    // outside 0-3 or a level below 1 are dropped.
    void saveUnits(Engine::iFile* file);
    bool loadUnits(Engine::iFile* file);

    // Branch A of world 0's hierarchy: the deepest bought node along the first children, its
    // construction kind, items and distance. Nothing without a hierarchy or a bought node.
    void loadCurrentLevel();
    // With a game state: forgets the construction and its branch-A state (kind -1), deletes
    // the units on the field and empties the queue, whose first unit then leaves at once.
    void reset();

    // Queues count units of the kind and level (full health).
    void enqueueUnits(int kind, int count, int level);
    // Fires branch-B slot 0-3: its "units_count" units of that kind at the slot's bought level
    // (world 0's hierarchy). Nothing for another slot or an unavailable item.
    void deployUnitsB(int slot);
    // A unit of the kind (0-3) and level (1 or more) from "game/worlds/baseupgrades_units.xml",
    // or null (owned by the caller).
    cBU_Trooper* createUnit(int kind, int level);

    // A base upgrade record of the branch at the node, aimed at the point (owned by the caller).
    cBaseUpgrade* createUpgrade(int kind, cBaseUpgradeNode* node, unsigned worldNumber,
                                const Engine::cVector2& position);

    // Places the construction once, sends units out of the queue and updates those on the field.
    void update(float dt);
    // The units off bridges (drawn with the ground) and those on bridges, each with its bar.
    void drawUnitsOffBridges();
    void drawUnitsOnBridges();

    // The unit nearest the point within reach (its radius added), or null.
    iTarget* findUnitNear(const Engine::cVector2& point, float reach) const;
    bool isUnit(const iTarget* object) const;
    std::vector<cBU_Trooper*> getUnits() const { return m_units; }
    const std::deque<sAlliedUnitEntry>& getQueue() const { return m_queue; }
    // Seconds until the next unit may leave.
    float getSpawnTimeLeft() const { return m_spawnTimer.m_timeLeft; }

    int getConstructionKind() const { return m_constructionKind; }
    // Null until placed; stays set after it is used up (compare with the constructions manager).
    cEngineeringConstruction* getConstruction() const { return m_construction; }
    const Engine::cVector2& getSpawnPoint() const { return m_spawnPoint; }
    cPath* getConstructionPath() const { return m_constructionPath; }
    int getItems() const { return m_items; }
    int getItemsPerLevel() const { return m_itemsPerLevel; }
    int getDistance() const { return m_distance; }
    int getDepth() const { return m_depth; }
    int getLevel() const { return m_level; }
    float getConstructionHealth() const { return m_constructionHealth; }
    // The dome of branch A still stands (aircraft reaching the base cost no life meanwhile).
    bool isDomeStanding() const;

private:
    void placeConstruction();
    void chooseSpawnPlace();
    void spawnFromQueue(float dt);
    void updateUnits(float dt);
    void deleteUnits();

    cWorld* m_world = nullptr;
    bool m_beingDestroyed = false;
    int m_items = 0;
    int m_itemsPerLevel = 0;
    int m_depth = 0;
    int m_level = 0;
    cBaseUpgradeNode* m_node = nullptr;
    int m_constructionKind = -1;
    Engine::cVector2 m_spawnPoint;
    cPath* m_constructionPath = nullptr;
    cEngineeringConstruction* m_construction = nullptr;
    float m_constructionHealth = 0.0f;
    int m_distance = 250;
    std::vector<cBU_Trooper*> m_units;
    std::unique_ptr<cHealthBar> m_healthBar;
    cCountDown m_spawnTimer;
    std::deque<sAlliedUnitEntry> m_queue;
};
