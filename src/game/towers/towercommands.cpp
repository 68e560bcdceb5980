// The towers manager's service commands (repair, reviving every wreck) and the commanders of its
// towers at the end of a battle.
#include "game/towers/towersmanager.h"

#include "common/analytics.h"
#include "common/gamestate.h"
#include "common/herotowerproperties.h"
#include "common/notices.h"
#include "common/profilekeys.h"
#include "controls/glow.h"
#include "game/gamesoundmanager.h"
#include "game/towers/towerbase.h"
#include "shop/collection/commandersstore.h"

#include <algorithm>

namespace
{
    // The notice raised by a repair.
    constexpr int kNoticeRepair = 25;
}

void cTowersManager::repairTower(cTowerBase* tower)
{
    cGameState* state = getGameState();
    if (!state || !tower)
        return;
    const int coins = state->getGameMoney();
    const int paid = std::max(0, std::min(coins, tower->getRepairPrice()));
    tower->repairWithMoney(paid);
    trackSpendGameMoney(paid, makeIndexedName(tower->getKind(), "repair_tower"));
    state->setGameMoney(coins - paid);
    if (cGameSoundManager* sounds = getGameSoundManager())
        sounds->play("repair_tower");
    if (iNotices* notices = getNotices())
        notices->notifyKind(kNoticeRepair);
}

void cTowersManager::reviveAll()
{
    cGameState* state = getGameState();
    if (!state)
        return;
    for (cTowerBase* tower : m_destroyedTowers)
    {
        tower->repairFully();
        addTower(tower);
        if (tower->hasCommander())
        {
            const bool revived = true;
            state->getCommandersStore().setDestroyedInBattle(&tower->getHeroProperties().m_commander, &revived);
        }
    }
    m_destroyedTowers.clear();
    setReviveMode(true);
    state->save();
}

void cTowersManager::setReviveMode(bool on)
{
    m_reviveMode = on;
    m_glow->setEnabled(on);
}

void cTowersManager::returnCommanders()
{
    cGameState* state = getGameState();
    if (!state)
        return;
    cCommandersStore& store = state->getCommandersStore();
    for (cTowerBase* tower : m_towers)
    {
        if (!tower->hasCommander())
            continue;
        const unsigned end = store.getCommanderCount();
        store.insertCommander(&end, tower->getHeroProperties().m_commander);
        state->addInt(getProfileKeyName(kKeyCommandersAdditional), 1);
    }
}

void cTowersManager::addKillToCommanders()
{
    for (cTowerBase* tower : m_towers)
        if (tower->hasCommander())
            tower->getHeroProperties().m_commander.addKill();
}

void cTowersManager::applyCommandersBattleExperience(int factorKind)
{
    for (cTowerBase* tower : m_towers)
        if (tower->hasCommander())
            tower->getHeroProperties().m_commander.applyBattleExperience(factorKind);
}
