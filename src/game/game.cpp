// The running mission and the shortcuts the battle's modules reach it through.
#include "game/game.h"

#include "common/gamestate.h"
#include "common/missionsave.h"
#include "game/panzoom.h"
#include "game/smartmovegenerator.h"
#include "game/wavetrails.h"
#include "game/world.h"

namespace
{
    // Not owned: the shortcuts below return null while it is null, so their callers must check.
    cGame* g_runningMission = nullptr;
}

cGame::cGame() : m_panZoom(std::make_unique<cPanZoom>()) {}

// The order matters. Unregistering first makes the shortcuts return null and clears the shared pan
// and zoom before this object's own is destroyed. The trails then go before the world, and the
// world before the pan and zoom. A mission that is no longer the registered one leaves the
// registration alone.
cGame::~cGame()
{
    if (g_runningMission == this)
        setRunningMission(nullptr);
    m_waveTrails.reset();
    // The prize box fell in this screen's battles.
    setMissionPrizeBoxDropped(false);
    m_world.reset();
    m_panZoom.reset();
}

void cGame::setWaveTrails(std::unique_ptr<cWaveTrails> trails)
{
    m_waveTrails = std::move(trails);
}

void cGame::setSmartMoveGenerator(std::unique_ptr<cSmartMoveGenerator> generator)
{
    m_smartMoveGenerator = std::move(generator);
}

// Takes ownership and destroys the previous world, so pointers obtained through that one must not
// be kept across the call.
void cGame::setWorld(std::unique_ptr<cWorld> world)
{
    m_world = std::move(world);
}

// The flag lives outside this object, so it is shared by whichever missions exist.
void cGame::setPrizeBoxDropped(bool dropped)
{
    setMissionPrizeBoxDropped(dropped);
}

bool cGame::isPrizeBoxDropped() const
{
    return isMissionPrizeBoxDropped();
}

cGame* getRunningMission()
{
    return g_runningMission;
}

// Switches the mission and the shared pan and zoom together, so the two cannot point at different
// missions.
void setRunningMission(cGame* mission)
{
    g_runningMission = mission;
    setPanZoom(mission ? mission->getPanZoom() : nullptr);
}

cTowersManager* getTowersManager()
{
    return g_runningMission ? g_runningMission->getTowersManager() : nullptr;
}

cEnemyManager* getEnemyManager()
{
    return g_runningMission ? g_runningMission->getEnemyManager() : nullptr;
}

cBulletsManager* getBulletsManager()
{
    return g_runningMission ? g_runningMission->getBulletsManager() : nullptr;
}

cConstructionsManager* getConstructionsManager()
{
    return g_runningMission ? g_runningMission->getConstructionsManager() : nullptr;
}

cBaseUpgradesManager* getBaseUpgradesManager()
{
    return g_runningMission ? g_runningMission->getBaseUpgradesManager() : nullptr;
}

cInterceptorsManager* getInterceptorsManager()
{
    return g_runningMission ? g_runningMission->getInterceptorsManager() : nullptr;
}

cDissolvingManager* getDissolvingManager()
{
    return g_runningMission ? g_runningMission->getDissolvingManager() : nullptr;
}

cStatistic* getStatistic()
{
    return g_runningMission ? g_runningMission->getStatistic() : nullptr;
}

// Goes through the world, so it is also null for a mission that has no world yet.
cMissionManager* getMissionManager()
{
    cWorld* world = g_runningMission ? g_runningMission->getWorld() : nullptr;
    return world ? world->getMissionManager() : nullptr;
}

// Gives 0 without a game state, 1 at normal speed and the state's factor while sped up.
int getGameSpeed()
{
    const cGameState* state = getGameState();
    if (!state)
        return 0;
    return state->isSpeedUp() ? state->getSpeedUpFactor() : 1;
}
