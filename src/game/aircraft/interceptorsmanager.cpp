// The interceptors manager: creation, the frame with its replacements, drawing, the towers'
// changes and the hand-over of enemy aircraft.
#include "game/aircraft/interceptorsmanager.h"

#include "game/aircraft/aircraftbase.h"
#include "game/aircraft/interceptor.h"
#include "game/enemies/enemymanager.h"
#include "game/game.h"
#include "game/towers/controltower.h"
#include "game/towers/towersmanager.h"

#include "common/hierarchies.h"
#include "common/towershierarchy.h"
#include "common/xmlrelease.h"
#include "debug.h"
#include "xml/xml.h"

#include <algorithm>

namespace
{
    // A null tower or one that is not a control tower gives a null cast and so counts as not
    // suppressing.
    bool suppresses(const cTowerBase* tower)
    {
        const auto* control = dynamic_cast<const cControlTower*>(tower);
        return control && control->isSuppressingInterceptors();
    }
}

cInterceptorsManager::cInterceptorsManager()
{
    // A missing element is not fatal: findTypeElement then answers null for every tower and no
    // planes are made.
    m_worldNode = findNodeForCurrentWorld(getExistingXml("game/interceptors.xml"));
    if (!m_worldNode)
        Engine::debugLog("interceptors: no element for the current world in game/interceptors.xml");
}

cInterceptorsManager::~cInterceptorsManager()
{
    clear();
}

Engine::iXML* cInterceptorsManager::findTypeElement(const cTowerBase* tower) const
{
    if (!m_worldNode || !tower || !tower->getNode())
        return nullptr;
    Engine::iXML* element = nullptr;
    if (!m_worldNode->getChild(tower->getNode()->getTowerName(), element))
        return nullptr;
    return element;
}

// Builds a plane without listing it, so that replaceTower can gather a whole group first. Null
// means the tower has no node, is suppressing its planes, or has no element in this world.
std::unique_ptr<cInterceptor> cInterceptorsManager::makeInterceptor(cTowerBase* tower, bool waiting) const
{
    if (!tower || !tower->getNode() || suppresses(tower))
        return nullptr;
    Engine::iXML* element = findTypeElement(tower);
    if (!element)
        return nullptr;
    auto plane = std::make_unique<cInterceptor>(element, tower, waiting);
    // A new plane starts in kStateNone, so the take-off has to be requested here, for a waiting
    // replacement as well.
    plane->requestState(cInterceptor::kStateTakeOff);
    return plane;
}

void cInterceptorsManager::insert(cTowerBase* tower, std::unique_ptr<cInterceptor> plane)
{
    // Keeps a tower's planes side by side by searching from the back for its last one. base() of a
    // reverse iterator points one past the element found: for planes of towers A, A, B a new A
    // finds index 1 and goes in at index 2, giving A, A, A, B. A tower with no planes yet gets its
    // first at the end.
    auto last = std::find_if(m_interceptors.rbegin(), m_interceptors.rend(),
                             [tower](const sEntry& entry) { return entry.tower == tower; });
    auto at = last == m_interceptors.rend() ? m_interceptors.end() : last.base();
    m_interceptors.insert(at, sEntry{tower, std::move(plane)});
}

// The returned pointer is borrowed. It survives growth of the list, which moves the owning
// pointers and not the planes, but ends when the plane is removed.
cInterceptor* cInterceptorsManager::createInterceptor(cTowerBase* tower, bool waiting)
{
    std::unique_ptr<cInterceptor> plane = makeInterceptor(tower, waiting);
    cInterceptor* made = plane.get();
    if (plane)
        insert(tower, std::move(plane));
    return made;
}

