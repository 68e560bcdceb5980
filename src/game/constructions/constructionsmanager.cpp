// The constructions manager: lists, registrations, creators, searches, update and drawing.
#include "game/constructions/constructionsmanager.h"

#include "game/collisionobject.h"
#include "game/baseupgrades/baseupgradesmanager.h"
#include "game/constructions/basemine.h"
#include "game/constructions/collisiongroup.h"
#include "game/constructions/crossroad.h"
#include "game/constructions/engineeringconstruction.h"
#include "game/constructions/hedgehog.h"
#include "game/constructions/wires.h"
#include "game/enemies/enemybase.h"
#include "game/enemies/enemymanager.h"
#include "game/game.h"
#include "game/towers/engineer.h"
#include "common/gamesoundmanager.h"
#include "game/healthbar.h"

#include "common/gamestate.h"
#include "common/shellaccess.h"
#include "common/xmldocuments.h"
#include "effects/emitters/explodingmanager.h"
#include "motion/splinepath.h"

#include "sound/soundmanager.h"
#include "xml/xml.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
    // The node at the end of the chain of child names in a data-folder document; null when the
    // file or any step is missing.
    Engine::iXML* findNode(const char* file, std::initializer_list<const char*> steps)
    {
        // The loop does not stop at a missing step; it passes the null on through findXmlChild to
        // the end.
        Engine::iXML* node = openDataXml(file);
        for (const char* step : steps)
            node = findXmlChild(node, step);
        return node;
    }

    const char* const kTowersFile = "game/towers_world_0.xml";
    const char* const kBaseUpgradesFile = "game/baseupgrades_world_0.xml";

    void eraseAll(std::vector<cEngineeringConstruction*>& list, const cEngineeringConstruction* construction)
    {
        // A construction that is not in the list is no error; nothing is erased.
        list.erase(std::remove(list.begin(), list.end(), construction), list.end());
    }

    bool contains(const std::vector<cEngineeringConstruction*>& list, const cEngineeringConstruction* construction)
    {
        return std::find(list.begin(), list.end(), construction) != list.end();
    }

    // The engineer that threw the construction, while it stands, counts it off.
    void tellOwner(cEngineeringConstruction* construction)
    {
        // The cast gives null for a construction without a live owner and for an owner of another
        // type, so both are passed over.
        if (auto* engineer = dynamic_cast<cEngineer*>(construction->getOwnerIfLive()))
            engineer->onConstructionRemoved(construction);
    }

    // The kinds that take part in the collision model. Mines and barbed wire are not among them
    // and are never registered through these flags.
    constexpr int kWallFlags = kConstructionHedgehog | kConstructionEnergyWire | kConstructionDome;
}

cConstructionsManager::cConstructionsManager()
    : m_healthBar(std::make_unique<cHealthBar>())
{
}

// Both lists own their constructions, so one must never be in both or it would be deleted twice.
// Owners are not told here, unlike in the remove methods.
cConstructionsManager::~cConstructionsManager()
{
    releaseLoopSound();
    for (cEngineeringConstruction* construction : m_thrown)
        delete construction;
    for (cEngineeringConstruction* construction : m_base)
        delete construction;
}

void cConstructionsManager::registerCollisionObject(iCollisionObject* object)
{
    if (!object)
        return;
    m_collisionObjects.push_back(object);
    // An object that already belongs to a group keeps it; a new one starts alone, moving at its
    // own speed.
    if (!findGroupOf(object))
        addGroup(std::make_unique<cCollisionGroup>(object));
}

// Must run before the object is deleted, because the list, the crossroads and the groups all refer
// to it by plain pointer. An unknown or already unregistered object is ignored, so a second call
// does no harm.
void cConstructionsManager::unregisterCollisionObject(iCollisionObject* object)
{
    if (!object || !isRegistered(object))
        return;
    m_collisionObjects.erase(std::remove(m_collisionObjects.begin(), m_collisionObjects.end(), object),
                             m_collisionObjects.end());
    releaseCrossroads(object);
    // The split drops the object from its chain and lets the members behind it go on separately.
    if (cCollisionGroup* group = findGroupOf(object))
        group->splitAt(object, *this);
}

