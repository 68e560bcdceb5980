// cBankDialog: the bank, a tabbed dialog of four pages (packs for real money, currency trades,
// free offers, lives and battle money) with the player's star and coin counters, the badge of
// unseen free offers and the small not-enabled dialog. A page can be asked for after a short
// delay while a counter glows. Nothing in the game builds a bank; whoever does keeps it where
// getBankDialog finds it.
#pragma once

#include "bank/delayedbankpage.h"
#include "ui/templatedialog.h"

#include <string>

class cFreePage;
class guiButton;

// The not-enabled notice carried by the bank: "ok" hides it.
class cNoenableDialog : public cTemplateDialog
{
public:
    // Loaded from the bank layout's "noenable" node (null leaves it unloaded).
    explicit cNoenableDialog(Engine::iXML* node);
    // The dialog's id when anything was clicked (a click on "ok" hides it), else 0.
    int update(float dt) override;
};

class cBankDialog : public cTemplateDialog
{
public:
    // Built from "bank/bank.xml"; without the layout the bank stays empty (traced). Installs the
    // bank's side of the page requests of the code below it.
    cBankDialog();
    ~cBankDialog() override;

    // Shown on the current buy page.
    void show() override;
    // Opens the bank when hidden and makes that page the visible one; the buy and conversion
    // pages take the seasonal variant in force.
    virtual void showPage(const std::string& pageName);
    // With openFirst the page at once; then again after the delay, with "info_coins" (the buy
    // page) or "info_stars" glowing meanwhile.
    virtual void showPageDelayed(const std::string& pageName, bool openFirst);

    // The bank's id when a child was clicked (a tab shows its page, "close" hides the bank, and
    // a pending delayed page is dropped), else 0.
    int update(float dt) override;
    void onLoaded() override;
    guiObject* createChild(Engine::iXML* node, const std::string& type) override;

    void showNoenableDialog();
    // Nothing sets a second dialog, so this shows nothing.
    void showSecondDialog();

    // The unseen free offers while the free page is hidden, else 0.
    int countNewFreeOffers();
    cFreePage* getFreePage();
    cNoenableDialog* getNoenableDialog() const { return m_noenableDialog; }
    const sDelayedBankPage& getDelayedPage() const { return m_delayedPage; }

private:
    static void onClose(guiButton* button);
    static void onBuyCoins(guiButton* button);
    static void onBuyStars(guiButton* button);
    void refreshCounters();

    cNoenableDialog* m_noenableDialog = nullptr;
    cTemplateDialog* m_secondDialog = nullptr;
    sDelayedBankPage m_delayedPage;
    int m_buyTabId = 0;
    int m_conversionTabId = 0;
    int m_freeTabId = 0;
    int m_closeId = 0;
    int m_buyHealthsTabId = 0;
    guiObject* m_buyHealthsTab = nullptr;
    guiObject* m_buyCoinsButton = nullptr;
    guiObject* m_buyStarsButton = nullptr;
};
