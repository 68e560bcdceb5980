// The message centre: its rows following the events store, the read marking and the counts.
#include "messagecenter/messagecenter.h"

#include "common/adpopup.h"
#include "common/xmldocuments.h"
#include "common/xmlrelease.h"
#include "debug.h"
#include "engine/reportsystem.h"
#include "events/actionforevent.h"
#include "events/eventinfo.h"
#include "events/eventsstore.h"
#include "events/freemoneyeventinfo.h"
#include "events/friendseventinfo.h"
#include "events/sharewithfriendsevent.h"
#include "events/seasonalrewardeventinfo.h"
#include "events/simplemessageeventinfo.h"
#include "events/tournamenteventinfo.h"
#include "ui/guilist.h"
#include "messagecenter/message.h"
#include "platform/platform.h"
#include "xml/xml.h"

#include <algorithm>

namespace
{
    const char* const kLayout = "message_center/message_center.xml";
    constexpr float kSeenMargin = 10.0f;

    cMessageCenter* s_messageCenter = nullptr;
    tMessageActionMaker s_actionMaker = nullptr;
    sCollectionPageAccess s_collectionPage;

    // The row's action goes on once the row has loaded its children: attaching is what lights
    // a row's button and fills the placeholders of its texts.
    template <class tRow>
    tRow* attachAction(tRow* row, cEventInfo& event)
    {
        row->setCommandHandler(s_actionMaker ? s_actionMaker(event) : createPlainMessageAction(event));
        return row;
    }

    // The layout node of "center", or null.
    Engine::iXML* centerOf(Engine::iXML* document)
    {
        return findXmlChild(document, "center");
    }

    // Achievements and star gifts never show a row.
    bool kindShowsRow(int type)
    {
        switch (type)
        {
        case kEventFreeMoney:
        case kEventSimpleMessage:
        case kEventShareWithFriends:
        case kEventTournament:
        case kEventFriends:
        case kEventRecieveHalloween:
        case kEventRecieveNewYear2015:
            return true;
        default:
            return false;
        }
    }
}

cMessageCenter* getMessageCenter()
{
    return s_messageCenter;
}

void setMessageCenter(cMessageCenter* center)
{
    s_messageCenter = center;
}

void setMessageActionMaker(tMessageActionMaker maker)
{
    s_actionMaker = maker;
}

bool getCollectionPageLists(cTowersListControl* lists[3])
{
    return s_collectionPage.getLists && s_collectionPage.getLists(lists);
}

cActionForEvent* createPlainMessageAction(const cEventInfo& event)
{
    auto* action = new cActionForEvent();
    action->m_eventId = event.m_id;
    return action;
}

void setCollectionPageAccess(const sCollectionPageAccess& access)
{
    s_collectionPage = access;
}

cMessageCenter::cMessageCenter()
{
    Engine::iXML* document = openDataXml(kLayout);
    if (Engine::iXML* list = findXmlChild(centerOf(document), "messages_list"))
    {
        m_list = std::make_unique<guiList>(getNextChildId(), list);
        m_listExtents = readXmlPoint(list, "extents");
    }
    else
        Engine::debugLog("(EE) cMessageCenter: %s has no center/messages_list; the rows are not shown", kLayout);
    releaseXml(document);
    if (cEventsStore* store = getEventsStore())
        store->addHandler(this);
}

cMessageCenter::~cMessageCenter()
{
    if (cEventsStore* store = getEventsStore())
        store->removeHandler(this);
    // Without a list the rows are the centre's own.
    if (!m_list)
        for (cMessage* message : m_messages)
            delete message;
    m_messages.clear();
    m_list.reset();
    if (s_messageCenter == this)
        s_messageCenter = nullptr;
}

void cMessageCenter::draw()
{
    buildRows();
    cTemplateDialog::draw();
    if (m_list)
        m_list->draw();
}

