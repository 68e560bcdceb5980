// cEnemyManager: the unit tables, spawning, the frame update with its removals, the god hand and
// the engine sounds, drawing and clearing. The target queries are in enemymanager_queries.cpp.
#include "game/enemies/enemymanager.h"
#include "game/baseupgrades/baseupgradesmanager.h"

#include "common/gamesoundmanager.h"
#include "game/aircraft/aircraftbase.h"
#include "game/collisionobject.h"
#include "game/constructions/constructionsmanager.h"
#include "game/enemies/enemybase.h"
#include "game/enemies/tankbase.h"
#include "game/enemies/trooperbase.h"
#include "game/game.h"
#include "game/healthbar.h"
#include "game/panzoom.h"
#include "game/world.h"

#include "common/appsettings.h"
#include "common/eventsaccess.h"
#include "common/gamestate.h"
#include "common/pointer.h"
#include "common/profilekeys.h"
#include "common/shellaccess.h"
#include "common/tutorial.h"
#include "common/tutorialmanager.h"
#include "common/worldtable.h"
#include "common/xmldocuments.h"
#include "controls/notification.h"
#include "effects/emitters/explodingmanager.h"
#include "events/eventsstore.h"
#include "events/simplemessageeventinfo.h"
#include "motion/path.h"

#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "xml/xml.h"

#include <algorithm>
#include <climits>

namespace
{
    // Owns a mission's enemy units and runs them from spawning to removal. Process-wide tables,
    // filled from the units XML, tie names to internal ids; createUnit uses them to pick a class,
    // and spawnUnit loads the unit, registers vehicles for collisions, sets the path and lists it.
    // Each frame update moves the units, acts on the status each returns, and settles the god hand
    // and engine sounds after the loop. Units leave through removeUnit, which deletes them, and
    // changes to the list mark the grid as stale.
    struct sUnitTables
    {
        // Borrowed from an XML document; nothing here deletes it, so it must stay valid while the
        // tables are used.
        Engine::iXML* units = nullptr;
        std::map<std::string, int> names;
        std::map<std::string, std::string> alternatives;
        int kinds[kUnitIdCount] = {};
        std::vector<std::string> unitsPaths;
        bool unitsPathsRead = false;
    };

    sUnitTables& tables()
    {
        // Built at the first call, so the tables can be used whatever the order of static
        // initialisation.
        static sUnitTables s_tables;
        return s_tables;
    }

    // Indexed by the result of engineSoundClass. engineFlags and m_engineSounds use the same
    // index, so the three arrays must keep the same size.
    const char* const kEngineSounds[11] = {
        "unit_soldier_step",     "unit_moto_engine",       "unit_tank_light_engine", "unit_tank_heavy_engine",
        "unit_sau_engine",       "unit_machine_engine_2",  "unit_aircraft_engine_1", "unit_aircraft_engine_4",
        "unit_machine_engine_2", "christmas_track_start",  "unit_tank_heavy_engine",
    };

    // The engine-sound class of an internal id: the id itself, the fighters and bombers share 6.
    int engineSoundClass(int id)
    {
        if (id == 6 || id == 7 || id == 12)
            return 6;
        // Id 11, for example, gives -1, and update then plays no engine sound for the unit.
        return id >= 0 && id < 11 ? id : -1;
    }

    bool isVehicle(cEnemyBase* unit)
    {
        const int unitClass = unit->getUnitClass();
        return unitClass == kUnitHeavyVehicle || unitClass == kUnitLightVehicle;
    }

    // A tutorial of that id moved from step 0 to step 1 when the manager makes it.
    void startTutorial(cTutorialManager* tutorials, int id)
    {
        // A tutorial already past step 0 is left alone, so spawning another such unit does not set
        // it back.
        if (cTutorial* tutorial = tutorials->createTutorial(id))
            if (tutorial->getStep() == 0)
                tutorial->setStep(1);
    }

    // The deer rescue's notice: a simple message whose layout names its action. That action
    // ("rescue_deer_action") keeps it out of the events file: it lives until the program ends.
    void postDeerRescue(iEventsStore& events)
    {
        auto* rescue = new cSimpleMessageEventInfo("rescue_deer_event");
        rescue->getMessageLayout();
        // A refused record stays ours.
        if (!isEventAllowed(rescue))
        {
            delete rescue;
            return;
        }
        events.postEvent(rescue, 0);
    }
}

