// The command handlers of friends messages: answering a friend's request for training points,
// taking a friend's answer, welcoming a new friend, and looking at a commander's new skill. Each
// keeps a copy of its record's friends data.
#pragma once

#include "events/actionforevent.h"
#include "events/friendseventinfo.h"

class cFriendsEventAction : public cActionForEvent
{
public:
    explicit cFriendsEventAction(const sFriendsEventData& data) : m_data(data) {}

    sFriendsEventData m_data;
};

// "accept_btn" answers the friend through the social service (when there is one), "decline_btn"
// does not; either takes the record.
class cFriendsAskForActionEvent : public cFriendsEventAction
{
public:
    using cFriendsEventAction::cFriendsEventAction;
    void onCommand(const std::string& name) override;
};

// "accept_btn": one training point more, saved; the record is taken.
class cFriendsResponseOnAskForActionEvent : public cFriendsEventAction
{
public:
    using cFriendsEventAction::cFriendsEventAction;
    void onCommand(const std::string& name) override;
};

// "accept_btn": the new-friend bonus in stars, saved; the record is taken.
class cFriendsNewFriendAppearedActionEvent : public cFriendsEventAction
{
public:
    using cFriendsEventAction::cFriendsEventAction;
    void onCommand(const std::string& name) override;
};

// "open_btn" opens the hero management of the sender's commander and moves the new-skill hint on;
// the button glows while that hint (17) is not done.
class cWatchNewSkillActionEvent : public cFriendsEventAction
{
public:
    using cFriendsEventAction::cFriendsEventAction;
    void attach(cConfigurableGuiUnion* owner, bool alreadyRegistered) override;
    void onCommand(const std::string& name) override;
};
