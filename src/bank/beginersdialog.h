// The beginners pack offer: a one-time pack of stars, coins and supplies for real money. Its
// layout is read on every activation; activating it records that it was shown and posts the
// "beginners_pack_action" message once. It hears the outcome of its product's purchase and
// closes when the purchase succeeded.
#pragma once

#include "bank/transactions.h"
#include "ui/templatedialog.h"

#include <string>

// The pack values of the last layout read (process-wide; the texts as the layout writes them).
struct sBeginnersPack
{
    std::wstring price;
    std::wstring stars = L"100";
    std::wstring coins = L"5";
    std::wstring addCount = L"1";
};
const sBeginnersPack& getBeginnersPack();

class cBeginersDialog : public cTemplateDialog, public cTransactionDelegate
{
public:
    // Reads the layout's attributes only; the layout is loaded when the dialog is activated.
    cBeginersDialog();
    ~cBeginersDialog() override;

    void draw() override;
    // The clicked child's id; "ok" and "close" hide the dialog. 0 while hidden.
    int update(float dt) override;
    // Activation loads the layout, counts the supplies on offer, records "beginer_dialog_pushed"
    // and posts the message once; deactivation drops the widgets.
    void setActive(bool active) override;

    // Another product's result changes nothing; this product's enables "ok", and a success
    // deactivates the dialog. Always true.
    bool onTransactionFinished(const std::string& purchaseKey, int status, int extra) override;

    int getAfterMission() const { return m_afterMission; }
    int getAvailableSupplies() const { return m_availableSupplies; }
    const std::string& getPurchaseKey() const { return m_purchaseKey; }
    bool isLayoutLoaded() const { return m_layoutLoaded; }

private:
    void readAttributes(Engine::iXML* document);
    void loadLayout();

    int m_afterMission = 3;
    bool m_layoutLoaded = false;
    int m_availableSupplies = 0;
    std::string m_purchaseKey;
};