bool cConstructionsManager::isRegistered(const iCollisionObject* object) const
{
    return std::find(m_collisionObjects.begin(), m_collisionObjects.end(), object) != m_collisionObjects.end();
}

// --- lists ---

void cConstructionsManager::registerWalls(cEngineeringConstruction* construction)
{
    // Each construction has at most one of the three flags: one registration.
    if (construction->getKindFlags() & kWallFlags)
        registerCollisionObject(construction->getCollisionObject());
}

// Works for a construction whose wall was already taken out, since unregisterCollisionObject
// ignores unknown objects.
void cConstructionsManager::unregisterWalls(cEngineeringConstruction* construction)
{
    if (construction->getKindFlags() & kWallFlags)
        unregisterCollisionObject(construction->getCollisionObject());
}

// Takes ownership. Only hedgehogs enter the collision model from this list, and removeConstruction
// tests the same flag.
void cConstructionsManager::addThrownConstruction(cEngineeringConstruction* construction)
{
    if (!construction)
        return;
    m_thrown.push_back(construction);
    if (construction->getKindFlags() & kConstructionHedgehog)
        registerCollisionObject(construction->getCollisionObject());
}

// Takes ownership and, unlike the thrown list, registers all three wall kinds.
void cConstructionsManager::addBaseConstruction(cEngineeringConstruction* construction)
{
    if (!construction)
        return;
    m_base.push_back(construction);
    registerWalls(construction);
}

// The order matters: the owner is told while the object still exists, then the list and the
// collision model let go of it, and only then is it deleted. The caller's pointer is dead
// afterwards.
void cConstructionsManager::removeConstruction(cEngineeringConstruction* construction)
{
    if (!construction)
        return;
    tellOwner(construction);
    eraseAll(m_thrown, construction);
    if (construction->getKindFlags() & kConstructionHedgehog)
        unregisterCollisionObject(construction->getCollisionObject());
    delete construction;
}

// With remove false the construction only loses its collision object and stays in m_base, still
// owned by it. A later call with remove true takes it off the list and deletes it.
void cConstructionsManager::removeBaseConstruction(cEngineeringConstruction* construction, bool remove)
{
    if (!construction)
        return;
    tellOwner(construction);
    if (remove)
        eraseAll(m_base, construction);
    unregisterWalls(construction);
    if (remove)
        delete construction;
}

// --- creators ---

cEngineeringConstruction* cConstructionsManager::place(cEngineeringConstruction* construction, cSplinePath* path,
                                                       float testRadius, int mask, bool toBase)
{
    // place() takes over the construction: it either ends up in one of the lists or is deleted and
    // null is returned. The path must not be null, which the creators check before they build
    // anything. Both tests come before the construction is listed, or it would find itself.
    const Engine::cVector2 at = construction->getPosition();
    const std::vector<iCollisionObject*> targets = getTargetsInRadius(at.x, at.y, testRadius, nullptr, true);
    if (!targets.empty())
    {
        // A vehicle on the spot suffers the construction's death damage before the construction
        // goes. Only the first object found is looked at, in order of registration, not of
        // distance.
        if (targets.front()->getCollisionKind() == kCollisionPusher)
            construction->damageOnDeath(targets.front());
        delete construction;
        return nullptr;
    }
    if (findConstruction(at.x, at.y, testRadius, mask, 0))
    {
        delete construction;
        return nullptr;
    }
    // Turns the construction to the road's direction at the path point nearest to it.
    construction->setAngle(path->getDirectionAt(path->findNearestPoint(at)));
    if (toBase)
        addBaseConstruction(construction);
    else
        addThrownConstruction(construction);
    // The effect plays only for a construction that was accepted.
    if (cExplodingManager* effects = getExplodingManager())
        effects->explode("enemy_hadgehog", &at, false);
    return construction;
}

