// The one owner of the message-centre event records: stored records by id and by unique name,
// queued changes with the highest state posted for each and delivered to the registered handlers
// at the next update, the default records of "game/default_events.xml", and the profile's events
// file ("<profile ID>_event_storage.xml" in the profiles folder) read and written whole. Every
// look-up by id or name and every numbering is a look-up in an index: a damaged or edited file
// may hold 100,000 records, and records look each other up in their per-frame updates.
#pragma once

#include "common/eventsaccess.h"
#include "events/eventids.h"
#include "events/eventnames.h"

#include <cstdint>
#include <map>
#include <memory_resource>
#include <string>
#include <vector>

class cEventInfo;
class iEventHandler;
namespace Engine
{
    class iXML;
}

class cEventsStore : public iEventsStore
{
public:
    cEventsStore() = default;
    // Deletes every stored and queued record without saving.
    ~cEventsStore() override;

    cEventsStore(const cEventsStore&) = delete;
    cEventsStore& operator=(const cEventsStore&) = delete;

    // Queues a change (0 new, 1 changed, 2 done, 3 remove); the store owns the record from now
    // on. A record already queued keeps the higher state; state 2 runs the record's own
    // markDone first.
    void postEvent(cEventInfo* event, int state) override;
    // The first stored record (ascending id) of that unique name, else the first queued one,
    // else null.
    cEventInfo* findEventByName(const std::string& name) const override;
    void markDone(cEventInfo* event) override;
    void storeAchievementProgress(const std::string& name, float value, bool complete) override;
    // Appends the handler (not owned) and at once tells it every stored record with state 0, in
    // ascending id order; queued records reach it at the next flush.
    void addHandler(iEventHandler* handler);
    // Removes every registration of the handler.
    void removeHandler(iEventHandler* handler);
    // Stores the queued records and tells every handler each change in registration order
    // (state 3 then deletes the record); empties the queue; with save, writes the events file
    // when anything was delivered.
    void flushPending(bool save = false) override;
    // The queued changes delivered with saving, then every stored record's update (those that
    // do nothing are passed over).
    void update(float dt);
    // Every record queued for removal, then delivered.
    void clear(bool save) override;
    // The current profile's records from its events file (a missing or damaged file gives
    // none; every root child whatever its name, kinds 0-8; a record whose id another took gets a
    // free one), then the defaults. Old "MercenariesComander" values are moved to the new scale.
    void load() override;
    // Queues a record for every child of an events file's root (see load). A quit asked for
    // meanwhile stops the reading; the store then writes no events file until the next load.
    void readEvents(Engine::iXML* root);
    // Adds the records of "game/default_events.xml" the store lacks: a free-money record per
    // "name" of "free_money", an achievement record per "name" of "achievements", a simple
    // message per "name" of "notification_messages"; names the store holds already and records
    // isEventAllowed refuses are skipped.
    void loadDefaults() override;
    // Writes the stored records that can be shown to the events file, replacing it whole;
    // nothing without a profile or a profiles list, or after a read cut short. A text larger
    // than a load reads is not written (the file stays as it was). False when the file was not
    // written; a write that failed, or was refused for its size, is told as a failed save.
    bool save();

    // The state queued for the record, or -1 when it is not queued.
    int getPendingState(const cEventInfo* event) const;
    // The smallest id neither stored nor queued.
    int32_t getFreeId() const;
    // The stored record of that id, or null.
    cEventInfo* findEventById(int32_t id) const;
    size_t getEventCount() const { return m_events.size(); }

    // The events file of the current profile; empty without a listed profile.
    static std::string getEventsFileName();
    // A new record of the element's kind, or null for an element that is not one.
    static cEventInfo* createEvent(Engine::iXML* element);

private:
    // Rescales the achievement values older profiles kept.
    static void migrateAchievementValues();
    // One delivered change to every registered handler.
    void tellHandlers(cEventInfo* event, int state);
    // Calls tell with each handler still registered when its turn comes.
    template <class tTell>
    void tellEachHandler(tTell tell);
    // Calls visit (id, record) for every queued record.
    template <class tVisit>
    void forEachQueued(tVisit visit);
    // Stores the queued records and tells the handlers each change; false when nothing was queued.
    bool deliverPending();
    // Queues the record with the state, or raises the state it is queued with.
    void enqueue(cEventInfo* event, int state);

    // The tree nodes of the records by id below, kept in pools: a store of 100,000 records takes
    // and gives back nodes by the thousand in one delivery.
    std::pmr::unsynchronized_pool_resource m_nodes;
    using tRecordsById = std::pmr::map<int32_t, cEventInfo*>;
    tRecordsById m_events{&m_nodes};
    // The stored records whose update does something, by id.
    tRecordsById m_updating{&m_nodes};
    // The stored and the queued records by unique name.
    cEventNames m_eventNames;
    // The queued records by id, each once; each keeps the state it is queued with. (Nodes of
    // the same kind as the stored records': a flush moves them over without allocating.) A
    // record queued on an id another queued record holds waits beside them.
    tRecordsById m_pending{&m_nodes};
    std::pmr::multimap<int32_t, cEventInfo*> m_pendingSameId{&m_nodes};
    // The ids of the stored records and of the queued ones.
    cEventIds m_ids;
    std::vector<iEventHandler*> m_handlers;
    // The records of the last update, kept for its room.
    std::vector<cEventInfo*> m_updateOrder;
    // The last read stopped early: what the store holds is not the whole file.
    bool m_readCut = false;
};

// The process's events store, or null before the shell creates it.
cEventsStore* getEventsStore();
// Installs the events store (null when it is deleted); the shell owns it.
void setEventsStore(cEventsStore* store);
// Whether the store may hold the record: any with an empty unique name; not the free-money
// records of the sharing, offer-wall and rating names; not the achievements of sharing and
// friends.
bool isEventAllowed(const cEventInfo* event);
