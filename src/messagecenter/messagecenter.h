// The in-game mail box: one dialog listing a row for each of the newest events of the events
// store that have something to show. It follows the store (events come with state 0 and go with
// 2 or 3), marks a row's event old once the row was scrolled wholly into view, and counts the
// unread rows and the reward events still waiting, for the main menu's button. There is one
// message centre; the event actions, the main menu's button and the tournament screens reach it
// through getMessageCenter and do nothing while it is null.
#pragma once

#include "events/eventhandler.h"
#include "ui/templatedialog.h"

#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class cActionForEvent;
class cFriendsEventInfo;
class cTournamentEventInfo;
class cMessage;
class cTowersListControl;
class guiList;

class cMessageCenter : public cTemplateDialog, public iEventHandler
{
public:
    // The most rows listed: those of the newest events announced. An older event waits without
    // a row and gets one when a newer row goes.
    static constexpr size_t kMaxRows = 100;

    // The list from "messages_list" of the layout's "center" (none without either), then the
    // registration with the events store, which lists its stored events at once.
    cMessageCenter();
    // Leaves the store; the list deletes the rows.
    ~cMessageCenter() override;

    // The dialog, then the list.
    void draw() override;
    // The dialog (its "close" hides it), the read marking of the rows in view, the list. The
    // dialog's own id in a frame where a child fired, else 0.
    int update(float dt) override;
    // Reloads the layout, opens the dialog and keeps advertisements away while it is open.
    void show() override;
    // Closes the dialog, gives the advertisements their state back, refreshes the collection
    // page and drops the dialog's children; the rows stay.
    void hide() override;
    // Counts the event, queues it for a row or removes its row (0 new, 1 changed, 2 done, 3
    // removed). Rows are made when the store's delivery ends, or when the rows are next asked
    // for, so that an announcement of thousands of events makes only the rows listed.
    void onEvent(cEventInfo* event, int state) override;
    // Makes the rows the delivery asked for.
    void onEventsDelivered() override;

    // Rows whose event is unread.
    int getUnreadCount();
    // The rows listed, at most kMaxRows.
    int getMessageCount();
    // A receive-stars or share-with-friends event waits, not done.
    bool hasPendingRewardEvents() const { return !m_pendingRewardEvents.empty(); }
    // The first row of the event, or null.
    cMessage* findMessageByEventId(int32_t eventId);

    guiList* getList();
    const std::list<cMessage*>& getMessages();
    int getSavedAdPopupState() const { return m_savedAdPopupState; }

private:
    // An event announced new that shows a row when it is among the newest: its row, or null
    // while it waits (or before the row is made); gone once the event left.
    struct sArrival
    {
        int32_t eventId = 0;
        cMessage* row = nullptr;
        bool gone = false;
    };

    // Makes the missing rows of the newest events announced (up to kMaxRows rows; an event that
    // shows none is forgotten), drops the rows of older ones and keeps the rows in the order
    // their events came. Stops making rows once the program is asked to quit.
    void buildRows();
    // Puts the new rows (in the order their events came) among the rows listed.
    void listNewRows(const std::vector<std::pair<uint64_t, cEventInfo*>>& made);
    // Forgets the event; its row, when it has one, leaves the list.
    void dropArrival(int32_t eventId);
    sArrival& arrivalAt(uint64_t arrival) { return m_arrivals[arrival - m_firstArrival]; }
    // The arrival is gone (its event id forgotten); sweepArrivals drops it later.
    void markGone(sArrival& arrival);
    // Drops the arrivals gone from both ends, and from the middle once they outnumber the
    // others (each such sweep follows as many removals as it costs).
    void sweepArrivals();
    // A new row for an event announced with state 0, or null when it shows none.
    cMessage* createMessage(cEventInfo& event);
    cMessage* createTournamentMessage(cTournamentEventInfo& event);
    cMessage* createFriendsMessage(cFriendsEventInfo& event);
    // The older row of the same sender as the new friends row leaves the store.
    void replaceOlderFromSender(cMessage& message);
    void setNoMessagesVisible(bool visible);

    int m_savedAdPopupState = 0;
    // The receive-stars and share-with-friends events not done, by id.
    std::set<int32_t> m_pendingRewardEvents;
    // The rows in arrival order; the list owns them.
    std::list<cMessage*> m_messages;
    // Every event waiting for a row or listed, in the order they came (the rows are those of the
    // newest); the first one's arrival number; the arrival number of each event id. An arrival
    // costs an append and a hash entry: tens of thousands of events come in one delivery.
    std::deque<sArrival> m_arrivals;
    uint64_t m_firstArrival = 0;
    std::unordered_map<int32_t, uint64_t> m_arrivalOf;
    // False while an arrival or a removal may change the rows listed.
    bool m_rowsBuilt = true;
    std::unique_ptr<guiList> m_list;
    // The list's visible box ("extents"), for the read marking.
    Engine::cVector2 m_listExtents;
};

// The message centre, or null when none exists.
cMessageCenter* getMessageCenter();
// Installs the message centre (null when it is deleted); the shell owns it.
void setMessageCenter(cMessageCenter* center);

// Makes the action of an event's row (its event id set), or null for a row without one. The
// event actions' library installs it; without it every row gets the plain action.
using tMessageActionMaker = cActionForEvent* (*)(cEventInfo& event);
void setMessageActionMaker(tMessageActionMaker maker);
// The plain action of an event's row: its button takes the event.
cActionForEvent* createPlainMessageAction(const cEventInfo& event);

// What the message centre asks of the shop's collection page above it (installed by the shell).
struct sCollectionPageAccess
{
    // The page's three lists rebuild; nothing without the page.
    void (*refreshLists)() = nullptr;
    // The page's collection, deck and friends lists into lists[0..2]; false without the page.
    bool (*getLists)(cTowersListControl* lists[3]) = nullptr;
};
void setCollectionPageAccess(const sCollectionPageAccess& access);
// The collection page's lists through the installed access; false without it or the page.
bool getCollectionPageLists(cTowersListControl* lists[3]);

// Opens the hero-management view for the hero whose commander the friend with that id owns.
void openHeroManagementView(const std::string& ownerId);
