// The command handlers of the reward messages: a gift of stars, and the Halloween 2014 and New
// Year 2015 rewards (presented by their seasonal managers). The records' createAction build them.
#pragma once

#include "events/actionforevent.h"

// "getstars" pays the stars with their notice and takes the gift; its description shows the
// number of stars.
class cRecieveStarsAction : public cActionForEvent
{
public:
    explicit cRecieveStarsAction(int stars) : m_stars(stars) {}
    void attach(cConfigurableGuiUnion* owner, bool alreadyRegistered) override;
    void onCommand(const std::string& name) override;

    int m_stars = 0;
};

// Any command takes the record, then the Halloween manager, when its event is over, presents the
// rewards.
class cRecieveHalloweenRewardsAction : public cActionForEvent
{
public:
    // Hides the row's "sender_icon".
    void attach(cConfigurableGuiUnion* owner, bool alreadyRegistered) override;
    void onCommand(const std::string& name) override;
};

// As the Halloween one, with the New Year 2015 manager.
class cRecieveNewYear2015RewardsAction : public cActionForEvent
{
public:
    void attach(cConfigurableGuiUnion* owner, bool alreadyRegistered) override;
    void onCommand(const std::string& name) override;
};
