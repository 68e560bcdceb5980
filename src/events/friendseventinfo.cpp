// Posting friends events, and handing the commanders the way to post theirs.
#include "events/friendseventinfo.h"

#include "events/eventsstore.h"
#include "shop/collection/commander.h"

void postFriendsEvent(const std::string& name, const cFriendInfo& sender, const std::vector<cFriendInfo>& friends)
{
    cEventsStore* store = getEventsStore();
    if (!store)
        return;
    sFriendsEventData data;
    data.m_sender = sender;
    data.m_friends = friends;
    store->postEvent(new cFriendsEventInfo(name, data), 0);
}

void installFriendsEventPoster(const cEventsStore* store)
{
    cCommander::setFriendsEventPoster(store ? &postFriendsEvent : nullptr);
}