// Null without a path or settings, or when place() refuses the spot. The full width of the wire
// serves as test radius, and only other barbed wire or a collision object in that circle refuses
// it.
cEngineeringConstruction* cConstructionsManager::createBarbWire(const Engine::cVector2& position, cSplinePath* path)
{
    Engine::iXML* node = path ? findNode(kTowersFile, {"common", "towers", "tower_a", "level_2", "construction"}) : nullptr;
    if (!node)
        return nullptr;
    auto* wire = new cBarbWire(node, position, nullptr, path);
    return place(wire, path, wire->getSize().x, kConstructionBarbWire, false);
}

cEngineeringConstruction* cConstructionsManager::createBarbWireLevel1(const Engine::cVector2& position,
                                                                      cSplinePath* path)
{
    // The same wire class as createBarbWire, fed from the "level_1" settings instead of "level_2".
    Engine::iXML* node = path ? findNode(kTowersFile, {"common", "towers", "tower_a", "level_1", "construction"}) : nullptr;
    if (!node)
        return nullptr;
    auto* wire = new cBarbWire(node, position, nullptr, path);
    return place(wire, path, wire->getSize().x, kConstructionBarbWire, false);
}

cEngineeringConstruction* cConstructionsManager::createEnergoWire(const Engine::cVector2& position, cSplinePath* path,
                                                                  int level)
{
    // The level is part of the element name: level 2 reads "sublevel_2". A level without such an
    // element makes no wire.
    const std::string sublevel = "sublevel_" + std::to_string(level);
    Engine::iXML* node =
        path ? findNode(kBaseUpgradesFile,
                        {"common", "base_upgrades", "base_upgrade_a", "level_2", sublevel.c_str(), "construction"})
             : nullptr;
    if (!node)
        return nullptr;
    auto* wire = new cBU_EnergoWire(node, position, nullptr, path, level);
    return place(wire, path, wire->getSize().x, kConstructionEnergyWire, true);
}

cEngineeringConstruction* cConstructionsManager::createDome(const Engine::cVector2& position, cSplinePath* path,
                                                            int level)
{
    // All dome levels share this one element; the level goes to the constructor instead.
    Engine::iXML* node =
        path ? findNode(kBaseUpgradesFile, {"common", "base_upgrades", "base_upgrade_a", "level_3", "construction"})
             : nullptr;
    if (!node)
        return nullptr;
    auto* dome = new cBU_Dome(node, position, nullptr, path, level);
    dome->setFlightPosition(position.x, position.y);
    return place(dome, path, dome->getTargetRadius(), kConstructionDome, true);
}

cEngineeringConstruction* cConstructionsManager::createBaseMine(const Engine::cVector2& position, cSplinePath* path,
                                                                int level)
{
    Engine::iXML* node =
        path ? findNode(kBaseUpgradesFile, {"common", "base_upgrades", "base_upgrade_a", "level_1", "construction"})
             : nullptr;
    if (!node)
        return nullptr;
    auto* mine = new cBaseMine(node, position, nullptr, path, level);
    // The trigger radius doubles as test radius, so a mine cannot be laid with a collision object
    // already inside its trigger circle.
    return place(mine, path, mine->getTargetRadius(), kConstructionEnergyWire, true);
}

cEngineeringConstruction* cConstructionsManager::createHedgehog(const Engine::cVector2& position, cSplinePath* path)
{
    // Hedgehogs read the "level_3" settings of the same tower whose first two levels give the
    // barbed wires.
    Engine::iXML* node = path ? findNode(kTowersFile, {"common", "towers", "tower_a", "level_3", "construction"}) : nullptr;
    if (!node)
        return nullptr;
    auto* hedgehog = new cHedgehog(node, position, nullptr, path);
    // Nothing refuses a hedgehog but a collision object on the spot.
    return place(hedgehog, path, hedgehog->getCollisionRadius(), 0, false);
}

cEngineeringConstruction* cConstructionsManager::createHedgehogAgain(const Engine::cVector2& position,
                                                                     cSplinePath* path)
{
    return createHedgehog(position, path);
}

