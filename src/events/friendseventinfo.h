// The friends event of the message centre: a list of friends and the friend who sent it. A
// commander reaching a new skill posts one ("watch_new_skill_event") with its owner as sender.
#pragma once

#include "events/eventinfo.h"
#include "friends/friendinfo.h"

#include <string>
#include <vector>

class cEventsStore;

struct sFriendsEventData
{
    std::vector<cFriendInfo> m_friends;
    cFriendInfo m_sender;
};

class cFriendsEventInfo : public cEventInfo
{
public:
    // The message centre's type number of friends events.
    static constexpr int kEventType = 6;

    cFriendsEventInfo(const std::string& uniqueName, const sFriendsEventData& data)
        : cEventInfo(kEventType, uniqueName), m_data(data)
    {
    }

    const sFriendsEventData& getData() const { return m_data; }

private:
    sFriendsEventData m_data;
};

// Posts a new friends event of that name to the events store (nothing without one).
void postFriendsEvent(const std::string& name, const cFriendInfo& sender, const std::vector<cFriendInfo>& friends);
// Lets the commanders post their new-skill events through postFriendsEvent (null store: not).
void installFriendsEventPoster(const cEventsStore* store);
