// The confirmations that sell an additional hero deck slot in battle: the caption shows the
// price and the player's balance, "buy_btn" pays and opens the slot (or asks the bank when the
// balance is short), "close_btn" closes. cBuyHeroSlotsDlgBase is their common part and that of
// the not-enough notice.
#pragma once

#include "ui/templatedialog.h"

#include <string>

class cHeroSlots;
class guiButton;
class guiText;

class cBuyHeroSlotsDlgBase : public cTemplateDialog
{
public:
    enum : int
    {
        kStars = 1,
        kCoins = 2,
    };

    explicit cBuyHeroSlotsDlgBase(cHeroSlots* slots);
    ~cBuyHeroSlotsDlgBase() override;

    // "close_btn" closes; derived dialogs add their own buttons.
    void onLoaded() override;
    // The price, and the caption with the first "%dp" as the price and the first "%da" as the
    // balance of the currency (coins for kCoins, stars otherwise).
    void fill(int price, int currency);
    void setIndex(int index) { m_index = index; }
    int getIndex() const { return m_index; }
    int getPrice() const { return m_price; }
    std::wstring getCaptionText();

    // The text with its first `what` (and the `extra` characters after it, as far as they go)
    // replaced; unchanged when `what` is absent.
    static std::wstring replaceFirst(const std::wstring& text, const std::wstring& what, const std::wstring& by, size_t extra = 0);
    // The player's coins for kCoins, stars otherwise; 0 without a game state.
    static int balanceOf(int currency);

protected:
    // The layout file as a template dialog (a missing file is traced and leaves the dialog
    // unloaded: it never shows), and the text of its "caption" as the caption's template. Run by
    // the final class's constructor, so that its onLoaded adds its buttons.
    void loadLayout(const char* layout);
    static void onClose(guiButton* button);
    static void onBuy(guiButton* button);
    // The purchase of "buy_btn"; nothing in the base.
    virtual void buy() {}
    void setCaption(const std::wstring& text);

    cHeroSlots* m_slots;
    int m_price = 0;
    int m_index = 0;
    std::wstring m_captionTemplate;
};

class cBuyHeroSlotsByStars : public cBuyHeroSlotsDlgBase
{
public:
    explicit cBuyHeroSlotsByStars(cHeroSlots* slots);
    void onLoaded() override;
    // Closes; with too few stars asks the bank's conversion page, else pays, opens the slot and
    // finishes the deck-slot hint.
    void buy() override;
};

class cBuyHeroSlotsByCoins : public cBuyHeroSlotsDlgBase
{
public:
    explicit cBuyHeroSlotsByCoins(cHeroSlots* slots);
    void onLoaded() override;
    // Closes; with too few coins asks the bank's buy page, else pays and opens the slot.
    void buy() override;
};
