// The mission screen's units: creating and clearing the battle's managers (the constructions
// manager takes the mission's crossroads and goal points at each start), one battle slice of
// their updates with the wave's end, their drawing in the battlefield's layer order, and the
// waves' spawns through the enemy manager.
#include "game/mission/missionscreen.h"

#include "actions/newyear2014view.h"
#include "common/gamestate.h"
#include "effects/emitters/explodingmanager.h"
#include "common/shellaccess.h"
#include "game/aircraft/interceptorsmanager.h"
#include "game/baseupgrades/baseupgradesmanager.h"
#include "game/bullets/bulletsmanager.h"
#include "game/collisionobject.h"
#include "game/constructions/constructionsmanager.h"
#include "game/constructions/engineeringconstruction.h"
#include "game/dissolvingmanager.h"
#include "game/enemies/enemybase.h"
#include "game/enemies/enemymanager.h"
#include "game/enemies/unitmodifiers.h"
#include "game/panzoom.h"
#include "game/towers/towersmanager.h"
#include "game/wave.h"
#include "game/waveunits.h"
#include "game/world.h"
#include "gui/guimanager.h"
#include "gui/guiobject.h"
#include "motion/path.h"

namespace
{
    // A unit standing this close to a path's first point blocks the entrance.
    constexpr float kEntranceRadius = 45.0f;

    Engine::cVector2 entranceOf(unsigned pathId)
    {
        const cWorld* world = getRunningMission() ? getRunningMission()->getWorld() : nullptr;
        const cPath* path = world ? world->findPath(static_cast<int>(pathId)) : nullptr;
        Engine::cVector2 entrance(0.0f, 0.0f);
        if (path)
            path->getPoint(0, entrance);
        return entrance;
    }
}

// The waves' spawns go to the running mission's enemy manager.
class cMissionWaveUnits : public iWaveUnits
{
public:
    int findUnitId(const std::string& name) override
    {
        std::string unit = getUnitNameByAlternativeId(name);
        if (unit.empty())
            unit = name;
        const auto& ids = getUnitIdsByName();
        auto it = ids.find(unit);
        return it != ids.end() ? it->second : -1;
    }
    int getUnitKind(int unitId) override { return ::getUnitKind(unitId); }
    bool canSpawn() override { return getEnemyManager() != nullptr; }
    // A registered unit stands at the entrance and no construction lies there (a vehicle spawned
    // onto a construction clears it instead).
    bool isEntranceBlocked(unsigned pathId) override
    {
        const cConstructionsManager* constructions = getConstructionsManager();
        if (!constructions)
            return false;
        const Engine::cVector2 entrance = entranceOf(pathId);
        return !constructions->getTargetsInRadius(entrance.x, entrance.y, kEntranceRadius, nullptr, true).empty() &&
               !constructionAtEntrance(*constructions, entrance);
    }
    void spawn(const sWaveEntry& entry) override
    {
        cEnemyManager* enemies = getEnemyManager();
        if (!enemies)
            return;
        cConstructionsManager* constructions = getConstructionsManager();
        const Engine::cVector2 entrance = entranceOf(entry.pathId);
        const bool onConstruction = constructions && constructionAtEntrance(*constructions, entrance);
        cEnemyBase* unit = enemies->spawnUnit(entry.unitId, entry.colour, static_cast<int>(entry.pathId), 0.0f);
        if (!unit)
            return;
        unit->setPrizeIndex(static_cast<int>(entry.order));
        sUnitModifiers modifiers;
        modifiers.factor_speed_move = entry.factorSpeedMove;
        modifiers.factor_speed_attack = entry.factorSpeedAttack;
        modifiers.factor_hit_power = entry.factorHitPower;
        modifiers.factor_health = entry.factorHealth;
        modifiers.factor_perk = entry.factorPerk;
        modifiers.factor_money = entry.factorMoney;
        modifiers.boss = entry.boss;
        modifiers.money = entry.money;
        unit->applyModifiers(modifiers);
        const int unitClass = unit->getUnitClass();
        if (onConstruction && (unitClass == kUnitHeavyVehicle || unitClass == kUnitLightVehicle))
            clearEntrance(*constructions, entrance, *unit);
    }

private:
    static cEngineeringConstruction* constructionAtEntrance(const cConstructionsManager& constructions,
                                                            const Engine::cVector2& entrance, float radius = kEntranceRadius)
    {
        return constructions.findConstruction(entrance.x, entrance.y, radius, ~0, 0);
    }
    // The constructions within the vehicle's radius of the entrance, one after another: each
    // strikes the vehicle, is destroyed and leaves the manager (a base construction stays listed,
    // destroyed, as when it falls by itself).
    static void clearEntrance(cConstructionsManager& constructions, const Engine::cVector2& entrance, cEnemyBase& vehicle)
    {
        auto* pusher = dynamic_cast<iCollisionObject*>(&vehicle);
        while (cEngineeringConstruction* construction = constructionAtEntrance(constructions, entrance, vehicle.getRadius()))
        {
            construction->damageOnDeath(pusher);
            construction->destroy();
            if (constructions.holdsBaseConstruction(construction))
                constructions.removeBaseConstruction(construction, false);
            else
                constructions.removeConstruction(construction);
        }
    }
};