// --- tables ---

void cEnemyManager::loadUnitsNode()
{
    const cGameState* state = getGameState();
    const std::string path = getUnitsPath(state ? state->getCurrentWorld() : 0);
    if (path.empty())
        return;
    Engine::iXML* document = openDataXml(path);
    Engine::iXML* units = nullptr;
    // On failure the units element already held stays in place.
    if (document && document->getChild("units", units) && units)
        tables().units = units;
    else
        Engine::debugLog("(EE) Units section not defined!");
}

std::string cEnemyManager::getUnitsPath(int worldIndex)
{
    sUnitTables& t = tables();
    if (!t.unitsPathsRead)
    {
        // Set before reading, so a failed read is not tried again until resetUnitTables clears the
        // flag.
        t.unitsPathsRead = true;
        Engine::iXML* document = openDataXml("game/worlds.xml");
        Engine::iXML* worlds = nullptr;
        const cGameState* state = getGameState();
        if (document && document->getChild("worlds", worlds) && worlds && state)
        {
            const int count = std::min(worlds->getChildCount(), state->getWorldsCount());
            for (int i = 0; i < count; ++i)
                if (Engine::iXML* world = findWorldNodeByIndex(document, i))
                {
                    std::string path;
                    wstringToString(path, world->getAttribute("units_path"));
                    t.unitsPaths.push_back(path);
                }
        }
    }
    // std::clamp needs a lower bound no greater than the upper one; with an empty list last would
    // be -1.
    if (t.unitsPaths.empty())
        return std::string();
    const int last = static_cast<int>(t.unitsPaths.size()) - 1;
    // With three paths, index 5 gives the last one and -1 gives the first.
    return t.unitsPaths[static_cast<size_t>(std::clamp(worldIndex, 0, last))];
}

void cEnemyManager::buildUnitTables()
{
    sUnitTables& t = tables();
    // Loads only when no units element is held, so an element given through setUnitsNode is kept.
    if (!t.units)
        loadUnitsNode();
    t.names.clear();
    t.alternatives.clear();
    if (!t.units)
        return;
    Engine::iXML* child = nullptr;
    std::string name;
    for (unsigned i = 0; t.units->getChildAt(i, child, &name); ++i)
    {
        if (!child)
            continue;
        int id = -1;
        wstringToIntWithin(id, child->getAttribute("internal_id"), -1, kUnitIdCount);
        // The id indexes kinds below, so an element with an id outside the array is left out of
        // all the tables.
        if (id < 0 || id >= kUnitIdCount)
            continue;
        // emplace keeps the first entry when a name repeats; the same goes for the alternative
        // ids.
        t.names.emplace(name, id);
        std::string alternative;
        wstringToString(alternative, child->getAttribute("alternative_id"));
        if (!alternative.empty())
            t.alternatives.emplace(alternative, name);
        // A kind compared only for equality, kept within the int it is stored in.
        unsigned kind = 0;
        wstringToUIntWithin(kind, child->getAttribute("kind"), 0u, INT_MAX);
        t.kinds[id] = static_cast<int>(kind);
    }
}

void cEnemyManager::setUnitsNode(Engine::iXML* units)
{
    // Changes only the pointer. The names and kinds stay as they were until buildUnitTables runs.
    tables().units = units;
}

void cEnemyManager::resetUnitTables()
{
    // With the names empty and no units element, the next getUnitIdsByName or getUnitKind loads
    // everything again.
    tables() = sUnitTables();
}

const std::map<std::string, int>& getUnitIdsByName()
{
    // An empty map counts as not yet built, so after a failed load each call tries again.
    if (tables().names.empty())
        cEnemyManager::buildUnitTables();
    return tables().names;
}

int getUnitKind(int internalId)
{
    if (tables().names.empty())
        cEnemyManager::buildUnitTables();
    // An id outside the array gives 0, and so does one that no element has set. As 0 is also the
    // kind createUnit makes a trooper from, it does not prove that the unit exists.
    return internalId >= 0 && internalId < kUnitIdCount ? tables().kinds[internalId] : 0;
}

