// The base upgrades manager in the battle: branch A's construction, branch B's queue and units,
// their update, drawing and the queries the enemies make.
#include "game/baseupgrades/baseupgradesmanager.h"

#include "game/baseupgrades/alliedunits.h"
#include "game/baseupgrades/baseupgrade.h"
#include "game/constructions/constructionsmanager.h"
#include "game/constructions/engineeringconstruction.h"
#include "game/constructions/wires.h"
#include "game/enemies/enemymanager.h"
#include "game/game.h"
#include "game/healthbar.h"
#include "game/world.h"

#include "common/baseupgradeshierarchy.h"
#include "common/gamestate.h"
#include "common/hierarchies.h"
#include "common/tutorialmanager.h"
#include "common/xmldocuments.h"
#include "motion/path.h"

#include "debug.h"
#include "xml/xml.h"

#include <algorithm>
#include <string>

namespace
{
    const char* const kUnitsFile = "game/worlds/baseupgrades_units.xml";
    // Indexed by unit kind and completed with the level: kind 2 at level 3 is looked up as
    // "tank_light_lvl_3".
    const char* const kUnitPrefixes[4] = {"soldier_lvl_", "moto_lvl_", "tank_light_lvl_", "tank_heavy_lvl_"};
}

cBaseUpgradesManager::cBaseUpgradesManager(cWorld* world)
    : m_world(world)
    , m_healthBar(std::make_unique<cHealthBar>())
    , m_spawnTimer(kSpawnPeriod)
{
    loadCurrentLevel();
}

cBaseUpgradesManager::~cBaseUpgradesManager()
{
    m_beingDestroyed = true;
    reset();
    // reset returns early without a game state, so the units are deleted here as well; after a
    // full reset the list is already empty and this does nothing.
    deleteUnits();
}

// The manager owns its units through raw pointers. Clearing the list keeps a second call from
// deleting them again.
void cBaseUpgradesManager::deleteUnits()
{
    for (cBU_Trooper* unit : m_units)
        delete unit;
    m_units.clear();
}

void cBaseUpgradesManager::reset()
{
    if (!getGameState())
        return;
    m_items = 0;
    m_itemsPerLevel = 0;
    m_depth = 0;
    m_level = 0;
    m_node = nullptr;
    m_constructionPath = nullptr;
    // Only the pointer is dropped; the construction was made by the constructions manager and is
    // not deleted here.
    m_construction = nullptr;
    m_constructionHealth = 0.0f;
    m_constructionKind = -1;
    deleteUnits();
    // A new attempt starts with no units of the last one waiting: a resumed mission then reads
    // its own queue, and the first unit queued leaves at once.
    m_queue.clear();
    m_spawnTimer.m_timeLeft = 0.0f;
}

void cBaseUpgradesManager::loadCurrentLevel()
{
    const cBaseUpgradesHierarchy* hierarchy = getBaseUpgradesHierarchy(0);
    if (!hierarchy)
        return;
    cBaseUpgradeNode* found = nullptr;
    // Follows child 0 down to the end and keeps the deepest node with a bought level; an unbought
    // node on the way does not stop the walk.
    for (cBaseUpgradeNode* node = hierarchy->getRoot(0); node; node = node->getChild(0))
        if (node->getLevel() > 0)
            found = node;
    if (!found)
        return;
    m_node = found;
    m_level = found->getLevel();
    m_depth = found->getDepth();
    // Depths 1, 2 and 3 become kinds 0, 1 and 2: mine, wire and dome, as placeConstruction reads
    // them. Other depths leave the kind as it was.
    if (m_depth >= 1 && m_depth <= 3)
        m_constructionKind = m_depth - 1;
    if (m_constructionKind < 0)
        return;
    // Levels count from 1 and the arrays from 0, so level 3 reads entry 2. The node found has a
    // level above 0, so the index is not negative.
    const int index = m_level - 1;
    m_items = m_itemsPerLevel = static_cast<int>(found->m_itemsCount[index]);
    m_distance = found->m_distance[index];
}

void cBaseUpgradesManager::enqueueUnits(int kind, int count, int level)
{
    for (int i = 0; i < count; ++i)
        m_queue.push_back(sAlliedUnitEntry{kind, 0.0f, level});
}

void cBaseUpgradesManager::deployUnitsB(int slot)
{
    if (slot < 0 || slot > 3)
        return;
    const int level = cBaseUpgradesHierarchy::getLevelB(slot);
    const unsigned count = cBaseUpgradesHierarchy::getUnitsCountB(slot);
    // One call queues at most 100 units, however large the count.
    if (level > 0 && count > 0)
        enqueueUnits(slot, static_cast<int>(std::min(count, 100u)), level);
}

