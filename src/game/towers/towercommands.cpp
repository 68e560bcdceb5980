// The towers manager's service commands (the panel's commands, repair, sale, reviving, the
// level-up supply, commanders, the hero swap) and the commanders of its towers at the end of a
// battle.
#include "game/towers/towersmanager.h"
#include "game/heldbalance.h"

#include "common/analytics.h"
#include "common/commandersstore.h"
#include "common/gamesoundmanager.h"
#include "common/gamestate.h"
#include "common/herotowerproperties.h"
#include "common/notices.h"
#include "common/profilekeys.h"
#include "common/shoptabs.h"
#include "common/towershierarchy.h"
#include "common/tutorialmakers.h"
#include "common/tutorialmanager.h"
#include "controls/suppliescontrol.h"
#include "game/game.h"
#include "game/towers/floatedtower.h"
#include "game/towers/towerbase.h"
#include "game/towers/towerinfo.h"
#include "gui/glow.h"

#include <algorithm>
#include <climits>

namespace
{
    // The notice raised by a repair.
    constexpr int kNoticeRepair = 25;
    // The repair hint, done once the player repairs.
    constexpr int kTutorialRepair = 7;
    // Supply slots and their stock counters: reviving a tower, levelling one up to the maximum.
    constexpr int kSupplySlotRevive = 1;
    constexpr int kSupplySlotLevelUpMax = 5;
    // The slot numbers go to isSupplyAvailable and the stock numbers to getSupplyStockById; a
    // supply is used only when both tests pass.
    constexpr int kStockRevive = 29;
    constexpr int kStockLevelUpMax = 33;
    // The shop's supplies page.
    constexpr int kShopTabSupplies = 1;
    // The game state's battle counter of the money spent on towers (the mission save keeps it).
    constexpr int kCounterMoneySpent = 0;

    void playSound(const char* name)
    {
        if (cGameSoundManager* sounds = getGameSoundManager())
            sounds->play(name);
    }
}

// Upgrade commands need a non-null tower, as it is dereferenced without a check. Sale and level-up
// ignore the argument and work on the tower selected in the panel.
void cTowersManager::runPanelCommand(int command, cTowerBase* tower)
{
    switch (command)
    {
    // Rows 1 to 3 pass true and rows 4 and 5 pass false, so the flag only sets the right branch
    // apart from everything else.
    case cTowerInfo::kUpgradeLeftBranch:
    case cTowerInfo::kUpgradeLeftOnly:
    case cTowerInfo::kUpgrade:
        if (tower->isHeroUpgradeMode())
            heroUpgradeToMax(tower, true);
        else
            upgradeTower(tower, true);
        break;
    case cTowerInfo::kUpgradeRightOnly:
    case cTowerInfo::kUpgradeRightBranch:
        if (tower->isHeroUpgradeMode())
            heroUpgradeToMax(tower, false);
        else
            upgradeTower(tower, false);
        break;
    case cTowerInfo::kRepair:
        // The hint is closed before repairTower runs, so it counts as done even when the amount
        // paid turns out to be 0.
        cancelTowerHint(kTutorialRepair);
        if (cTutorialManager* tutorials = getTutorialManager())
            tutorials->setDone(kTutorialRepair, true);
        repairTower(tower);
        break;
    case cTowerInfo::kSell:
        // The callback keeps no tower pointer. sellSelectedTower looks the selection up again when
        // it is called, so a selection that changed meanwhile is checked afresh.
        if (cGame* game = getRunningMission())
            game->showSellConfirmation([this] { sellSelectedTower(); });
        break;
    case cTowerInfo::kRevive:
        // reviveSelected takes its wreck from this field, not from a parameter, so it has to be
        // set first.
        m_pendingRevive = tower;
        reviveSelected();
        break;
    case cTowerInfo::kLevelUpMax:
        useLevelUpMax();
        break;
    case cTowerInfo::kCommander:
        assignCommander(tower);
        break;
    default:
        break;
    }
}