std::string getUnitNameByAlternativeId(const std::string& alternative)
{
    // Unlike the id lookup, this does not build the tables: before a build it finds nothing and
    // returns an empty string.
    const auto it = tables().alternatives.find(alternative);
    return it == tables().alternatives.end() ? std::string() : it->second;
}

std::string getUnitNameById(int internalId)
{
    // The map is walked in name order, so if two names share an id the alphabetically first one is
    // returned. createUnit settles such a tie the same way.
    for (const auto& entry : tables().names)
        if (entry.second == internalId)
            return entry.first;
    return std::string();
}

// --- the manager ---

cEnemyManager::cEnemyManager(cWorld* world, cPanZoom* panZoom) : m_world(world), m_panZoom(panZoom)
{
    if (!m_world)
        return;
    m_healthBar = std::make_unique<cHealthBar>();
    // Called outright because buildUnitTables loads only when no element is held; without this, a
    // mission in another world would keep the previous world's units.
    loadUnitsNode();
    buildUnitTables();
    if (const cGameState* state = getGameState())
        m_fireKills = state->getInt(getProfileKeyName(kKeyEnemySoldiersDiedFromFire), 0);
}

cEnemyManager::~cEnemyManager()
{
    if (cGameState* state = getGameState())
        state->setInt(getProfileKeyName(kKeyEnemySoldiersDiedFromFire), m_fireKills);
    clear();
}

// Finds the name for the id, then the element for the name, and reads the kind from that element.
// The caller owns the result, which is not yet loaded, on a path or in the list.
cEnemyBase* cEnemyManager::createUnit(int internalId)
{
    sUnitTables& t = tables();
    if (!t.units)
        return nullptr;
    for (const auto& entry : t.names)
    {
        if (entry.second != internalId)
            continue;
        Engine::iXML* description = nullptr;
        if (!t.units->getChild(entry.first, description) || !description)
            return nullptr;
        // A kind compared only for equality.
        unsigned kind = 0;
        wstringToUIntWithin(kind, description->getAttribute("kind"), 0u, UINT_MAX);
        switch (kind)
        {
        case 0:
            return new cTrooperBase(description, internalId);
        case 1:
            return new cTankBase(description, internalId);
        case 2:
            return new cAircraftBase(description, internalId);
        case 3:
            return new cMotorcycle(description, internalId);
        default:
            return nullptr;
        }
    }
    return nullptr;
}

cEnemyBase* cEnemyManager::spawnUnit(int internalId, uint32_t color, int pathId, float pathOffset)
{
    // Checked before the unit is made, so this return leaves nothing to delete.
    cTutorialManager* tutorials = getTutorialManager();
    cConstructionsManager* constructions = getConstructionsManager();
    if (!tutorials || !constructions)
        return nullptr;
    cEnemyBase* unit = createUnit(internalId);
    if (!unit)
        return nullptr;
    if (unit->getUnitClass() != kUnitAircraft)
        m_lastGroundPath = pathId;
    unit->load(color);
    // Null without a world, and setPath is still called with it.
    cPath* path = m_world ? m_world->findPath(pathId) : nullptr;
    if (isVehicle(unit))
    {
        constructions->registerCollisionObject(dynamic_cast<iCollisionObject*>(unit));
        if (unit->getUnitClass() == kUnitHeavyVehicle)
            startTutorial(tutorials, 1);
    }
    if (internalId == 8)
        startTutorial(tutorials, 18);
    else if (internalId == 9)
        startTutorial(tutorials, 19);
    unit->setPath(path, pathOffset);
    // The list owns the unit from here on. Appending to a std::list keeps iterators valid, so
    // units may be spawned while update walks the list; they are then reached in the same frame.
    m_enemies.push_back(unit);
    m_gridFresh = false;
    return unit;
}

void cEnemyManager::removeUnit(std::list<cEnemyBase*>::iterator& it)
{
    cEnemyBase* unit = *it;
    // Must come before the delete, or the constructions manager would be left holding a pointer to
    // a destroyed unit.
    if (isVehicle(unit))
        if (cConstructionsManager* constructions = getConstructionsManager())
            constructions->unregisterCollisionObject(dynamic_cast<iCollisionObject*>(unit));
    delete unit;
    // Moves the caller's iterator to the next unit, so a loop must not advance it again after a
    // removal.
    it = m_enemies.erase(it);
    m_gridFresh = false;
}