int cMessageCenter::update(float dt)
{
    buildRows();
    const int clicked = cTemplateDialog::update(dt);
    if (clicked != 0 && clicked == getChildId("close"))
    {
        hide();
        return getId();
    }
    if (m_list)
    {
        Engine::cVector2 corner;
        getScreenPosition(corner);
        m_list->setOffset(corner);
        const float listTop = m_list->getOffset().y + m_list->getPosition().y;
        const float listBottom = listTop + m_listExtents.y;
        const float pitch = static_cast<float>(m_list->getPitch());
        cEventsStore* store = getEventsStore();
        for (cMessage* message : m_messages)
        {
            if (!store || !message->isUnread())
                continue;
            Engine::cVector2 hotspot;
            message->getHotspot(hotspot);
            const float top = message->getOffset().y + (message->getPosition().y - hotspot.y);
            if (top + kSeenMargin < listTop || top + pitch > listBottom)
                continue;
            if (cEventInfo* event = store->findEventById(message->getEventId()))
            {
                event->m_isOld = true;
                store->postEvent(event, 1);
            }
        }
        m_list->update(dt);
    }
    return clicked != 0 ? getId() : 0;
}

void cMessageCenter::show()
{
    buildRows();
    removeAllChildren();
    Engine::iXML* document = openDataXml(kLayout);
    if (Engine::iXML* center = centerOf(document))
    {
        load(center);
        setCloseButtonId(getChildId("close"));
    }
    else
        Engine::debugLog("(EE) cMessageCenter::show, %s has no center", kLayout);
    releaseXml(document);
    if (!m_messages.empty())
        setNoMessagesVisible(false);
    cTemplateDialog::show();
    Engine::debugLog("cMessageCenter: shown with %d rows", getMessageCount());
    if (Engine::iReportSystem* reports = Engine::getReportSystem())
        reports->logEventWithParams("show_message_center", static_cast<const char*>(nullptr));
    m_savedAdPopupState = getAdPopupState();
    clearAdPopupState();
}

void cMessageCenter::hide()
{
    cTemplateDialog::hide();
    if (m_savedAdPopupState == 1)
        updateAdPopupState();
    if (s_collectionPage.refreshLists)
        s_collectionPage.refreshLists();
    removeAllChildren();
}

int cMessageCenter::getUnreadCount()
{
    buildRows();
    return static_cast<int>(std::count_if(m_messages.begin(), m_messages.end(), [](cMessage* message) { return message->isUnread(); }));
}

int cMessageCenter::getMessageCount()
{
    buildRows();
    return static_cast<int>(m_messages.size());
}

guiList* cMessageCenter::getList()
{
    buildRows();
    return m_list.get();
}

const std::list<cMessage*>& cMessageCenter::getMessages()
{
    buildRows();
    return m_messages;
}

cMessage* cMessageCenter::findMessageByEventId(int32_t eventId)
{
    buildRows();
    for (cMessage* message : m_messages)
        if (message->getEventId() == eventId)
            return message;
    return nullptr;
}

void cMessageCenter::setNoMessagesVisible(bool visible)
{
    if (guiObject* none = getChild("no_messages"))
        none->setVisible(visible);
}

void cMessageCenter::onEvent(cEventInfo* event, int state)
{
    if (!event)
        return;
    const int type = event->getEventType();
    // The rewards waiting are kept by id: a replay or a second announcement of one event
    // counts it once.
    if (type == kEventRecieveStars || type == kEventShareWithFriends)
    {
        if (state == 0 && !event->isDone())
            m_pendingRewardEvents.insert(event->m_id);
        else if (state == 2 || state == 3)
            m_pendingRewardEvents.erase(event->m_id);
    }
    if (state == 2 || state == 3)
        dropArrival(event->m_id);
    if (event->isDone() || state != 0 || !kindShowsRow(type))
        return;
    // One row per event: a replay of an event waiting or listed changes nothing.
    if (!m_arrivalOf.emplace(event->m_id, m_firstArrival + m_arrivals.size()).second)
        return;
    m_arrivals.push_back(sArrival{event->m_id, nullptr, false});
    m_rowsBuilt = false;
}

void cMessageCenter::onEventsDelivered()
{
    buildRows();
}

void cMessageCenter::markGone(sArrival& arrival)
{
    arrival.gone = true;
    arrival.row = nullptr;
    m_arrivalOf.erase(arrival.eventId);
}

