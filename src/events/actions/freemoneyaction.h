// The command handlers of free-money rows (the bank's free page and the message centre): the row's
// done mark and amount text from its record, and "get" moving the bank hint on. Each offer's class
// takes the record on "get" in its own way; cFreeMoneyEventInfo::createAction picks the class.
#pragma once

#include "events/actionforevent.h"

class cFreeMoneyAction : public cActionForEvent
{
public:
    // The done mark; "get" and "amount" show only while the record is not done.
    void refresh(float dt) override;
    // Attaches, then writes the amount text.
    void attach(cConfigurableGuiUnion* owner, bool alreadyRegistered) override;
    // "get" moves the bank hint (10) to its last step and marks it done; the record stays.
    void onCommand(const std::string& name) override;
    // The owner's "amount": the currency glyph, a space and the amount, when the record pays
    // something.
    virtual void updateAmount();
};

// A rewarded video: shown and paid by the video-advertisement manager; the record stays, so the
// row can be used again. "get" is enabled while a video is ready.
class cMoPubAction : public cFreeMoneyAction
{
public:
    void refresh(float dt) override;
    // Offline only the no-network message shows.
    void onCommand(const std::string& name) override;
    // Shows a video (placement 1) and pays the video reward when it was watched.
    void showVideoAndReward();
};

// Opens the page of our other games (setting "network"/"more_games_url"; empty opens nothing).
class cMoreOurGamesAction : public cFreeMoneyAction
{
public:
    void onCommand(const std::string& name) override;
};

// Takes the rating bonus (the record's own pay-out opens the rating page).
class cRateMeAction : public cFreeMoneyAction
{
public:
    void onCommand(const std::string& name) override;
};

class cSubscribeAction : public cFreeMoneyAction
{
public:
    void onCommand(const std::string& name) override;
};

// Does nothing while the record is done.
class cTellAFriendAction : public cFreeMoneyAction
{
public:
    void onCommand(const std::string& name) override;
};

class cWatchPromoAction : public cFreeMoneyAction
{
public:
    void onCommand(const std::string& name) override;
};

// Offer walls this program has none of: their rows do nothing.
class cSponsorPayAction : public cFreeMoneyAction
{
public:
    void onCommand(const std::string&) override {}
};

class cTapjoyAction : public cFreeMoneyAction
{
public:
    void onCommand(const std::string&) override {}
};