void cEnemyManager::onKilled(cEnemyBase* unit)
{
    // game and state are used unchecked below because update returns early when either is missing.
    cGame* game = getRunningMission();
    cGameState* state = getGameState();
    if (unit->getType() == 8)
    {
        game->setPrizeBoxDropped(true);
        // Each box has one bit, and the & 31 keeps the shift within the word. Index 5 gives 32,
        // which turns a mask of 3 into 35.
        const uint32_t bit = 1u << (static_cast<unsigned>(unit->getPrizeIndex()) & 31u);
        const uint32_t mask = *state->getPrizeBoxWord(0) | bit;
        state->setPrizeBoxWord1(mask);
        state->setPrizeBoxWord2(mask);
        game->dropPrizeBox(unit->getPosition());
        state->setInt(formatProfileKey1(83, getWorldNumber(state->getCurrentWorld())), static_cast<int>(mask));
        const unsigned boxes = getAppSettings().holiday4PrizeBoxCount;
        // Progress is a percentage: 3 boxes counted of 12 give 25. A count of zero is skipped, as
        // it would divide by zero.
        if (cNotification* notification = getNotification())
            if (boxes > 0)
                notification->setAchievementProgress(43, 100.0f * cGameState::countCollectedPrizeBoxes(&mask) / static_cast<float>(boxes));
        if (iEventsStore* events = getEventsStoreAccess())
            postDeerRescue(*events);
        if (cTutorialManager* tutorials = getTutorialManager())
            if (cTutorial* tutorial = tutorials->getTutorial(18))
                tutorial->setStep(3);
    }
    else if (unit->getType() == 10)
    {
        // When a type 10 unit dies, each type 9 unit loses its health too. They are not erased
        // here, because update is still walking the list; they leave through the status of their
        // own update.
        for (cEnemyBase* other : m_enemies)
            if (other->getType() == 9)
                other->setHealth(0.0f);
    }
    else if (unit->getType() == 9)
        game->showNewYearView();
}

