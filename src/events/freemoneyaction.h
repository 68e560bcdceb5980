// The command handlers of free-money rows (the bank's free page): the row's amount text from its
// record, and "get" moving the bank hint on. cWatchPromoAction takes the record on "get".
#pragma once

#include "events/actionforevent.h"

class cFreeMoneyEventInfo;

class cFreeMoneyAction : public cActionForEvent
{
public:
    // Attaches, then writes the amount text.
    void attach(cConfigurableGuiUnion* owner, bool alreadyRegistered) override;
    // "get" moves the bank hint (10) to its last step and marks it done; the record stays.
    void onCommand(const std::string& name) override;
    // The owner's "amount": the currency glyph, a space and the amount, when the record pays
    // something.
    virtual void updateAmount();
};

class cWatchPromoAction : public cFreeMoneyAction
{
public:
    // The base, then the record is taken and "WatchPromo" reported.
    void onCommand(const std::string& name) override;
};

// The handler of a free-money record's row, or null for a record without one (only
// "watchpromo" has one here). The caller owns it.
cActionForEvent* createFreeMoneyAction(const cFreeMoneyEventInfo& event);