// --- queries ---

cEngineeringConstruction* cConstructionsManager::findConstruction(float x, float y, float radius, int mask,
                                                                  int exclusion) const
{
    auto matches = [&](cEngineeringConstruction* construction) {
        const int flags = construction->getKindFlags();
        // One shared bit with the mask is enough, and one shared bit with the exclusion rules it
        // out. A mask of 0 therefore matches nothing, which is how createHedgehog turns this
        // search off.
        return (flags & mask) != 0 && (flags & exclusion) == 0 && construction->intersectsCircle(x, y, radius);
    };
    // Base constructions win over thrown ones, whatever the distance. Destroyed ones must be
    // skipped here because they can stay in m_base, while update() deletes destroyed thrown ones.
    for (cEngineeringConstruction* construction : m_base)
        if (!construction->isDestroyed() && matches(construction))
            return construction;
    for (cEngineeringConstruction* construction : m_thrown)
        if (matches(construction))
            return construction;
    return nullptr;
}

// Returns hits in order of registration, not by distance; with stopAtFirst the result holds at
// most one.
std::vector<iCollisionObject*> cConstructionsManager::getTargetsInRadius(float x, float y, float radius,
                                                                         const iCollisionObject* excluded,
                                                                         bool stopAtFirst) const
{
    std::vector<iCollisionObject*> out;
    for (iCollisionObject* object : m_collisionObjects)
    {
        if (object == excluded)
            continue;
        const Engine::cVector2& at = object->getPosition();
        const float reach = object->getRadius() + radius;
        const float dx = x - at.x;
        const float dy = y - at.y;
        // The test is strict: with a reach of 25, an object 15 across and 20 down gives 625 > 625
        // and is left out.
        if (reach * reach > dx * dx + dy * dy)
        {
            out.push_back(object);
            if (stopAtFirst)
                break;
        }
    }
    return out;
}

// The direction is in radians but halfWidth is in degrees. Mines and destroyed constructions are
// never returned, and thrown ones are not searched.
cEngineeringConstruction* cConstructionsManager::findBarrierInSector(const Engine::cVector2& origin, float range,
                                                                     float direction, float halfWidth) const
{
    constexpr float kPi = 3.14159265f;
    cEngineeringConstruction* found = nullptr;
    for (cEngineeringConstruction* construction : m_base)
    {
        const int flags = construction->getKindFlags();
        if (construction->isDestroyed() || (flags & kConstructionMine))
            continue;
        const Engine::cVector2 v = construction->getPosition() - origin;
        // The heading's difference from the bearing, wrapped into (-pi, pi].
        float difference = std::remainder(direction - std::atan2(v.y, v.x), 2.0f * kPi);
        if (difference <= -kPi)
            difference += 2.0f * kPi;
        // 0.0174533 turns degrees into radians, so a half width of 15 allows about 0.26 either
        // way.
        if (std::fabs(difference) > halfWidth * 0.0174533f)
            continue;
        const float distance = v.length();
        // An energy wire is measured by its target radius less 10, other barriers by their own
        // radius plus 10.
        const float reach = (flags & kConstructionEnergyWire) ? construction->getTargetRadius() + range - 10.0f
                                                                : construction->getSelfRadius() + range + 10.0f;
        if (reach > distance)
        {
            found = construction;
            // The range shrinks to the distance of this hit, so a later construction replaces it
            // only if its own reach, counted from the shorter range, still exceeds its distance.
            range = distance;
        }
    }
    return found;
}

bool cConstructionsManager::isActiveBaseConstruction(const cEngineeringConstruction* construction) const
{
    // The list is searched by pointer value first, and isDestroyed() is called only on a match, so
    // a pointer to a construction that has been deleted and unlisted is not followed.
    return contains(m_base, construction) && !construction->isDestroyed();
}

bool cConstructionsManager::holdsBaseConstruction(const cEngineeringConstruction* construction) const
{
    // Also true for a destroyed construction that is still listed.
    return contains(m_base, construction);
}