void cInterceptorsManager::update(float dt)
{
    const cTowersManager* towers = getTowersManager();
    // Replacements wait until the loop is over, since inserting during it could move the entries
    // under the reference in use. A tower that loses two planes in one frame is listed twice and
    // gets two replacements.
    std::vector<cTowerBase*> replacements;
    for (size_t i = 0; i < m_interceptors.size();)
    {
        sEntry& entry = m_interceptors[i];
        if (!entry.plane->update(dt))
        {
            ++i;
            continue;
        }
        // The tower is read before the erase, which ends the entry. After the erase the next plane
        // sits at index i, so i is not advanced.
        if (towers && !towers->isDestroyed(entry.tower))
            replacements.push_back(entry.tower);
        m_interceptors.erase(m_interceptors.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (cTowerBase* tower : replacements)
        createInterceptor(tower, true);
}

void cInterceptorsManager::draw()
{
    for (const sEntry& entry : m_interceptors)
        entry.plane->draw();
}

void cInterceptorsManager::clear()
{
    // Each plane lets go of its aircraft as it goes.
    while (!m_interceptors.empty())
        m_interceptors.pop_back();
}

void cInterceptorsManager::removeTower(cTowerBase* tower)
{
    std::vector<sEntry> kept;
    std::vector<sEntry> gone;
    for (sEntry& entry : m_interceptors)
        (entry.tower == tower ? gone : kept).push_back(std::move(entry));
    // The list is made whole again before the removed planes are destroyed; until then it holds
    // entries whose planes have been moved out.
    m_interceptors = std::move(kept);
    gone.clear();
}

// The planes stay listed while they fall, and update removes them once they crash. Whether they
// are replaced then depends on the tower still standing at that moment.
void cInterceptorsManager::shootDownAll(cTowerBase* tower)
{
    for (sEntry& entry : m_interceptors)
        if (entry.tower == tower)
        {
            entry.plane->setHealth(0.0f);
            entry.plane->requestState(cInterceptor::kStateFalling);
        }
}

// If the new tower cannot have planes, this returns before touching the list, and the old tower's
// planes stay booked to the old tower.
void cInterceptorsManager::replaceTower(cTowerBase* oldTower, cTowerBase* newTower)
{
    if (!oldTower || !newTower || !newTower->getNode() || suppresses(newTower))
        return;
    Engine::iXML* element = findTypeElement(newTower);
    if (!element)
        return;
    std::vector<std::unique_ptr<cInterceptor>> taken;
    size_t place = m_interceptors.size();
    for (size_t i = 0; i < m_interceptors.size();)
    {
        sEntry& entry = m_interceptors[i];
        if (entry.tower != oldTower)
        {
            ++i;
            continue;
        }
        // Remembers the index of the old tower's first plane. With towers B, A, A, C and A
        // replaced, place is 1; the erasures leave B, C, and the new group goes in between them.
        place = std::min(place, i);
        auto plane = std::make_unique<cInterceptor>(element, newTower, entry.plane->isWaiting());
        plane->copyFrom(entry.plane.get());
        // The new plane has the aircraft now: the old one must not let go of it.
        entry.plane->setTarget(nullptr);
        taken.push_back(std::move(plane));
        m_interceptors.erase(m_interceptors.begin() + static_cast<std::ptrdiff_t>(i));
    }
    std::vector<sEntry> group;
    const unsigned wanted = newTower->getNode()->m_planes[newTower->getLevel()];
    // Tops the group up to the number for the new tower's level. With one plane taken over and
    // three wanted, count 1 gives a plane that takes off at once and count 2 one that waits its
    // reload. If more were taken over than wanted, all are kept.
    for (size_t count = taken.size(); count < wanted; ++count)
        if (std::unique_ptr<cInterceptor> plane = makeInterceptor(newTower, count != taken.size()))
            group.push_back(sEntry{newTower, std::move(plane)});
    for (auto& plane : taken)
        group.push_back(sEntry{newTower, std::move(plane)});
    // The new tower's planes stand where the old tower's stood.
    place = std::min(place, m_interceptors.size());
    m_interceptors.insert(m_interceptors.begin() + static_cast<std::ptrdiff_t>(place),
                          std::make_move_iterator(group.begin()), std::make_move_iterator(group.end()));
}

// The pointers are borrowed and go stale once update, removeTower, replaceTower or clear drops the
// plane, so callers should not keep them between frames.
std::vector<cInterceptor*> cInterceptorsManager::getInterceptors(const cTowerBase* tower) const
{
    std::vector<cInterceptor*> planes;
    for (const sEntry& entry : m_interceptors)
        if (entry.tower == tower)
            planes.push_back(entry.plane.get());
    return planes;
}

std::vector<cInterceptor*> cInterceptorsManager::getAllInterceptors() const
{
    std::vector<cInterceptor*> planes;
    for (const sEntry& entry : m_interceptors)
        planes.push_back(entry.plane.get());
    return planes;
}

cInterceptor* cInterceptorsManager::findByTarget(const cTowerBase* tower, const iTarget* target) const
{
    if (!target)
        return nullptr;
    // The cast compares both sides as iTarget pointers, since an enemy's address as cEnemyBase
    // need not equal its address as iTarget.
    for (const sEntry& entry : m_interceptors)
        if (entry.tower == tower && entry.plane->getTarget() &&
            static_cast<const iTarget*>(entry.plane->getTarget()) == target)
            return entry.plane.get();
    return nullptr;
}

bool cInterceptorsManager::hasFreeInterceptor(const cTowerBase* tower) const
{
    // A plane without a target is free if it is not waiting or its wait has run out: with 2.5
    // seconds left a waiting plane is passed over, at 0 it counts even with the flag still set.
    for (const sEntry& entry : m_interceptors)
        if (entry.tower == tower && !entry.plane->getTarget() &&
            (!(entry.plane->getReloadTime() > 0.0f) || !entry.plane->isWaiting()))
            return true;
    return false;
}

// Works in two directions: with release set, every plane of the tower on this enemy lets go of it;
// otherwise the first suitable plane takes it. Enemies that are not aircraft are ignored.
void cInterceptorsManager::assignTarget(cTowerBase* tower, cEnemyBase* enemy, bool release)
{
    cEnemyManager* enemies = getEnemyManager();
    if (!enemy || !enemies || enemy->getUnitClass() != kUnitAircraft)
        return;
    if (release)
    {
        for (sEntry& entry : m_interceptors)
        {
            if (entry.tower != tower || entry.plane->getTarget() != enemy)
                continue;
            entry.plane->setTarget(nullptr);
            enemies->setInterceptingTower(enemy, nullptr, false);
            // A plane hit fatally keeps its fall, begun or only requested.
            if (!entry.plane->isDown())
                entry.plane->requestState(cInterceptor::kStateReturn);
        }
        return;
    }
    // An aircraft already booked, even to this same tower, is left alone, so a repeated call does
    // not send a second plane after it.
    auto* aircraft = dynamic_cast<cAircraftBase*>(enemy);
    if (aircraft && aircraft->getInterceptingTower())
        return;
    for (sEntry& entry : m_interceptors)
    {
        // Busy and falling planes are passed over. If none is left the loop ends without a
        // booking, and the aircraft can be offered again later.
        if (entry.tower != tower || entry.plane->getTarget() || entry.plane->isDown())
            continue;
        entry.plane->requestState(cInterceptor::kStateToTarget);
        // The pairing is held on both sides, the plane's target and the booking with the enemy
        // manager, and the two must change together, as they do on release.
        entry.plane->setTarget(enemy);
        enemies->setInterceptingTower(enemy, tower, false);
        return;
    }
}
