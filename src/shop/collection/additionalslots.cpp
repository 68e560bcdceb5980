// Buying the hero deck's additional slots: price and state from the settings, the purchase with
// stars or coins through the game state, and the deck-slot hint and achievement it completes.
#include "shop/collection/additionalslots.h"

#include "common/analytics.h"
#include "common/bankrequests.h"
#include "common/gamestate.h"
#include "common/profilekeys.h"
#include "common/readranges.h"
#include "common/shellaccess.h"
#include "common/tutorial.h"
#include "common/tutorialmanager.h"
#include "controls/notification.h"
#include "boundedconvert.h"
#include "convert.h"
#include "shop/collection/collectionviews.h"
#include "shop/collection/towerslistcontrol.h"
#include "recordstream.h"
#include "xml/xml.h"

#include <climits>
#include <string>

namespace
{
    // The hint that points at the deck's first slot to buy.
    constexpr int kBuySlotHint = 4;
    // The achievement of buying a deck slot.
    constexpr int kBuySlotAchievement = 28;

    cTutorial* liveBuySlotHint()
    {
        cTutorialManager* tutorials = getTutorialManager();
        return tutorials ? tutorials->getTutorial(kBuySlotHint) : nullptr;
    }
}

cAdditionalSlotInHeroDeck::cAdditionalSlotInHeroDeck(int id, Engine::iXML* element, const char* childName, int flagIndex)
    : guiButtonEx(id, element, childName)
    , m_flagIndex(flagIndex)
{
    Engine::iXML* settings = nullptr;
    if (!element || !element->getChild("slots_settings", settings))
        return;
    const int bought = countBoughtFlags();
    Engine::iXML* slots = nullptr;
    Engine::iXML* slot = nullptr;
    if (settings->getChild("additional_slots", slots) && flagIndex >= 0 && slots->getChildAt(static_cast<unsigned>(flagIndex), slot, nullptr))
    {
        wstringToUIntWithin(m_priceStars, slot->getAttribute("price_stars"), 0, readRanges::kMostAmount);
        wstringToUIntWithin(m_priceCoins, slot->getAttribute("price_coins"), 0, readRanges::kMostAmount);
    }
    if (m_flagIndex == bought)
    {
        // A slot priced in both currencies is sold for coins.
        if (m_priceStars > 0)
            setState(kWithStars);
        if (m_priceCoins > 0)
            setState(kWithCoins);
    }
    else
    {
        setState(kLocked);
        setEnabled(false);
    }
    if (m_state == kWithStars)
        setText(intToWString(static_cast<int>(m_priceStars)), 0);
    else if (m_state == kWithCoins)
        setText(intToWString(static_cast<int>(m_priceCoins)), 0);
    else if (m_state == kLocked)
        setText(std::wstring(), 0);
}

cAdditionalSlotInHeroDeck::~cAdditionalSlotInHeroDeck() = default;

int cAdditionalSlotInHeroDeck::update(float dt)
{
    const cTutorial* hint = liveBuySlotHint();
    setGlow(m_state == kWithStars && hint && hint->getStep() == 1);
    return guiButton::update(dt);
}

int cAdditionalSlotInHeroDeck::countBoughtFlags()
{
    cGameState* state = getGameState();
    if (!state)
        return 0;
    cRecordStream flags(state->getString(getProfileKeyName(kKeyHeroTowersAdditional), ""));
    int count = 0;
    // A flag is compared only for equality with 1: the int's whole range, a number past it ends
    // the list.
    for (int flag = 0; streamToIntWithin(flags, flag, INT_MIN, INT_MAX, eOutOfRange::kRefuse);)
        count += flag == 1 ? 1 : 0;
    return count;
}

void cAdditionalSlotInHeroDeck::buy(cTowersListControl* deck)
{
    if (m_state == kWithStars)
        buyWithStars(deck);
    else if (m_state == kWithCoins)
        buyWithCoins(deck);
}

void cAdditionalSlotInHeroDeck::completePurchase(cTowersListControl* deck)
{
    getGameState()->markAdditionalHeroTower(m_flagIndex, static_cast<int>(deck->getSlotsTotal()));
    deck->setCount(deck->getCount() + 1);
    deck->setNeedsRebuild(true);
    deck->setSelectionKept(false);
}

void cAdditionalSlotInHeroDeck::notifyPurchase()
{
    if (cNotification* notification = getNotification())
    {
        notification->setAchievementProgress(kBuySlotAchievement, 100.0f);
        sNotificationRequest request;
        request.kind = kBuySlotAchievement;
        notification->notify(request);
    }
}

bool cAdditionalSlotInHeroDeck::pay(cTowersListControl* deck, bool withStars)
{
    cGameState* state = getGameState();
    if (!deck || !state)
        return false;
    const unsigned price = withStars ? m_priceStars : m_priceCoins;
    const int balance = withStars ? state->getStars() : state->getCoins();
    // The bank is asked for only when the currency is short: with enough coins the slot is
    // bought whether or not a bank exists.
    if (static_cast<int64_t>(balance) < static_cast<int64_t>(price))
    {
        if (withStars && !requestStarsFromEditView())
            showBankConversionPage();
        else if (!withStars && !requestCoinsFromEditView())
            showBankBuyPage();
        return false;
    }
    const int rest = balance - static_cast<int>(price);
    if (withStars)
        state->setStars(rest);
    else
        state->setCoins(rest);
    completePurchase(deck);
    if (withStars)
        trackSpendStars(static_cast<int>(price), "slot_" + intToString(m_flagIndex));
    else
        trackSpendCoins(static_cast<int>(price), "buy_hero_slot_" + intToString(m_flagIndex));
    return true;
}

void cAdditionalSlotInHeroDeck::buyWithStars(cTowersListControl* deck)
{
    if (!pay(deck, true))
        return;
    if (cTutorial* hint = liveBuySlotHint(); hint && hint->getStep() != 2)
        hint->setStep(2);
    if (cTutorialManager* tutorials = getTutorialManager())
        tutorials->setDone(kBuySlotHint, true);
    notifyPurchase();
}

void cAdditionalSlotInHeroDeck::buyWithCoins(cTowersListControl* deck)
{
    if (pay(deck, false))
        notifyPurchase();
}
