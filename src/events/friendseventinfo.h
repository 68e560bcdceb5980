// The friends event of the message centre: a friend asks for training points, answers such a
// request, newly joins the game, or owns a commander that reached a new skill. It carries the
// sender and a list of further friends, picks its row's action by name and fills the row's text.
#pragma once

#include "common/friendinfo.h"
#include "events/eventinfo.h"
#include "gfx/gfxsprite.h"

#include <string>
#include <vector>

class cActionForEvent;
class cEventsStore;

struct sFriendsEventData
{
    std::vector<cFriendInfo> m_friends;
    cFriendInfo m_sender;
};

// The sender's picture as a message icon: the address the message row downloads.
class cFriendsSprite : public gfxSprite
{
public:
    std::string m_pictureUrl;
};

class cFriendsEventInfo : public cEventInfo
{
public:
    // The message centre's type number of friends events.
    static constexpr int kEventType = kEventFriends;

    cFriendsEventInfo(const std::string& uniqueName, const sFriendsEventData& data);
    // A record of the events file: the sender from "fuid", "name", "email" and "picture_url",
    // every child element (whatever its name) a friend, in element-name order.
    explicit cFriendsEventInfo(Engine::iXML* element);

    // The base attributes, "action", the sender, and a child "friends_<fuid>" per friend (the
    // fuid made a valid element name).
    void save(Engine::cXML* element) override;

    // The message's layout under "messages" (named after the unique name), or null; when found,
    // the action becomes the first word of its "action" (empty when absent).
    Engine::iXML* getMessageLayout();
    // The row's handler for the action name, holding this record's id (owned by the caller).
    // Defined with the actions.
    cActionForEvent* createAction();
    // The template with the action's placeholders filled (first occurrences only).
    std::wstring formatDescription(const std::wstring& text);
    // The sender's picture for the four friends actions; null otherwise.
    gfxSprite* getMessageIcon();
    // The action's name: the one read last, else the unique name.
    const std::string& getActionName() const { return m_action.empty() ? m_uniqueName : m_action; }

    const sFriendsEventData& getData() const { return m_data; }

    std::string m_action;

private:
    sFriendsEventData m_data;
    cFriendsSprite m_sprite;
};

// Posts a new friends event of that name to the events store (nothing without one).
void postFriendsEvent(const std::string& name, const cFriendInfo& sender, const std::vector<cFriendInfo>& friends);
// Lets the commanders post their new-skill events through postFriendsEvent (null store: not).
void installFriendsEventPoster(const cEventsStore* store);