// --- frame ---

void cConstructionsManager::updateBaseMine(float dt)
{
    cEnemyManager* enemies = getEnemyManager();
    const cBaseUpgradesManager* upgrades = getBaseUpgradesManager();
    if (!enemies || !upgrades)
        return;
    cEngineeringConstruction* current = upgrades->getConstruction();
    // Only the construction the base upgrades currently hold is run, and its flags must be the
    // mine flag alone.
    if (!current || !isActiveBaseConstruction(current) || current->getKindFlags() != kConstructionMine)
        return;
    auto* mine = dynamic_cast<cBaseMine*>(current);
    if (!mine)
        return;
    // The timer goes on growing while no unit comes, so a loaded mine stays armed. With a reload
    // of 5 it is armed from 5.0 seconds on.
    mine->m_reloadTimer += dt;
    if (mine->getReloadTime() > mine->m_reloadTimer)
        return;
    std::vector<cEnemyBase*> eligible;
    for (cEnemyBase* unit : enemies->getEnemies())
    {
        // Internal ids 6 and 7 (the aircraft kinds) and ids past 10 are left alone.
        const int kind = unit->getType();
        if (unit->getUnitClass() != kUnitAircraft && ((kind >= 0 && kind <= 5) || (kind >= 8 && kind <= 10)))
            eligible.push_back(unit);
    }
    // One eligible unit inside the trigger circle is enough. The units are collected first because
    // the blast then goes over all of them again with the damage radius.
    const bool triggered = std::any_of(eligible.begin(), eligible.end(), [mine](cEnemyBase* unit) {
        return mine->intersectsCircle(unit->getPosition().x, unit->getPosition().y, unit->getRadius());
    });
    if (!triggered)
        return;
    const Engine::cVector2 at = mine->getPosition();
    for (cEnemyBase* unit : eligible)
        if (mine->inDamageRadius(unit->getPosition().x, unit->getPosition().y, unit->getRadius()))
            unit->takeDamage(mine->getBlastDamage(), at, kDamageBurning, nullptr);
    if (cExplodingManager* effects = getExplodingManager())
        effects->explode(mine->getExplosionEffect().c_str(), &at, false);
    if (cGameSoundManager* sounds = getGameSoundManager())
        sounds->play(mine->getExplosionSound());
    // A mine with 3 charges explodes three times: the first two blasts count down and restart the
    // reload, the third destroys it. The object itself stays in m_base.
    if (mine->getCharges() > 1)
    {
        mine->setCharges(mine->getCharges() - 1);
        mine->m_reloadTimer = 0.0f;
    }
    else
        mine->destroy();
}

void cConstructionsManager::update(float dt)
{
    // Runs before the loops below, so the mine's state from this frame's blast is what the base
    // loop sees.
    updateBaseMine(dt);
    // Walk a copy: removal changes the list.
    const std::vector<cEngineeringConstruction*> thrown = m_thrown;
    for (cEngineeringConstruction* construction : thrown)
    {
        construction->update(dt);
        if (construction->isDestroyed())
            removeConstruction(construction);
    }
    // Destroyed base constructions are passed over but not deleted; that takes
    // removeBaseConstruction.
    for (cEngineeringConstruction* construction : m_base)
        if (!construction->isDestroyed())
            construction->update(dt);
    // The loop is stopped here and not in countPushedHedgehog, so a push that ends and begins
    // again between two updates does not restart the sound.
    if (m_pushedHedgehogs == 0)
        releaseLoopSound();
    // Merges and splits leave empty groups behind. They are dropped last, after the removals above
    // have made their splits.
    m_groups.erase(std::remove_if(m_groups.begin(), m_groups.end(), [](const auto& group) { return group->empty(); }),
                   m_groups.end());
}