void cTowersManager::requestSuppliesShop()
{
    if (cGameState* state = getGameState())
        state->setString(getProfileKeyName(kKeyShopLastOpenedPage), getShopTabName(kShopTabSupplies));
    if (cGame* game = getRunningMission())
        game->setShopRequested(true);
}

// Takes the amount without checking that the balance covers it; the caller has to cap it, as
// repairTower does.
void cTowersManager::payCoins(cGameState& state, int amount, const std::string& target)
{
    trackSpendGameMoney(amount, target);
    // The subtraction is done in 64 bits so that it cannot overflow before heldBalance turns the
    // result into a balance.
    state.setGameMoney(heldBalance(int64_t{state.getGameMoney()} - amount));
    const long long spent = static_cast<long long>(state.getMissionCounter(kCounterMoneySpent)) + amount;
    // The counter stops at INT_MAX instead of wrapping: with 10 left to the limit, spending 25
    // leaves it at INT_MAX.
    state.setMissionCounter(kCounterMoneySpent, static_cast<int>(std::min<long long>(spent, INT_MAX)));
}

void cTowersManager::sellSelectedTower()
{
    cGameState* state = getGameState();
    cTowerBase* tower = getSelectedTower();
    auto it = std::find(m_towers.begin(), m_towers.end(), tower);
    // Only a tower still in m_towers can be sold, which also makes a repeated confirmation for a
    // tower already removed do nothing.
    if (!state || !tower || it == m_towers.end())
        return;
    state->setGameMoney(heldBalance(int64_t{state->getGameMoney()} + tower->getSellPrice()));
    playSound("sell_tower");
    // The panel must let go of the tower before deleteTower, or its m_tower would go on pointing
    // at it.
    m_towerInfo->select(nullptr);
    tellModifiersTowerGone(tower);
    // The store gets the address of the commander inside the tower's own properties, so this has
    // to come before the tower is deleted.
    if (tower->hasCommander())
        state->getCommandersStore().addSoldInBattle(&tower->getHeroProperties().m_commander);
    // The tower is searched for again because the calls since the first search could have changed
    // the list and made the old iterator invalid.
    m_towers.erase(std::find(m_towers.begin(), m_towers.end(), tower));
    deleteTower(tower);
    state->save();
}

void cTowersManager::reviveSelected()
{
    cGameState* state = getGameState();
    cGame* game = getRunningMission();
    cTowerBase* tower = m_pendingRevive;
    if (!state || !game || !tower || !isDestroyed(tower))
        return;
    // With the slot unavailable or no stock, the player is sent to the shop; m_pendingRevive and
    // the revive mode stay as they were.
    if (!cSuppliesControl::isSupplyAvailable(kSupplySlotRevive) || getSupplyStockById(kStockRevive) <= 0)
    {
        requestSuppliesShop();
        return;
    }
    // Health has to be restored before the select below, which shows the wreck view for a tower at
    // 0 percent.
    tower->repairFully();
    m_destroyedTowers.erase(std::find(m_destroyedTowers.begin(), m_destroyedTowers.end(), tower));
    addTower(tower);
    if (tower->hasCommander())
    {
        const bool revived = true;
        state->getCommandersStore().setDestroyedInBattle(&tower->getHeroProperties().m_commander, &revived);
    }
    state->save();
    m_towerInfo->select(tower);
    game->spendResurrection();
    // Reached only after a successful revival: it ends the choosing and puts out the glow together
    // with the mode.
    setReviveMode(false);
    m_pendingRevive = nullptr;
}

void cTowersManager::useLevelUpMax()
{
    cGameState* state = getGameState();
    cGame* game = getRunningMission();
    cTowerBase* tower = getSelectedTower();
    if (!state || !game || !tower)
        return;
    if (!cSuppliesControl::isSupplyAvailable(kSupplySlotLevelUpMax) || getSupplyStockById(kStockLevelUpMax) <= 0)
    {
        requestSuppliesShop();
        return;
    }
    // The supply always passes true, the value the left and single upgrade commands use, so it
    // never takes the right branch by choice.
    heroUpgradeToMax(tower, true);
    playSound("upgrade_tower");
    game->useSupply(kStockLevelUpMax, 1);
    state->save();
}

