// The buy commands of the bank's offer items and the two pages of packs: currency bought with
// real money, and lives or battle money bought with stars or coins.
#pragma once

#include "bank/bankpage.h"
#include "common/price.h"
#include "ui/commandhandler.h"

#include <string>

class guiButton;
class guiText;

// The command handler of an offer item: "buy" buys the item's purchase; attaching it writes the
// offer onto the item's "buy" button and shows "no_ads" while ads are not disabled.
class cBuyCommandHandler : public cCommandHandler
{
public:
    explicit cBuyCommandHandler(const std::string& purchaseKey) : m_purchaseKey(purchaseKey) {}

    void onCommand(const std::string& name) override;
    void attach(cConfigurableGuiUnion* owner, bool alreadyRegistered) override;
    // The "no_ads" sign and the offer's texts on the owner.
    void refreshOffer();

    virtual void buy(const std::string& purchaseKey) = 0;
    virtual void showOffer(guiButton* button) = 0;

    const std::string& getPurchaseKey() const { return m_purchaseKey; }

protected:
    std::string m_purchaseKey;
};

// A pack of the purchases catalogue sold by the platform store. Online, buying only looks the
// purchase up (this platform's store takes no payment); offline it raises the no-network signal.
class cBuyWithRealMoney : public cBuyCommandHandler
{
public:
    using cBuyCommandHandler::cBuyCommandHandler;
    void buy(const std::string& purchaseKey) override;
    // Caption 0 the display price (its first fullwidth yen sign as the yen sign), caption 1 the
    // amount with "+bonus" when there is a bonus.
    void showOffer(guiButton* button) override;
};

// A pack of lives (kind 1) or battle money (kind 2) for a price; kind 0 for an unknown type.
// Buying only reports the click.
class cBuyHealthsOrGameMoney : public cBuyCommandHandler
{
public:
    cBuyHealthsOrGameMoney(const std::string& purchaseKey, const sPrice& price, int kind, int amount)
        : cBuyCommandHandler(purchaseKey), m_price(price), m_kind(kind), m_amount(amount)
    {
    }
    void buy(const std::string& purchaseKey) override;
    // Caption 0 the price, caption 1 the amount.
    void showOffer(guiButton* button) override;

    int getKind() const { return m_kind; }
    int getAmount() const { return m_amount; }

private:
    sPrice m_price;
    int m_kind = 0;
    int m_amount = 0;
};

// The text's first "%d" replaced by the offer's amount; nothing without an offer or a text.
void putAmountIntoText(guiText* text, const cBuyHealthsOrGameMoney* offer);

// The packs bought with real money ("buy_slider").
class cBuyPage : public cBankPage
{
public:
    cBuyPage(int id, Engine::iXML* node);
};

// The packs of lives and battle money ("buy_slider"); an offer needs its "price" and "item".
class cBuyHealthsPage : public cBankPage
{
public:
    cBuyHealthsPage(int id, Engine::iXML* node);
    cBuyCommandHandler* createBuyHandler(const std::string& purchaseKey, Engine::iXML* node) override;
};