void cEnemyManager::update(float dt)
{
    cGameSoundManager* sounds = getGameSoundManager();
    cGameState* state = getGameState();
    cGame* game = getRunningMission();
    // Everything used later in the frame is checked once here. If one is missing, no unit moves in
    // this frame.
    if (!sounds || !getExplodingManager() || !state || !game || !getNotification() || !getEventsStoreAccess() || !getTutorialManager())
        return;

    Engine::cVector2 touch;
    const bool touched = isPointerDownUnblocked(0, &touch) && isPointerChanged(0);
    // Unit positions are in world coordinates, so the touch is converted before distances are
    // measured.
    if (touched && m_panZoom)
        m_panZoom->screenToWorld(touch);
    cEnemyBase* best = nullptr;
    // This is a squared distance, compared with d2 without a root: the default 900 means a reach
    // of 30. A unit 18 and 20 away gives 724 and is in reach; one 24 and 20 away gives 976 and is
    // not.
    float bestDistance = static_cast<float>(m_godHandRadius);

    if (game->getState() == cGame::kRunning)
        m_endTimer.update(dt);

    bool engineFlags[11] = {};
    // The header has no increment: removeUnit moves the iterator on, and units that stay reach the
    // ++it at the end.
    for (auto it = m_enemies.begin(); it != m_enemies.end();)
    {
        cEnemyBase* unit = *it;
        // A unit may look for others while it moves, and moves: the grid is built again after.
        m_gridFresh = false;
        const int status = unit->update(dt);
        m_gridFresh = false;
        // The test against m_enemies.back() needs the unit still listed, so removeUnit comes last.
        // With ten waves, the timer starts from wave index 9 on.
        if (status == kUnitReachedEnd)
        {
            // The last unit of the last wave delays the victory by the end timer.
            if (unit == m_enemies.back() && game->getWaveCount() > 0 && game->getCurrentWaveIndex() >= game->getWaveCount() - 1)
            {
                m_endTimer.restart();
                m_endTimer.m_running = true;
            }
            // The base upgrades' standing dome spares the base the hit of an aircraft.
            const cBaseUpgradesManager* upgrades = getBaseUpgradesManager();
            const bool domeCovers = unit->getUnitClass() == kUnitAircraft && upgrades && upgrades->isDomeStanding();
            if (m_world && !domeCovers)
                m_world->onBaseHit(dynamic_cast<const cPath*>(unit->getPath()));
            removeUnit(it);
            continue;
        }
        if (status == kUnitKilled)
        {
            // Reads the unit's type, position and prize index, so it must run before removeUnit
            // deletes the unit.
            onKilled(unit);
            removeUnit(it);
            continue;
        }
        // Leaves with neither a base hit nor the consequences of a kill.
        if (status == kUnitRemoved)
        {
            removeUnit(it);
            continue;
        }
        if (unit->isAlive())
        {
            const int sound = engineSoundClass(unit->getType());
            if (sound >= 0)
                engineFlags[sound] = true;
        }
        if (touched && m_godHandArmed)
        {
            const float d2 = [&] { const Engine::cVector2 d = unit->getPosition() - touch; return d.x * d.x + d.y * d.y; }();
            // The comparison is strict, so of two equally near units the earlier one in the list
            // is taken. Type 9 cannot be picked.
            if (d2 < bestDistance && unit->isAlive() && unit->getType() != 9)
            {
                best = unit;
                bestDistance = d2;
            }
            blockPointer(0);
        }
        ++it;
    }

    // best was chosen after its own update, and the loop visits each unit once, so the pointer is
    // still valid here. If the blow kills it, a later update removes it.
    if (best)
    {
        const int unitClass = best->getUnitClass();
        // With no source tower, the blow brings no skill bonus and no experience.
        best->takeDamage(getAppSettings().godHandPower, Engine::cVector2(0, 0), kDamageDirect, nullptr);
        sounds->play(unitClass == kUnitInfantry ? "ras_god_killsolders" : "ras_god_technika");
    }
    else if (m_godHandArmed && touched)
    {
        getExplodingManager()->explode("exploding_soldier", &touch, false);
        sounds->play("ras_god_loose");
    }

    // Visits each of the eleven sounds once. One loop serves all units of a class: it starts when
    // the first is alive and stops when none is left. If play returns null, the slot stays empty
    // and the next frame tries again.
    for (int index : {0, 2, 3, 4, 5, 1, 6, 7, 8, 9, 10})
    {
        if (engineFlags[index])
        {
            if (!m_engineSounds[index])
                m_engineSounds[index] = sounds->play(kEngineSounds[index], true);
        }
        else if (m_engineSounds[index])
        {
            sounds->releaseSoundInstance(m_engineSounds[index]);
            // Without this the sound would be released again next frame and could never restart.
            m_engineSounds[index] = nullptr;
        }
    }
}

void cEnemyManager::drawGroundUnits()
{
    for (cEnemyBase* unit : m_enemies)
        if (unit->isOnPath())
            unit->draw();
}

void cEnemyManager::drawUpperUnits()
{
    for (cEnemyBase* unit : m_enemies)
        if (unit->getUnitClass() != kUnitAircraft && !unit->isOnPath())
            unit->draw();
    // Aircraft wait for a second pass so that they are drawn over the units on bridges.
    for (cEnemyBase* unit : m_enemies)
        if (unit->getUnitClass() == kUnitAircraft)
            unit->draw();
}

void cEnemyManager::drawHealthBars()
{
    // The health bar is made only for a manager that has a world.
    if (!m_healthBar)
        return;
    for (cEnemyBase* unit : m_enemies)
        m_healthBar->drawForTarget(unit);
}

void cEnemyManager::stopEngineSounds()
{
    cGameSoundManager* sounds = getGameSoundManager();
    // A reference, so that the slot in the array itself is emptied, even when there is no sound
    // manager to release the sound.
    for (Engine::cSound*& sound : m_engineSounds)
    {
        if (sound && sounds)
            sounds->releaseSoundInstance(sound);
        sound = nullptr;
    }
}

void cEnemyManager::clear()
{
    m_lastGroundPath = 0;
    stopEngineSounds();
    // Goes straight to removeUnit, so clearing brings no kill consequences, prizes or base hits.
    for (auto it = m_enemies.begin(); it != m_enemies.end();)
        removeUnit(it);
    cEnemyBase::resetShotCounters();
}