cBU_Trooper* cBaseUpgradesManager::createUnit(int kind, int level)
{
    // The kind indexes the four prefixes below, so it must be checked first. The caller owns the
    // unit returned.
    if (level < 1 || kind < 0 || kind > 3)
        return nullptr;
    Engine::iXML* units = findXmlChild(openDataXml(kUnitsFile), "units");
    const std::string name = kUnitPrefixes[kind] + std::to_string(level);
    Engine::iXML* element = findXmlChild(units, name.c_str());
    if (!element)
        return nullptr;
    switch (kind)
    {
    case 0:
        return new cBU_Trooper(element, 0, kind, level);
    case 1:
        return new cBU_Motorcycle(element, 0, kind, level);
    case 2:
        return new cBU_Meha(element, 0, kind, level);
    default:
        return new cBU_Tank(element, 0, kind, level);
    }
}

cBaseUpgrade* cBaseUpgradesManager::createUpgrade(int kind, cBaseUpgradeNode* node, unsigned /*worldNumber*/,
                                                 const Engine::cVector2& position)
{
    auto* upgrade = new cBaseUpgrade(nullptr, kind, node);
    upgrade->setPosition(position);
    return upgrade;
}

void cBaseUpgradesManager::update(float dt)
{
    cGameState* state = getGameState();
    if (!state || !getConstructionsManager())
        return;
    if (cTutorialManager* tutorials = state->getTutorialManager())
        if (tutorials->isDone(0) && !tutorials->isDone(21))
            tutorials->createTutorial(21);
    // Tried again every frame until a construction is made, for instance while there are no paths
    // yet.
    if (!m_construction && m_items > 0)
        placeConstruction();
    // Spawning comes first, so a new unit takes its first step in the same frame.
    spawnFromQueue(dt);
    updateUnits(dt);
}

void cBaseUpgradesManager::chooseSpawnPlace()
{
    const cEnemyManager* enemies = getEnemyManager();
    const std::vector<std::unique_ptr<cPath>>* paths = enemies ? enemies->getPaths() : nullptr;
    if (!paths)
        return;
    for (const auto& path : *paths)
    {
        // The construction needs a road that follows this one, so a path without a successor, or
        // without points, is passed over. The first path that fits is used.
        if (path->getNextPaths().empty() || path->getPointsCount() == 0)
            continue;
        const int last = static_cast<int>(path->getPointsCount()) - 1;
        int index = last - 10;
        // Counts points back from the end of the path, with shorter steps for roads that
        // m_distance does not fit. With a last point of 350, a distance of 120 gives 230, while a
        // distance of 400 falls to the next case and gives 50. A last point of 30 with a distance
        // of 40 gives 20.
        if (last > m_distance)
            index = last - m_distance;
        else if (last > 300)
            index = last - 300;
        else if (last > 100)
            index = last - 100;
        else if (last > 50)
            index = last - 50;
        // A road shorter than 10 points starts the construction at its first point.
        index = std::max(index, 0);
        path->getPoint(static_cast<unsigned>(index), m_spawnPoint);
        unsigned onNext = 0;
        m_constructionPath = path->chooseNextPath(static_cast<unsigned>(index), onNext);
        return;
    }
}

void cBaseUpgradesManager::placeConstruction()
{
    // The place is chosen once and kept until reset clears the path, so later attempts use the
    // same point.
    if (!m_constructionPath)
        chooseSpawnPlace();
    cConstructionsManager* constructions = getConstructionsManager();
    if (!m_constructionPath || !constructions)
        return;
    cEngineeringConstruction* made = nullptr;
    if (m_constructionKind == 0)
        made = constructions->createBaseMine(m_spawnPoint, m_constructionPath, m_level - 1);
    else if (m_constructionKind == 1)
        made = constructions->createEnergoWire(m_spawnPoint, m_constructionPath, m_level);
    else if (m_constructionKind == 2)
        made = constructions->createDome(m_spawnPoint, m_constructionPath, m_level);
    if (!made)
        return;
    m_construction = made;
    made->setCharges(m_items);
    made->setMaxCharges(m_itemsPerLevel);
    // A health carried over is put back, held to the construction's maximum. 0 means none was
    // kept, and the construction stays as it was made.
    if (m_constructionHealth > 0.0f && (m_constructionKind == 1 || m_constructionKind == 2))
        if (auto* wire = dynamic_cast<cBU_EnergoWire*>(made))
            wire->setHealth(std::min(m_constructionHealth, wire->getMaxHealth()));
    made->startDeployment();
}

