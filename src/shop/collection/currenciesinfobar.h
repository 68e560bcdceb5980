// cCurrenciesInfoBar: the small bar of the hero management screens with the player's stars and
// coins, each counter set at once to its balance, and a badge with the bank's new free offers;
// when a purchase lacks a currency, its counter glows for a moment before the bank is asked for
// the matching page.
#pragma once

#include "bank/delayedbankpage.h"
#include "ui/guiunion.h"

class cAnimatedText;

class cCurrenciesInfoBar : public guiUnion
{
public:
    // Id 0, no request armed.
    cCurrenciesInfoBar();
    ~cCurrenciesInfoBar() override;

    // The union's frame, then the request's delay; the counters show the balances at once (no
    // counting), and the free-offers badge follows the bank.
    int update(float dt) override;
    // The union's load; "free_action" is the free-offers badge.
    void load(Engine::iXML* node) override;
    // "info_stars" and "info_coins" are counting numbers set at once to the balance.
    guiObject* createChild(Engine::iXML* node, const std::string& type) override;

    // Arms the delayed bank request on the named counter ("info_stars" or "info_coins"); a
    // second request replaces the first. False (nothing armed) when the bar lacks that counter.
    bool requestBankPage(float delay, const std::string& page, const char* counterName);
    // The badge shows the number of the bank's new free offers, and only while there are some;
    // without a bank there are none, so it hides.
    void updateFreeActions();

    cAnimatedText* getCounter(const char* name);
    const sDelayedBankPage& getBankRequest() const { return m_bankRequest; }

private:
    sDelayedBankPage m_bankRequest;
    int m_starsId = 0;
    int m_freeActionId = 0;
};
