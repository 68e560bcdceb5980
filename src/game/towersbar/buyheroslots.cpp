// The buy-slot confirmations of the hero pane.
#include "game/towersbar/buyheroslots.h"
#include "game/heldbalance.h"

#include "common/analytics.h"
#include "common/bankrequests.h"
#include "common/gamestate.h"
#include "common/shellaccess.h"
#include "common/tutorial.h"
#include "common/tutorialmanager.h"
#include "common/xmlrelease.h"
#include "controls/notification.h"
#include "convert.h"
#include "debug.h"
#include "game/towersbar/heroslots.h"
#include "gui/guibutton.h"
#include "gui/guitext.h"

namespace
{
    // Sells a hero slot through a dialog with a price caption. The opener sets the index and calls
    // fill before showing the dialog, because the purchase later reads the stored price and index.
    // A press on the buy button goes through the static onBuy to the virtual buy, which hides the
    // dialog and hands over to payForSlot. That function either charges the player and rebuilds
    // the slot views or opens a bank page. The star and coin dialogs differ in layout and
    // currency, and the star one also finishes a tutorial.
    constexpr int kBuySlotHint = 4;
    constexpr int kBuySlotAchievement = 28;
    const char* const kClose = "close_btn";
    const char* const kBuy = "buy_btn";

    // The listener data is cast back without a check, so it must have been registered as a
    // cBuyHeroSlotsDlgBase pointer, for the same listener.
    cBuyHeroSlotsDlgBase* dialogOf(guiButton* button, guiActionListener listener)
    {
        return button ? reinterpret_cast<cBuyHeroSlotsDlgBase*>(button->getData("release", listener)) : nullptr;
    }

    // Takes the price from the currency's balance, marks the slot bought, reports the spending
    // and shows one more slot. With too few, asks the bank instead; false then.
    bool payForSlot(cHeroSlots* slots, int price, int index, bool withStars)
    {
        cGameState* state = getGameState();
        if (!state || !slots)
            return false;
        const int balance = withStars ? state->getStars() : state->getCoins();
        // An exact balance is enough: 50 against a price of 50 pays and leaves 0.
        if (balance < price)
        {
            if (withStars)
                showBankConversionPage();
            else
                showBankBuyPage();
            return false;
        }
        // Subtracted in 64 bits, so the difference itself can't overflow an int.
        if (withStars)
            state->setStars(heldBalance(int64_t{balance} - price));
        else
            state->setCoins(heldBalance(int64_t{balance} - price));
        // Has to come before createSlotViews, which works out the number of open slots again from
        // the profile entries.
        state->markAdditionalHeroTower(index, slots->getTotal());
        const std::string target = makeIndexedName(index, "buy_hero_slot");
        if (withStars)
            trackSpendStars(price, target);
        else
            trackSpendCoins(price, target);
        slots->setCount(slots->getCount() + 1);
        slots->createSlotViews();
        if (cNotification* notification = getNotification())
        {
            notification->setAchievementProgress(kBuySlotAchievement, 100.0f);
            notification->notifyKind(kBuySlotAchievement);
        }
        return true;
    }
}

// --- cBuyHeroSlotsDlgBase ---

cBuyHeroSlotsDlgBase::cBuyHeroSlotsDlgBase(cHeroSlots* slots) : m_slots(slots)
{
}

cBuyHeroSlotsDlgBase::~cBuyHeroSlotsDlgBase() = default;

void cBuyHeroSlotsDlgBase::loadLayout(const char* layout)
{
    Engine::iXML* document = getExistingXml(layout);
    if (!document)
    {
        Engine::debugLog("(EE) hero slots: dialog layout not found: %s", layout);
        return;
    }
    load(document);
    // Read once, before fill overwrites the caption, so that each later fill still finds the
    // placeholders.
    if (auto* caption = dynamic_cast<guiText*>(getChild("caption")))
        m_captionTemplate = caption->getText();
}

void cBuyHeroSlotsDlgBase::onLoaded()
{
    cTemplateDialog::onLoaded();
    if (hasChild(kClose))
        addActionListener(kClose, "release", &cBuyHeroSlotsDlgBase::onClose, reinterpret_cast<intptr_t>(this));
}

