// The one owner of the message-centre event records, least form: stored records by id, queued
// changes with the highest state posted for each, and the search by unique name.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class cEventInfo;

class cEventsStore
{
public:
    cEventsStore() = default;
    // Deletes every stored and queued record.
    ~cEventsStore();

    cEventsStore(const cEventsStore&) = delete;
    cEventsStore& operator=(const cEventsStore&) = delete;

    // Queues a change (0 new, 1 changed, 2 done, 3 remove); the store owns the record from now
    // on. A record already queued keeps the higher state.
    void postEvent(cEventInfo* event, int state);
    // The first stored record (ascending id) of that unique name, else the first queued one,
    // else null.
    cEventInfo* findEventByName(const std::string& name) const;
    // Stores the queued records (state 3 deletes them) and empties the queue.
    void flushPending();
    // The state queued for the record, or -1 when it is not queued.
    int getPendingState(const cEventInfo* event) const;
    // The smallest id neither stored nor queued.
    int32_t getFreeId() const;

private:
    std::map<int32_t, cEventInfo*> m_events;
    std::map<cEventInfo*, int32_t> m_pending;
};

// The process's events store, or null before the shell creates it.
cEventsStore* getEventsStore();
// Installs the events store (null when it is deleted); the shell owns it.
void setEventsStore(cEventsStore* store);
// The achievement name of the kind; the first entry's name for a kind not in the table.
const std::string& getNotificationName(int kind);
