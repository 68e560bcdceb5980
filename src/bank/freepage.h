// cFreePage: the bank's page of free offers. Its items follow the events store: an item is added
// for each showable free-money event and each achievement with a reward, refreshed when the event
// changes and removed when it is done or removed. It counts the items the player has not seen.
#pragma once

#include "bank/bankpage.h"
#include "controls/pagedslider.h"
#include "events/eventhandler.h"

class cActionForEvent;
class cFreeMoneyEventInfo;

// The command handlers of the free-money rows live above the bank, with those of the message
// centre's rows, and are handed down at start-up (installMessageActions): the handler of a
// record's row (null for a record without one), and its amount text written again after the
// record changed. Until they are installed a free-money row has no handler.
struct sFreeOfferActions
{
    cActionForEvent* (*make)(const cFreeMoneyEventInfo& record) = nullptr;
    void (*updateAmount)(cActionForEvent* action) = nullptr;
};
void setFreeOfferActions(const sFreeOfferActions& actions);

// Orders the free page's items before the grid layout: free money before achievements, the
// achievements by progress (highest first), then everything by priority (highest first).
class cFreePageSliderCompositor : public cSliderCompositor
{
public:
    void layout(cSlider* slider) override;
};

class cFreePage : public cBankPage, public iEventHandler
{
public:
    // The page with its "supply_slider", registered with the events store (which lists its
    // stored events at once).
    cFreePage(int id, Engine::iXML* node);
    // Unregisters from the events store.
    ~cFreePage() override;

    // While visible, every listed event not yet seen is marked seen and posted as changed; then
    // the page's update.
    int update(float dt) override;
    // 0/1 add or refresh the event's item, 2/3 remove it.
    void onEvent(cEventInfo* event, int state) override;

    // The listed items whose event the player has not seen.
    int countNewFreeOffers();

private:
    void addItem(guiObject* item, int32_t eventId);
    void removeItem(int32_t eventId);
    void showNoFree();
};
