// Buying the bot of the invite view's current card.
#include "shop/collection/inviteview.h"

#include "common/analytics.h"
#include "common/commander.h"
#include "common/commandersstore.h"
#include "common/friendstores.h"
#include "common/gamestate.h"
#include "common/price.h"
#include "debug.h"
#include "shop/collection/commanderslideritem.h"
#include "shop/collection/towerslistcontrol.h"

void cInviteView::buyCurrentBot()
{
    cGameState* state = getGameState();
    cBotsStore* bots = cBotsStore::getInstance();
    cCommanderSliderItem* card = getCurrentCard();
    if (!state || !bots || !card)
        return;
    // The card's own bot must still be there to take: a card shown before its bot was used
    // elsewhere (or the placeholder) would otherwise take the price and give nothing.
    if (!bots->isUnused(card->getUserId()))
    {
        Engine::debugLog("invite view: bot %s is not available, nothing bought", card->getUserId().c_str());
        return;
    }
    const sPrice price = cCommander::getBotCost(card->getBotUid());
    if (!spendPrice(price))
        return;
    closeView();
    bool* applyStartValues = state->getCommandersStore().getApplyBotStartValuesFlag();
    *applyStartValues = true;
    const bool used = bots->useBot(card->getUserId());
    *applyStartValues = false;
    Engine::debugLog("invite view: bot %s bought (%s)", card->getUserId().c_str(), used ? "its commander joins" : "not used");
    if (m_owner)
        m_owner->onCommanderAdded();
    state->save();
    trackSpendPrice(price, makePrefixedName(card->getBotUid(), "buy_bot"));
}