void cMissionScreen::createUnitManagers()
{
    m_dissolving = std::make_unique<cDissolvingManager>();
    m_bullets = std::make_unique<cBulletsManager>();
    m_towers = std::make_unique<cTowersManager>(m_world.get(), m_panZoom.get());
    m_dissolvingManager = m_dissolving.get();
    m_bulletsManager = m_bullets.get();
    m_towersManager = m_towers.get();
}

void cMissionScreen::createWorldManagers()
{
    // The previous world's managers go first, each while the ones its units reach still stand
    // (planes let go of the aircraft they chase, allied units and vehicles leave the
    // constructions' collisions), and each leaves the running mission before it is deleted: no
    // manager ever reaches a freed one.
    m_interceptorsManager = nullptr;
    m_interceptors.reset();
    m_baseUpgradesManager = nullptr;
    m_baseUpgrades.reset();
    m_enemyManager = nullptr;
    m_enemies.reset();
    m_constructionsManager = nullptr;
    m_constructions.reset();

    m_constructions = std::make_unique<cConstructionsManager>();
    m_constructionsManager = m_constructions.get();
    m_enemies = std::make_unique<cEnemyManager>(m_world.get(), m_panZoom.get());
    // The victory waits this long after the last unit of the last wave hit the base.
    m_enemies->getEndTimer().setDuration(m_lastHitTimeout);
    m_enemyManager = m_enemies.get();
    m_interceptors = std::make_unique<cInterceptorsManager>();
    m_interceptorsManager = m_interceptors.get();
    m_baseUpgrades = std::make_unique<cBaseUpgradesManager>(m_world.get());
    m_baseUpgradesManager = m_baseUpgrades.get();
}

void cMissionScreen::clearUnitManagers()
{
    if (m_interceptors)
        m_interceptors->clear();
    if (m_dissolving)
        m_dissolving->clear();
    if (m_towers)
        m_towers->clear();
    if (m_enemies)
        m_enemies->clear();
    if (m_bullets)
        m_bullets->clear();
    if (m_constructions)
        m_constructions->clear();
    if (m_baseUpgrades)
        m_baseUpgrades->reset();
    for (int item = 0; item < 4; ++item)
    {
        setBaseUpgradeRunning(1, item, false);
        setBaseUpgradeRunning(3, item, false);
    }
}

void cMissionScreen::loadMissionUnits()
{
    // The crossroads and the goal points of the mission's roads.
    if (m_constructions && m_world)
        m_constructions->loadFromWorld(*m_world);
    // The base upgrades start from the player's bought levels; a resumed mission then reads
    // their records over these.
    if (m_baseUpgrades)
        m_baseUpgrades->loadCurrentLevel();
}

