// The supplies the battle spends: the stock of each supply counter, spending some, and the
// resurrection of destroyed towers paid with one supply.
#include "game/game.h"

#include "common/analytics.h"
#include "common/gamesoundmanager.h"
#include "common/gamestate.h"
#include "common/profilekeys.h"
#include "controls/suppliescontrol.h"
#include "debug.h"
#include "vector2.h"

namespace
{
    // The profile counters of the supplies: "autorepairs" (28) to "level_up_to_max" (33).
    constexpr int kFirstSupply = 28;
    constexpr int kLastSupply = 33;
    constexpr int kResurrections = 29;

    bool isSupplyId(int id)
    {
        return id >= kFirstSupply && id <= kLastSupply;
    }
}

int getSupplyStockById(int id)
{
    const cGameState* state = getGameState();
    if (!state || !isSupplyId(id))
        return 0;
    return state->getInt(getProfileKeyName(id), 0);
}

void cGame::useSupply(int id, int count)
{
    cGameState* state = getGameState();
    if (!state || !isSupplyId(id))
        return;
    state->addInt(getProfileKeyName(id), -count);
    // Reported under the supply's name (auto_repair), not its counter's (autorepairs).
    trackUseSupply(getSupplyName(supplyCounterToType(id)));
}

void cGame::spendResurrection()
{
    if (cGameSoundManager* sounds = getGameSoundManager())
        sounds->play("ras_voskrecshenie");
    cGameState* state = getGameState();
    if (!state)
        return;
    state->addInt(getProfileKeyName(kResurrections), -1);
    trackUseSupply(getSupplyName(supplyCounterToType(kResurrections)));
    state->save();
}

// ---- the dialogs the units ask for: the mission screen shows them ----

void cGame::showSellConfirmation(std::function<void()> /*sell*/)
{
    Engine::debugLog("(WW) cGame::showSellConfirmation: no mission screen to ask");
}

void cGame::setPaused(bool paused)
{
    if (cGameState* state = getGameState())
        state->setPaused(paused);
}

void cGame::restoreLives(int count)
{
    m_waitingForLives = false;
    if (cGameState* state = getGameState())
        state->setLives(count);
    setPaused(false);
}

void cGame::getElementScreenPos(int /*element*/, Engine::cVector2& position) const
{
    position = Engine::cVector2(0.0f, 0.0f);
}

void cGame::showBuyBotConfirmation()
{
    Engine::debugLog("(WW) cGame::showBuyBotConfirmation: no bot commanders to offer");
}

void cGame::showNotEnoughCurrency(int /*currency*/, int /*amount*/, std::function<void()> /*yes*/, std::function<void()> /*no*/)
{
    Engine::debugLog("(WW) cGame::showNotEnoughCurrency: no mission screen to ask");
}

void showNotEnoughCurrencyDialog(int currency, int amount, std::function<void()> yes, std::function<void()> no)
{
    if (cGame* mission = getRunningMission())
        mission->showNotEnoughCurrency(currency, amount, std::move(yes), std::move(no));
}
