// The currencies bar of the hero management screens.
#include "shop/collection/currenciesinfobar.h"

#include "bank/bankdialog.h"
#include "bank/freepage.h"
#include "common/gamestate.h"
#include "common/shellaccess.h"
#include "common/shellservices.h"
#include "game/animatedtext.h"
#include "gui/guibutton.h"

#include <string>

namespace
{
    const char* const kStars = "info_stars";
    const char* const kCoins = "info_coins";
    const char* const kFreeAction = "free_action";
}

cCurrenciesInfoBar::cCurrenciesInfoBar() : guiUnion(0)
{
}

cCurrenciesInfoBar::~cCurrenciesInfoBar()
{
    // The request's counter is a child: let it go before the children do.
    m_bankRequest.cancel();
}

void cCurrenciesInfoBar::load(Engine::iXML* node)
{
    m_bankRequest.cancel();
    guiUnion::load(node);
    m_starsId = getChildId(kStars);
    m_freeActionId = getChildId(kFreeAction);
}

guiObject* cCurrenciesInfoBar::createChild(Engine::iXML* node, const std::string& type)
{
    if (guiObject* made = guiUnion::createChild(node, type))
        return made;
    const cGameState* state = getGameState();
    if (!state || (type != kStars && type != kCoins))
        return nullptr;
    auto* counter = new cAnimatedText(getNextChildId(), node);
    counter->setValue(type == kStars ? state->getStars() : state->getCoins(), true);
    return counter;
}

cAnimatedText* cCurrenciesInfoBar::getCounter(const char* name)
{
    return dynamic_cast<cAnimatedText*>(getChild(name));
}

bool cCurrenciesInfoBar::requestBankPage(float delay, const std::string& page, const char* counterName)
{
    cAnimatedText* counter = getCounter(counterName);
    m_bankRequest.arm(delay, page, counter);
    return counter != nullptr;
}

int cCurrenciesInfoBar::update(float dt)
{
    const int result = guiUnion::update(dt);
    m_bankRequest.advance(dt);
    if (const cGameState* state = getGameState())
    {
        if (cAnimatedText* stars = getCounter(kStars))
            stars->setValue(state->getStars(), true);
        if (cAnimatedText* coins = getCounter(kCoins))
            coins->setValue(state->getCoins(), true);
    }
    updateFreeActions();
    return result;
}

void cCurrenciesInfoBar::updateFreeActions()
{
    // The badge counts the bank's new free offers. Without a bank there is nothing it could
    // open, and a button's layout cannot hide it, so it hides as it does at no offers.
    cBankDialog* bank = getBankDialog();
    cFreePage* page = bank ? bank->getFreePage() : nullptr;
    const int offers = page ? page->countNewFreeOffers() : 0;
    if (auto* badge = dynamic_cast<guiButton*>(getChild(kFreeAction)))
        badge->setText(std::to_wstring(offers), 0);
    setChildVisible(kFreeAction, offers > 0);
}
