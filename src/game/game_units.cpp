// The battle as its units reach it: the target lists, the prize boxes and seasonal view, the
// base protection and the holiday kind. The mission's own screens give the later bodies.
#include "game/game.h"

#include "common/appsettings.h"
#include "common/worldtable.h"
#include "game/aircraft/interceptor.h"
#include "game/aircraft/interceptorsmanager.h"
#include "game/constructions/constructionsmanager.h"
#include "game/constructions/engineeringconstruction.h"
#include "game/target.h"
#include "game/towers/towerbase.h"
#include "game/towers/towersmanager.h"

std::vector<iTarget*> cGame::getTargets(int kind) const
{
    std::vector<iTarget*> targets;
    // The living towers, the interceptors and the base constructions still standing.
    if (kind == kTargetTower && m_towersManager)
        for (cTowerBase* tower : m_towersManager->getTowers())
            targets.push_back(tower);
    if (kind == kTargetInterceptor && m_interceptorsManager)
        for (cInterceptor* plane : m_interceptorsManager->getAllInterceptors())
            targets.push_back(plane);
    if (kind == kTargetConstruction && m_constructionsManager)
        for (cEngineeringConstruction* construction : m_constructionsManager->getBaseConstructions())
            if (!construction->isDestroyed())
                targets.push_back(construction);
    return targets;
}

bool cGame::isUiBlocking() const
{
    return false;
}

void cGame::dropPrizeBox(const Engine::cVector2& /*point*/)
{
    // The battlefield's prize-box buttons come with the mission's seasonal hooks.
}

void cGame::interruptBattle(bool pause)
{
    if (m_towersManager)
        m_towersManager->releaseFloatingTower();
    if (pause)
        setPaused(true);
}

void cGame::showNewYearView()
{
    // The seasonal view comes with the mission's seasonal hooks.
}

void cGame::enableHolidayButton()
{
    // The holiday button comes with the battle's seasonal hooks.
}

bool cGame::isBaseProtectionOver() const
{
    // Without the buy-lives button no protection runs.
    return true;
}

void cGame::setWaveProgress(int currentWave, int waveCount)
{
    m_currentWaveIndex = currentWave;
    m_waveCount = waveCount;
}

bool cGame::isBaseUpgradeRunning(int branch, int item) const
{
    if (item < 0 || item > 3)
        return false;
    if (branch == 1)
        return m_baseUpgradeRunningB[item];
    if (branch == 3)
        return m_baseUpgradeRunningD[item];
    return false;
}

void cGame::setBaseUpgradeRunning(int branch, int item, bool running)
{
    if (item < 0 || item > 3)
        return;
    if (branch == 1)
        m_baseUpgradeRunningB[item] = running;
    else if (branch == 3)
        m_baseUpgradeRunningD[item] = running;
}

int getBattleHolidayKind(int worldIndex)
{
    const cGame* mission = getRunningMission();
    if (!mission)
        return 0;
    const sAppSettings& settings = getAppSettings();
    // An index past the end means the last world, as for the world's own kind.
    const int size = getWorldTableSize();
    const int index = worldIndex < size ? worldIndex : size - 1;
    if (size > 0 && index >= 0 && getWorldNumber(index) == static_cast<int>(settings.holiday3World))
    {
        if (mission->getHolidayChoice() == 1)
            return static_cast<int>(settings.halloween2013Sound1);
        if (mission->getHolidayChoice() == 2)
            return static_cast<int>(settings.halloween2013Sound2);
    }
    return getWorldHolidayKind(worldIndex);
}
