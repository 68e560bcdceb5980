// The message-centre events store as the game state and the shell services reach it: the store
// lives in the events library above them and is installed with setEventsStore
// (events/eventsstore.h), which also makes it reachable here.
#pragma once

#include <string>

class cEventInfo;

class iEventsStore
{
public:
    virtual ~iEventsStore() = default;

    // Replaces the records with those of the current profile's events file, then the defaults.
    virtual void load() = 0;
    // Removes every record (writing the emptied file when save is set).
    virtual void clear(bool save) = 0;
    // Adds the default records the store lacks.
    virtual void loadDefaults() = 0;
    // Stores the queued changes and tells the handlers; with save, writes the events file when
    // anything was delivered.
    virtual void flushPending(bool save) = 0;
    // The first stored record of that unique name, else the first queued one, else null.
    virtual cEventInfo* findEventByName(const std::string& name) const = 0;
    // Queues a change of a record (0 new, 1 changed, 2 done, 3 remove); the store owns it from
    // now on. State 2 marks a record done that is not yet.
    virtual void postEvent(cEventInfo* event, int state) = 0;
    // The record's own mark-done (which posts it with state 2); nothing for a done record.
    virtual void markDone(cEventInfo* event) = 0;
    // Keeps an achievement's progress in its record of that name, when there is one and the value
    // differs: a complete achievement without a reward is marked done; any other change is posted
    // with state 1, the record old unless complete.
    virtual void storeAchievementProgress(const std::string& name, float value, bool complete) = 0;
};

// The current profile's events file: profiles folder + profile ID + "_event_storage.xml"; empty
// without a profile or for one the list does not hold.
std::string getProfileEventsFileName();

// The installed events store, or null before the shell creates it.
iEventsStore* getEventsStoreAccess();
// Only setEventsStore (events/eventsstore.h) installs the store.
void setEventsStoreAccess(iEventsStore* store);