void cMissionScreen::deleteUnitManagers()
{
    m_interceptorsManager = nullptr;
    m_interceptors.reset();
    m_towersManager = nullptr;
    m_enemyManager = nullptr;
    m_bulletsManager = nullptr;
    m_constructionsManager = nullptr;
    m_dissolvingManager = nullptr;
    m_baseUpgradesManager = nullptr;
    m_baseUpgrades.reset();
    m_towers.reset();
    m_enemies.reset();
    m_bullets.reset();
    m_constructions.reset();
    m_dissolving.reset();
}

void cMissionScreen::stepUnits(float slice)
{
    const cGameState* state = getGameState();
    if (m_towers)
        m_towers->update(slice);
    if (m_constructions)
        m_constructions->updatePauseSound();
    if (state && state->isPaused())
        return;
    if (m_dissolving)
        m_dissolving->update(slice);
    if (m_enemies)
        m_enemies->update(slice);
    if (m_bullets)
        m_bullets->update(slice);
    if (m_interceptors)
        m_interceptors->update(slice);
    if (m_constructions)
        m_constructions->update(slice);
    if (m_baseUpgrades)
        m_baseUpgrades->update(slice);
    const bool waveFinished = m_world && m_world->update(slice);
    if (!waveFinished || m_state != kRunning)
        return;
    // A base that fell in this step is lost even when its last enemy went with it: the defeat
    // is settled by the battle step, never a cleared wave.
    if (state && state->getLives() <= 0)
        return;
    const cExplodingManager* exploding = getExplodingManager();
    const bool explosionsRunning = exploding && !exploding->getExplosions().empty();
    const bool enemiesLeft = m_enemies && !m_enemies->getEnemies().empty();
    const bool lastHitWaiting = m_enemies && m_enemies->getEndTimer().m_timeLeft > 0.0f;
    // A prize box still on the battlefield (waiting to be taken, or flying off) and a showing
    // New Year view hold the wave open: the next wave or the victory waits for them.
    bool prizeBoxWaiting = false;
    if (m_battlefieldWidgets)
        for (guiObject* widget : m_battlefieldWidgets->getObjects())
            prizeBoxWaiting = prizeBoxWaiting || widget->isVisible();
    const bool newYearShowing = m_newYearView && m_newYearView->isShowing();
    if (!explosionsRunning && !enemiesLeft && !lastHitWaiting && !prizeBoxWaiting && !newYearShowing)
        m_state = kWaveCleared;
}

void cMissionScreen::drawUnits()
{
    if (m_world)
        m_world->drawBackground();
    if (m_dissolving)
        m_dissolving->draw();
    if (m_constructions)
        m_constructions->draw(0);
    if (m_enemies)
        m_enemies->drawGroundUnits();
    if (m_baseUpgrades)
        m_baseUpgrades->drawUnitsOffBridges();
    if (m_world)
    {
        // The ground pass (objects, base, bridges, the places at rest or taken), then the places
        // free for a tower being placed, over it.
        m_world->drawCells(true);
        m_world->drawCells(false);
    }
    if (m_towers)
    {
        m_towers->drawPlatforms();
        m_towers->drawTowers();
    }
    if (m_bullets)
        m_bullets->drawGroundBullets();
    if (m_constructions)
    {
        m_constructions->draw(1);
        m_constructions->draw(2);
    }
    if (m_baseUpgrades)
        m_baseUpgrades->drawUnitsOnBridges();
    if (m_enemies)
        m_enemies->drawUpperUnits();
    if (m_interceptors)
        m_interceptors->draw();
    if (m_bullets)
        m_bullets->drawAirBullets();
    if (m_enemies)
        m_enemies->drawHealthBars();
    if (cExplodingManager* exploding = getExplodingManager())
        exploding->drawExplosions();
}

iWaveUnits* cMissionScreen::getMissionWaveUnits()
{
    static cMissionWaveUnits s_units;
    return &s_units;
}