void cBuyHeroSlotsDlgBase::onClose(guiButton* button)
{
    if (cBuyHeroSlotsDlgBase* dialog = dialogOf(button, &cBuyHeroSlotsDlgBase::onClose))
        dialog->hide();
}

void cBuyHeroSlotsDlgBase::onBuy(guiButton* button)
{
    if (cBuyHeroSlotsDlgBase* dialog = dialogOf(button, &cBuyHeroSlotsDlgBase::onBuy))
        dialog->buy();
}

std::wstring cBuyHeroSlotsDlgBase::replaceFirst(const std::wstring& text, const std::wstring& what, const std::wstring& by, size_t extra)
{
    // An empty search text would match at 0, so it counts as absent.
    const size_t at = what.empty() ? std::wstring::npos : text.find(what);
    if (at == std::wstring::npos)
        return text;
    std::wstring out = text;
    // The length is cut at the end of the text: in "ab%dp" with "%dp" and extra 2, the match is at
    // 2 and min(5, 3) replaces 3 characters.
    out.replace(at, std::min(what.size() + extra, text.size() - at), by);
    return out;
}

int cBuyHeroSlotsDlgBase::balanceOf(int currency)
{
    const cGameState* state = getGameState();
    if (!state)
        return 0;
    return currency == kCoins ? state->getCoins() : state->getStars();
}

void cBuyHeroSlotsDlgBase::setCaption(const std::wstring& text)
{
    if (auto* caption = dynamic_cast<guiText*>(getChild("caption")))
        caption->setText(text);
}

std::wstring cBuyHeroSlotsDlgBase::getCaptionText()
{
    auto* caption = dynamic_cast<guiText*>(getChild("caption"));
    return caption ? caption->getText() : std::wstring();
}

void cBuyHeroSlotsDlgBase::fill(int price, int currency)
{
    m_price = price;
    // Works from the template, not the shown text. "Pay %dp of %da" with price 30 and balance 100
    // becomes "Pay 30 of %da", then "Pay 30 of 100".
    const std::wstring withPrice = replaceFirst(m_captionTemplate, L"%dp", intToWString(price));
    setCaption(replaceFirst(withPrice, L"%da", intToWString(balanceOf(currency))));
}

// --- the two purchases ---

cBuyHeroSlotsByStars::cBuyHeroSlotsByStars(cHeroSlots* slots) : cBuyHeroSlotsDlgBase(slots)
{
    loadLayout("game/confirmation_buy_hero_deck_slot_by_stars.xml");
}

void cBuyHeroSlotsByStars::onLoaded()
{
    cBuyHeroSlotsDlgBase::onLoaded();
    // Cast to the base first, because dialogOf turns the stored number straight back into a base
    // pointer.
    if (hasChild(kBuy))
        addActionListener(kBuy, "release", &cBuyHeroSlotsDlgBase::onBuy, reinterpret_cast<intptr_t>(static_cast<cBuyHeroSlotsDlgBase*>(this)));
}

void cBuyHeroSlotsByStars::buy()
{
    // Hidden before paying, so the dialog is gone whether the slot opens or the bank page comes
    // up.
    hide();
    if (!payForSlot(m_slots, m_price, m_index, true))
        return;
    cTutorialManager* tutorials = getTutorialManager();
    if (!tutorials)
        return;
    if (cTutorial* hint = tutorials->getTutorial(kBuySlotHint); hint && hint->getStep() != 2)
        hint->setStep(2);
    // Done is set even when no tutorial object exists for the hint.
    tutorials->setDone(kBuySlotHint, true);
}

cBuyHeroSlotsByCoins::cBuyHeroSlotsByCoins(cHeroSlots* slots) : cBuyHeroSlotsDlgBase(slots)
{
    loadLayout("game/confirmation_buy_hero_deck_slot_by_coins.xml");
}

void cBuyHeroSlotsByCoins::onLoaded()
{
    cBuyHeroSlotsDlgBase::onLoaded();
    if (hasChild(kBuy))
        addActionListener(kBuy, "release", &cBuyHeroSlotsDlgBase::onBuy, reinterpret_cast<intptr_t>(static_cast<cBuyHeroSlotsDlgBase*>(this)));
}

void cBuyHeroSlotsByCoins::buy()
{
    hide();
    // The result isn't needed: a short balance has already led to the bank page, and no tutorial
    // step follows here.
    payForSlot(m_slots, m_price, m_index, false);
}
