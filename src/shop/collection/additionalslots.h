// The buttons that buy the hero deck's slots beyond the free ones: each shows the price of the
// next slot to buy, in stars or coins, or that the slot is still locked, and performs the
// purchase on the list control that shows it. The mission goals view's and the friends list's
// buttons are the same kind of button under their own types.
#pragma once

#include "ui/guibuttonex.h"

class cTowersListControl;

class cAdditionalSlotInHeroDeck : public guiButtonEx
{
public:
    // How the button buys.
    enum : int
    {
        kWithStars = 0,
        kWithCoins = 1,
        kLocked = 2,
    };

    // The button from the element's child, then its prices, state and caption from the
    // element's "slots_settings" for the flag index.
    cAdditionalSlotInHeroDeck(int id, Engine::iXML* element, const char* childName, int flagIndex);
    ~cAdditionalSlotInHeroDeck() override;

    // Glows while buyable with stars and the deck-slot hint is at its first step.
    int update(float dt) override;

    // Buys the slot for the list: with stars, with coins, or nothing while locked.
    void buy(cTowersListControl* deck);
    // The number of bought slots in "hero_towers_additional"; 0 without a game state.
    static int countBoughtFlags();

    unsigned getPriceStars() const { return m_priceStars; }
    unsigned getPriceCoins() const { return m_priceCoins; }
    int getFlagIndex() const { return m_flagIndex; }

private:
    void buyWithStars(cTowersListControl* deck);
    void buyWithCoins(cTowersListControl* deck);
    // Takes the price in stars or coins, marks the slot bought and reports the spending; when
    // the currency is short, asks for the bank instead. True when paid.
    bool pay(cTowersListControl* deck, bool withStars);
    // The bought flag, the list's new count and its rebuild without a selection.
    void completePurchase(cTowersListControl* deck);
    // The achievement of a bought slot and its notice.
    static void notifyPurchase();

    unsigned m_priceCoins = 0;
    unsigned m_priceStars = 0;
    int m_flagIndex;
};

// The buy-slot button of the mission goals view's heroes list (shown only).
class cAdditionalSlotInMissionGoalView : public guiButtonEx
{
public:
    using guiButtonEx::guiButtonEx;
};

// The buy-slot button of the friends list.
class cAdditionalSlotInFriends : public guiButtonEx
{
public:
    using guiButtonEx::guiButtonEx;
};
