// Purchases made with the platform store: the progress dialog shown while one runs, the
// interface of the dialogs that sell something and hear how a purchase of their product ended,
// and the report of a purchase that went through. This platform's store reports every purchase
// as made at once; nothing here grants goods on such a report.
#pragma once

#include "controls/dialog.h"

#include "singleton.h"

#include <array>
#include <string>
#include <vector>

class guiText;

class cTransactions : public cDialog, public Engine::cSingleton<cTransactions>
{
public:
    // The one progress dialog; a second instance throws "Object already exist.".
    cTransactions();
    ~cTransactions() override;

    // Reads "common/transactions_dlg.xml" on first use and shows the dialog.
    void showProgress(const std::string& purchaseKey, int state);
    // State 2 shows the progress (true); 3 and 4 are answered (true) without it; 0, 1 and
    // anything else are not (false).
    bool onTransactionState(const std::string& purchaseKey, int state, int extra);
    // Any handled input (a button or the back key) hides the dialog and answers true.
    bool processInput(float dt) override;

    // "purchase_first" for the first purchase, then "PURCHASE" with the place and the count.
    static void reportPurchase(const std::string& purchaseKey);
    // The text's first "%d" replaced by the number; nothing else of the text is touched.
    static void putNumberIntoText(guiText* text, int number);

    guiText* getDescription() const { return m_description; }
    const std::wstring& getBeginText(size_t slot) const { return m_beginTexts[slot]; }
    const std::wstring& getEndText(size_t slot) const { return m_endTexts[slot]; }

private:
    guiText* m_description = nullptr;
    std::array<std::wstring, 5> m_beginTexts;
    std::array<std::wstring, 5> m_endTexts;
    bool m_layoutRead = false;
};

// A dialog that sells something and hears how a purchase of its products ended.
class cTransactionDelegate
{
public:
    virtual ~cTransactionDelegate() = default;
    void addPurchaseKey(const std::string& key) { m_purchaseKeys.push_back(key); }
    const std::vector<std::string>& getPurchaseKeys() const { return m_purchaseKeys; }
    // Status 0: the purchase succeeded; anything else: it did not.
    virtual bool onTransactionFinished(const std::string& purchaseKey, int status, int extra) = 0;

protected:
    std::vector<std::string> m_purchaseKeys;
};
