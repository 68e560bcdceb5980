// The in-game mail box: one dialog listing a row for every event of the events store that has
// something to show. It follows the store (rows come with state 0 and go with 2 or 3), marks a
// row's event old once the row was scrolled wholly into view, and counts the unread rows and the
// reward events still waiting, for the main menu's button. There is one message centre; the
// event actions, the main menu's button and the tournament screens reach it through
// getMessageCenter and do nothing while it is null.
#pragma once

#include "events/eventhandler.h"
#include "ui/templatedialog.h"

#include <cstdint>
#include <list>
#include <memory>
#include <set>
#include <string>

class cActionForEvent;
class cFriendsEventInfo;
class cTournamentEventInfo;
class cMessage;
class cTowersListControl;
class guiList;

class cMessageCenter : public cTemplateDialog, public iEventHandler
{
public:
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
    // Counts, adds or removes the event's row (0 new, 1 changed, 2 done, 3 removed).
    void onEvent(cEventInfo* event, int state) override;

    // Rows whose event is unread.
    int getUnreadCount();
    int getMessageCount() const { return static_cast<int>(m_messages.size()); }
    // A receive-stars or share-with-friends event waits, not done.
    bool hasPendingRewardEvents() const { return !m_pendingRewardEvents.empty(); }
    // The first row of the event, or null.
    cMessage* findMessageByEventId(int32_t eventId);

    guiList* getList() const { return m_list.get(); }
    const std::list<cMessage*>& getMessages() const { return m_messages; }
    int getSavedAdPopupState() const { return m_savedAdPopupState; }

private:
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