void cTowersManager::assignCommander(cTowerBase* tower)
{
    cGameState* state = getGameState();
    if (!state || !tower)
        return;
    cCommandersStore& store = state->getCommandersStore();
    // With no commander in store the player is offered one to buy, and the tower is left
    // unchanged.
    if (store.getCommanderCount() == 0)
    {
        if (cGame* game = getRunningMission())
            game->showBuyBotConfirmation();
        return;
    }
    // The front commander is assigned to the tower before it is removed, since removing it ends
    // the life of the element front() refers to.
    tower->getHeroProperties().m_commander = store.getCommanders().front();
    const unsigned first = 0;
    store.removeCommander(&first);
    const char* additional = getProfileKeyName(kKeyCommandersAdditional);
    // The counter goes down by one for each commander taken but never below 0; returnCommanders
    // raises it again by one for each commander given back.
    if (state->getInt(additional, 0) > 0)
        state->addInt(additional, -1);
}

// The old tower goes first, even if no new one can be made. The new one stands at the floated
// tower's home, not at the old tower's position.
void cTowersManager::swapInHeroTower(cTowerBase* old, const cHeroTowerProperties& properties)
{
    m_noTowersLeft = true;
    if (old)
    {
        auto it = std::find(m_towers.begin(), m_towers.end(), old);
        if (it != m_towers.end())
            m_towers.erase(it);
        deleteTower(old);
    }
    // Kind -1 means there is no replacement, so the call only removes the old tower.
    if (properties.m_kind == -1)
        return;
    const Engine::cVector2 at = m_floatedTower->getHome();
    cTowerBase* tower = createHeroTower(properties, &at);
    if (!tower)
    {
        Engine::debugLog("(WW) towers: the hero of kind %d has no node to stand on", properties.m_kind);
        return;
    }
    m_towerInfo->select(tower);
    addTower(tower);
}

void cTowersManager::repairTower(cTowerBase* tower)
{
    cGameState* state = getGameState();
    if (!state || !tower)
        return;
    const int coins = state->getGameMoney();
    // A repair may be partial: with a price of 120 and 45 coins, 45 is paid, while with 300 coins
    // the full 120 is. The outer max keeps a negative balance or price from giving a negative
    // payment.
    const int paid = std::max(0, std::min(coins, tower->getRepairPrice()));
    tower->repairWithMoney(paid);
    payCoins(*state, paid, makeIndexedName(tower->getKind(), "repair_tower"));
    if (cGameSoundManager* sounds = getGameSoundManager())
        sounds->play("repair_tower");
    deselectIfShown(tower);
    if (iNotices* notices = getNotices())
        notices->notifyKind(kNoticeRepair);
}

// Unlike reviveSelected, this brings back all the wrecks at once and neither checks nor spends the
// revive stock.
void cTowersManager::reviveAll()
{
    if (!getGameState())
        return;
    // No wreck is left to be chosen for revival.
    m_pendingRevive = nullptr;
    restoreDestroyedTowers();
    setReviveMode(true);
}

void cTowersManager::restoreDestroyedTowers()
{
    cGameState* state = getGameState();
    if (!state)
        return;
    // Nothing called in this loop may alter m_destroyedTowers, as that would invalidate the
    // iteration; the list is emptied in one go afterwards.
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
    m_glow->setEnabled(true);
    state->save();
}

void cTowersManager::setReviveMode(bool on)
{
    m_reviveMode = on;
    m_glow->setEnabled(on);
}

// Call it once per battle: the towers' commanders are not cleared here, so a second call would
// insert them again. Experience has to be applied before, as m_commander is handed over as it
// stands.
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
        // The count is read again for each tower so that every commander goes to the end: with 3
        // in store, two towers insert at 3 and then at 4.
        const unsigned end = store.getCommanderCount();
        store.insertCommander(&end, tower->getHeroProperties().m_commander);
        state->addInt(getProfileKeyName(kKeyCommandersAdditional), 1);
    }
}

// Each call credits a kill to the commander of every tower in m_towers, not just to the one whose
// tower made it.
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