void cMessageCenter::sweepArrivals()
{
    while (!m_arrivals.empty() && m_arrivals.front().gone)
    {
        m_arrivals.pop_front();
        ++m_firstArrival;
    }
    while (!m_arrivals.empty() && m_arrivals.back().gone)
        m_arrivals.pop_back();
    if (m_arrivals.size() - m_arrivalOf.size() <= m_arrivalOf.size() + kMaxRows)
        return;
    std::erase_if(m_arrivals, [](const sArrival& arrival) { return arrival.gone; });
    for (size_t i = 0; i < m_arrivals.size(); ++i)
        m_arrivalOf[m_arrivals[i].eventId] = m_firstArrival + i;
}

void cMessageCenter::dropArrival(int32_t eventId)
{
    const auto found = m_arrivalOf.find(eventId);
    if (found == m_arrivalOf.end())
        return;
    sArrival& arrival = arrivalAt(found->second);
    cMessage* message = arrival.row;
    markGone(arrival);
    sweepArrivals();
    if (message)
    {
        m_messages.remove(message);
        Engine::debugLog("cMessageCenter: the row of event %d is gone", static_cast<int>(eventId));
        if (m_list)
            m_list->removeItem(message);
        else
            delete message;
        // An older event waiting takes the place.
        if (m_arrivalOf.size() > m_messages.size())
            m_rowsBuilt = false;
    }
    if (m_arrivalOf.empty())
    {
        setNoMessagesVisible(true);
        Engine::debugLog("cMessageCenter: no messages");
    }
}

void cMessageCenter::buildRows()
{
    if (m_rowsBuilt)
        return;
    // Set first: a row's action that asks the centre for its rows while it is made finds them
    // as they are.
    m_rowsBuilt = true;
    cEventsStore* store = getEventsStore();
    // From the newest arrival back: the rows kept and made, up to the bound.
    std::vector<std::pair<uint64_t, cEventInfo*>> made;
    size_t listed = 0;
    uint64_t oldestListed = 0;
    bool stopped = false;
    for (size_t i = m_arrivals.size(); i-- > 0 && listed < kMaxRows;)
    {
        sArrival& arrival = m_arrivals[i];
        if (arrival.gone)
            continue;
        if (!arrival.row)
        {
            // A quit asked for ends the program after this frame: the rows left wait for good.
            if (Engine::platform::isQuitPending())
            {
                stopped = true;
                break;
            }
            cEventInfo* event = store ? store->findEventById(arrival.eventId) : nullptr;
            arrival.row = event && !event->isDone() ? createMessage(*event) : nullptr;
            if (!arrival.row)
            {
                // No layout for it (or the record is gone): it never shows a row.
                markGone(arrival);
                continue;
            }
            made.emplace_back(m_firstArrival + i, event);
        }
        oldestListed = m_firstArrival + i;
        ++listed;
    }
    // The rows of older arrivals were pushed beyond the bound: they go, their events wait.
    if (listed == kMaxRows)
        for (auto it = m_messages.begin(); it != m_messages.end();)
        {
            cMessage* message = *it;
            const uint64_t arrival = m_arrivalOf.at(message->getId());
            if (arrival >= oldestListed)
                break;
            it = m_messages.erase(it);
            arrivalAt(arrival).row = nullptr;
            if (m_list)
                m_list->removeItem(message);
            else
                delete message;
        }
    std::reverse(made.begin(), made.end());
    listNewRows(made);
    if (stopped)
        m_rowsBuilt = false;
    if (!made.empty())
        setNoMessagesVisible(false);
    for (const auto& [arrival, event] : made)
        if (event->getEventType() == kEventFriends)
            replaceOlderFromSender(*arrivalAt(arrival).row);
    sweepArrivals();
}

void cMessageCenter::listNewRows(const std::vector<std::pair<uint64_t, cEventInfo*>>& made)
{
    // Both runs are in arrival order: each new row goes before the first older row that came
    // after it; in the usual case, newer events than every row, each is appended.
    auto next = m_messages.begin();
    size_t index = 0;
    for (const auto& [arrival, event] : made)
    {
        while (next != m_messages.end() && m_arrivalOf.at((*next)->getId()) < arrival)
        {
            ++next;
            ++index;
        }
        cMessage* message = arrivalAt(arrival).row;
        m_messages.insert(next, message);
        if (m_list)
            m_list->insertItem(index, message);
        ++index;
        Engine::debugLog("cMessageCenter: a row for '%s' (event %d)", event->getUniqueName().c_str(), static_cast<int>(event->m_id));
    }
}