void cBaseUpgradesManager::spawnFromQueue(float dt)
{
    // The empty test comes first, so the timer advances only while a unit is waiting.
    if (m_queue.empty() || !m_spawnTimer.update(dt))
        return;
    m_spawnTimer.restart();
    // An entry whose unit cannot be made (no element for its kind and level) would hold every
    // unit queued behind it for ever: it is dropped with a trace line.
    while (!m_queue.empty())
    {
        // Copied, because pop_front destroys the front entry.
        const sAlliedUnitEntry entry = m_queue.front();
        m_queue.pop_front();
        cBU_Trooper* unit = createUnit(entry.kind, entry.level);
        if (!unit)
        {
            Engine::debugLog("(WW) Allied unit of kind %d level %d not in %s: dropped from the queue", entry.kind,
                             entry.level, kUnitsFile);
            continue;
        }
        unit->load(kAlliedColor);
        unit->setColor(kAlliedColor);
        // Only a unit that updateUnits queued again after it reached the end of its road carries a
        // health; it returns with the damage it had taken.
        if (entry.health > 0.0f)
            unit->setHealth(entry.health);
        const cEnemyManager* enemies = getEnemyManager();
        const int pathId = enemies ? enemies->getLastGroundPath() : 0;
        unit->setPath(m_world ? m_world->findReversedPath(pathId) : nullptr, 0.0f);
        m_units.push_back(unit);
        // One unit leaves per period; only entries that failed make the loop go on.
        return;
    }
}

void cBaseUpgradesManager::updateUnits(float dt)
{
    for (auto it = m_units.begin(); it != m_units.end();)
    {
        cBU_Trooper* unit = *it;
        const int status = unit->update(dt);
        if (status == kUnitAlive)
        {
            ++it;
            continue;
        }
        // The kind, health and level are read before the delete below. A unit with any other
        // status that is not alive is deleted without being queued.
        if (status == kUnitReachedEnd)
            m_queue.push_back(sAlliedUnitEntry{unit->getKind(), unit->getHealth(), unit->getLevel()});
        delete unit;
        // erase answers the following unit, which is why only the branch for living units moves
        // the iterator on.
        it = m_units.erase(it);
    }
}

// The counterpart of drawUnitsOnBridges: the two test isOnPath in opposite ways, so a frame needs
// both calls to show every unit with its health bar.
void cBaseUpgradesManager::drawUnitsOffBridges()
{
    for (cBU_Trooper* unit : m_units)
        if (unit->isOnPath())
        {
            unit->draw();
            m_healthBar->drawForTarget(unit);
        }
}

void cBaseUpgradesManager::drawUnitsOnBridges()
{
    for (cBU_Trooper* unit : m_units)
        if (!unit->isOnPath())
        {
            unit->draw();
            m_healthBar->drawForTarget(unit);
        }
}

iTarget* cBaseUpgradesManager::findUnitNear(const Engine::cVector2& point, float reach) const
{
    iTarget* found = nullptr;
    float limit = reach;
    for (cBU_Trooper* unit : m_units)
    {
        const float distance = (unit->getPosition() - point).length();
        // The unit's own radius widens the reach: with a reach of 50, a unit of radius 8 at
        // distance 55 is found, as 58 > 55. The limit then shrinks to that unit's distance.
        if (unit->getRadius() + limit > distance)
        {
            found = unit;
            limit = distance;
        }
    }
    return found;
}

bool cBaseUpgradesManager::isUnit(const iTarget* object) const
{
    // Both sides are compared as iTarget pointers, since converting a unit to its base may change
    // the address. The object itself is never read.
    return object && std::any_of(m_units.begin(), m_units.end(),
                                 [object](cBU_Trooper* unit) { return static_cast<const iTarget*>(unit) == object; });
}

bool cBaseUpgradesManager::isDomeStanding() const
{
    // The order of the tests below matters: the construction's kind is read only once the manager
    // has confirmed it is active. A mine or a wire answers false.
    const cConstructionsManager* constructions = getConstructionsManager();
    // A destroyed dome stays listed until the mission ends, but no longer covers the base.
    return m_construction && constructions && constructions->isActiveBaseConstruction(m_construction) &&
           m_construction->getKindFlags() == kConstructionDome;
}
