// Friends events: their events-file form, the layout's action and the row's text.
#include "events/friendseventinfo.h"

#include "common/commander.h"
#include "common/placeholders.h"
#include "events/eventfields.h"
#include "events/eventsstore.h"
#include "common/appsettings.h"

#include "textencoding.h"
#include "xml/xml.h"

namespace
{
    // The sender and each friend share this one form, so the attribute names here must stay the
    // same as those in readFriend.
    void writeFriend(Engine::cXML* element, const cFriendInfo& info)
    {
        writeEscapedText(element, "fuid", info.m_fuid);
        writeEscapedText(element, "name", info.m_name);
        writeEscapedText(element, "email", info.m_email);
        writeEscapedText(element, "picture_url", info.m_pictureUrl);
    }

    // Absent attributes give empty texts.
    cFriendInfo readFriend(Engine::iXML* element)
    {
        cFriendInfo info;
        info.m_fuid = readEscapedText(element, "fuid");
        info.m_name = readEscapedText(element, "name");
        info.m_email = readEscapedText(element, "email");
        info.m_pictureUrl = readEscapedText(element, "picture_url");
        return info;
    }

    bool isFriendsAction(const std::string& action)
    {
        return action == "friends_ask_for" || action == "friends_response_ask_for" ||
               action == "friends_new_friend_appeared" || action == "watch_new_skill_event";
    }
}

cFriendsEventInfo::cFriendsEventInfo(const std::string& uniqueName, const sFriendsEventData& data)
    : cEventInfo(kEventFriends, uniqueName), m_data(data)
{
    // The sprite holds its own copy of the address, so both constructors fill it once the sender
    // is known.
    m_sprite.m_pictureUrl = m_data.m_sender.m_pictureUrl;
}

cFriendsEventInfo::cFriendsEventInfo(Engine::iXML* element) : cEventInfo(element)
{
    m_eventType = kEventFriends;
    if (!element)
        return;
    // An empty action is allowed: getActionName then falls back to the unique name.
    m_action = readFirstWord(element, "action");
    m_data.m_sender = readFriend(element);
    Engine::iXML* child = nullptr;
    // The loop ends when getChildAt finds no child at that index; a null child is passed over
    // without ending it.
    for (unsigned i = 0; element->getChildAt(i, child, nullptr); ++i)
        if (child)
            m_data.m_friends.push_back(readFriend(child));
    m_sprite.m_pictureUrl = m_data.m_sender.m_pictureUrl;
}

void cFriendsEventInfo::save(Engine::cXML* element)
{
    cEventInfo::save(element);
    if (!element)
        return;
    setXmlAttribute(element, "action", Engine::utf8ToWide(m_action));
    writeFriend(element, m_data.m_sender);
    // The fuid comes from the social network: as an element name it is made valid, or the whole
    // events file would no longer read. The reader takes the fuid from the attribute.
    for (const cFriendInfo& info : m_data.m_friends)
        writeFriend(element->addChild(makeElementName("friends_", info.m_fuid)), info);
}

// More than a look-up: it also refreshes m_action, on which getActionName, and through it the text
// and the icon, depend.
Engine::iXML* cFriendsEventInfo::getMessageLayout()
{
    Engine::iXML* layout = findMessageLayout(m_uniqueName);
    readLayoutAction(layout, m_action);
    return layout;
}

std::wstring cFriendsEventInfo::formatDescription(const std::wstring& text)
{
    // Called only for its effect on m_action; it must come before getActionName, or the text would
    // be chosen by the action read earlier.
    getMessageLayout();
    std::wstring result = text;
    const std::string& action = getActionName();
    if (action == "friends_response_ask_for")
    {
        // The markers are plain text to be replaced, not printf formats, so "%d" can take a name
        // here: "%d answered" with the sender Ann becomes "Ann answered", if the name has no
        // translation.
        replaceFirstPlaceholder(result, L"%d", translateName(m_data.m_sender.m_name));
    }
    else if (action == "friends_new_friend_appeared")
    {
        replaceFirstPlaceholder(result, L"%s", translateName(m_data.m_sender.m_name));
        replaceFirstPlaceholder(result, L"%d", std::to_wstring(getAppSettings().newFriendBonus));
    }
    else if (action == "watch_new_skill_event")
    {
        replaceFirstPlaceholder(result, L"%d", translateName(m_data.m_sender.m_name));
        // This action takes its second text from the fuid of the first friend in the list. With an
        // empty list the "%s" stays in the result.
        if (!m_data.m_friends.empty())
            replaceFirstPlaceholder(result, L"%s", Engine::utf8ToWide(m_data.m_friends.front().m_fuid));
    }
    return result;
}

gfxSprite* cFriendsEventInfo::getMessageIcon()
{
    // The sprite is part of this record, so the pointer is valid only as long as the record lives
    // and must not be deleted by the caller. The action is not refreshed from the layout here.
    return isFriendsAction(getActionName()) ? &m_sprite : nullptr;
}

void postFriendsEvent(const std::string& name, const cFriendInfo& sender, const std::vector<cFriendInfo>& friends)
{
    cEventsStore* store = getEventsStore();
    if (!store)
        return;
    sFriendsEventData data;
    data.m_sender = sender;
    data.m_friends = friends;
    // The store owns the new record from this call on; state 0 queues it as new, and the handlers
    // hear of it at the next flush.
    store->postEvent(new cFriendsEventInfo(name, data), 0);
}

void installFriendsEventPoster(const cEventsStore* store)
{
    // The store is only tested for null and not kept: postFriendsEvent asks getEventsStore again
    // at each post.
    cCommander::setFriendsEventPoster(store ? &postFriendsEvent : nullptr);
}