cMessage* cMessageCenter::createMessage(cEventInfo& event)
{
    Engine::iXML* layout = nullptr;
    switch (event.getEventType())
    {
    case kEventFreeMoney:
        if (auto* money = dynamic_cast<cFreeMoneyEventInfo*>(&event))
            layout = money->findConfigNode("message");
        break;
    case kEventSimpleMessage:
        // A message posted as a plain record finds its layout by its name all the same.
        if (auto* simple = dynamic_cast<cSimpleMessageEventInfo*>(&event))
            layout = simple->getMessageLayout();
        else
            layout = findMessageLayout(event.getUniqueName());
        break;
    case kEventShareWithFriends:
        if (auto* share = dynamic_cast<cShareWithFriendsEvent*>(&event))
            layout = share->getMessageLayout();
        break;
    case kEventTournament:
        if (auto* tournament = dynamic_cast<cTournamentEventInfo*>(&event))
            return createTournamentMessage(*tournament);
        break;
    case kEventFriends:
        if (auto* friends = dynamic_cast<cFriendsEventInfo*>(&event))
            return createFriendsMessage(*friends);
        break;
    case kEventRecieveHalloween:
        if (auto* halloween = dynamic_cast<cRecieveHalloweenEventInfo*>(&event))
            layout = halloween->getMessageLayout();
        break;
    case kEventRecieveNewYear2015:
        if (auto* newYear = dynamic_cast<cRecieveNewYear2015EventInfo*>(&event))
            layout = newYear->getMessageLayout();
        break;
    default:
        // Achievements and star gifts show no row.
        break;
    }
    if (!layout)
        return nullptr;
    return attachAction(new cMessage(event.m_id, nullptr, layout), event);
}

cMessage* cMessageCenter::createTournamentMessage(cTournamentEventInfo& event)
{
    Engine::iXML* layout = event.getMessageLayout();
    if (!layout)
        return nullptr;
    auto* message = attachAction(new cTournamentEventInfoMessage(event.m_id, nullptr, layout), event);
    message->setMessageIcon(event.getMessageIcon());
    message->setDescription(event.formatDescription(message->getDescription()));
    return message;
}

cMessage* cMessageCenter::createFriendsMessage(cFriendsEventInfo& event)
{
    // A friends row is about somebody: the sender (the producers of asks, answers and new
    // friends name only the sender) or a friend of the list. A record that names nobody has
    // nothing to show.
    const sFriendsEventData& data = event.getData();
    const bool namesSomebody = !data.m_sender.m_fuid.empty() || !data.m_friends.empty();
    Engine::iXML* layout = namesSomebody ? event.getMessageLayout() : nullptr;
    if (!layout)
        return nullptr;
    auto* message = attachAction(new cFriendsEventInfoMessage(event.m_id, nullptr, layout), event);
    message->setDescription(event.formatDescription(message->getDescription()));
    message->setMessageIcon(event.getMessageIcon());
    return message;
}

void cMessageCenter::replaceOlderFromSender(cMessage& message)
{
    // The sender is named by the description's words before the last: without a blank there is
    // no sender to match, and an empty prefix would match every friends row.
    const std::wstring description = message.getDescription();
    const size_t blank = description.rfind(L' ');
    if (blank == std::wstring::npos || blank == 0)
        return;
    const std::wstring prefix = description.substr(0, blank);
    cEventsStore* store = getEventsStore();
    // Only the rows before it came earlier.
    for (cMessage* older : m_messages)
    {
        if (older == &message)
            return;
        if (!dynamic_cast<cFriendsEventInfoMessage*>(older))
            continue;
        if (older->getDescription().rfind(prefix, 0) != 0)
            continue;
        if (cEventInfo* event = store ? store->findEventById(older->getEventId()) : nullptr)
            store->postEvent(event, 3);
        return;
    }
}