void cConstructionsManager::drawLayer(cEngineeringConstruction* construction, int layer)
{
    if (!construction->isAlive())
        return;
    // A construction that is still deploying belongs to layer 2, a deployed one to layer 0, so
    // each is drawn in just one of the two.
    if (layer == 0 && !construction->isDeploying())
    {
        construction->draw();
        const float fraction = static_cast<float>(construction->getHealthPercent()) / 100.0f;
        // Only hedgehogs get this bar, and only when damaged: 75 percent gives 0.75, while 100
        // percent shows none.
        if ((construction->getKindFlags() & kConstructionHedgehog) && fraction < 1.0f)
        {
            const auto* hedgehog = dynamic_cast<const cHedgehog*>(construction);
            const Engine::cVector2 offset = hedgehog ? hedgehog->getHealthBarOffset() : Engine::cVector2(0.0f, 0.0f);
            m_healthBar->drawAt(construction->getPosition() + offset, fraction);
        }
    }
    else if (layer == 2 && construction->isDeploying())
        construction->draw();
}

void cConstructionsManager::draw(int layer)
{
    // Domes are held back for layer 3, where they are drawn without the checks of drawLayer. Any
    // other layer number draws nothing.
    if (layer == 0 || layer == 2)
    {
        for (cEngineeringConstruction* construction : m_thrown)
            drawLayer(construction, layer);
        for (cEngineeringConstruction* construction : m_base)
            if (!construction->isDestroyed() && !(construction->getKindFlags() & kConstructionDome))
                drawLayer(construction, layer);
    }
    else if (layer == 3)
    {
        for (cEngineeringConstruction* construction : m_base)
            if (!construction->isDestroyed() && (construction->getKindFlags() & kConstructionDome))
                construction->draw();
    }
}

void cConstructionsManager::clear()
{
    m_pushedHedgehogs = 0;
    releaseLoopSound();
    // Each call takes the front entry off its list, which is what ends the loop. It relies on the
    // lists never holding null, since the remove methods return early on it; the add methods
    // refuse null for that reason.
    while (!m_thrown.empty())
        removeConstruction(m_thrown.front());
    while (!m_base.empty())
        removeBaseConstruction(m_base.front(), true);
    // Vehicles are in this list too; they are only forgotten here, not deleted. The crossroads
    // themselves are kept and just reset.
    m_collisionObjects.clear();
    m_groups.clear();
    for (auto& crossroad : m_crossroads)
        crossroad->reset();
}

void cConstructionsManager::countPushedHedgehog(bool started)
{
    if (started)
        ++m_pushedHedgehogs;
    else if (m_pushedHedgehogs > 0)
        --m_pushedHedgehogs;
    // All pushed hedgehogs share one loop. If it could not be started, the next call tries again
    // while any is still pushed.
    if (m_pushedHedgehogs > 0 && !m_loopSound)
        if (cGameSoundManager* sounds = getGameSoundManager())
            m_loopSound = sounds->play("hedgehogs_pushed", true);
}

void cConstructionsManager::releaseLoopSound()
{
    if (!m_loopSound)
        return;
    if (cGameSoundManager* sounds = getGameSoundManager())
        sounds->releaseSoundInstance(m_loopSound);
    // The pointer is dropped even without a sound manager, so repeated calls are harmless, and the
    // next loop starts with the pause mark cleared.
    m_loopSound = nullptr;
    m_loopPaused = false;
}

void cConstructionsManager::updatePauseSound()
{
    const cGameState* state = getGameState();
    if (!state || !m_loopSound)
        return;
    const cGame* game = getRunningMission();
    // A blocking user interface in the running mission silences the loop just as a paused game
    // does.
    const bool paused = state->isPaused() || (game && game->isUiBlocking());
    // m_loopPaused remembers what was last done, so the sound is touched only when the state
    // changes, not on every call.
    if (paused && !m_loopPaused)
    {
        m_loopSound->m_paused = true;
        if (Engine::cSoundManager* sounds = Engine::cSoundManager::getInstance())
            sounds->pause(m_loopSound);
        m_loopPaused = true;
    }
    else if (!paused && m_loopPaused)
    {
        // Resumed once: the mark goes, or every later frame would restart the loop.
        m_loopSound->play();
        m_loopPaused = false;
    }
}
