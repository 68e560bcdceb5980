// The not-enough notice of the hero pane.
#include "game/towersbar/notenoughdlg.h"

#include "convert.h"

// Loads its layout at construction, then fills the player's balance into the caption each time it
// is shown.
cNotEnoughDlg::cNotEnoughDlg(cHeroSlots* slots) : cBuyHeroSlotsDlgBase(slots)
{
    loadLayout("game/confirmation_not_enough.xml");
}

void cNotEnoughDlg::onLoaded()
{
    cBuyHeroSlotsDlgBase::onLoaded();
    if (hasChild("buy_btn"))
        addActionListener("buy_btn", "release", &cBuyHeroSlotsDlgBase::onClose, reinterpret_cast<intptr_t>(static_cast<cBuyHeroSlotsDlgBase*>(this)));
}

void cNotEnoughDlg::showFor(int currency)
{
    // Starting from the template keeps "%cur" available for the next call.
    setCaption(replaceFirst(m_captionTemplate, L"%cur", intToWString(balanceOf(currency)), 1));
    show();
}
