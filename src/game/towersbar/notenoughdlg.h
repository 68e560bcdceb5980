// cNotEnoughDlg: tells the player that a deck slot costs more stars (or coins) than they have;
// both of its buttons close it.
#pragma once

#include "game/towersbar/buyheroslots.h"

class cNotEnoughDlg : public cBuyHeroSlotsDlgBase
{
public:
    explicit cNotEnoughDlg(cHeroSlots* slots);
    void onLoaded() override;
    // The caption with its first "%cur" and the character after it replaced by the balance of
    // the currency, then shown.
    void showFor(int currency);
};
