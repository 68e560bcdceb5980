// Message-centre event records: the base with its id, kind, unique name and done and old flags,
// read from and written to an element of the profile's events file; and the achievement record's
// progress and reward that the notices read and write.
#pragma once

#include <cstdint>
#include <string>

namespace Engine
{
    class cXML;
    class iXML;
}

// Event kinds ("event_type").
enum eEventType
{
    kEventFreeMoney = 0,
    kEventAchievement = 1,
    kEventRecieveStars = 2,
    kEventSimpleMessage = 3,
    kEventShareWithFriends = 4,
    kEventTournament = 5,
    kEventFriends = 6,
    kEventRecieveHalloween = 7,
    kEventRecieveNewYear2015 = 8,
    kEventLastKind = 8,
};

class cEventInfo
{
public:
    // A new record of a kind: not done, not old, id 0 until the store numbers it.
    cEventInfo(int eventType, const std::string& uniqueName);
    // A new simple-message record.
    explicit cEventInfo(const std::string& uniqueName) : cEventInfo(kEventSimpleMessage, uniqueName) {}
    // A record read from an events-file element: "event_type" (3 when absent), "id", "is_old",
    // "unique_name" (whole), "is_done" and "identity"; missing attributes keep the defaults (a
    // record of an older file has no identity; a damaged one is kept as damaged).
    explicit cEventInfo(Engine::iXML* element);
    virtual ~cEventInfo() = default;

    cEventInfo(const cEventInfo&) = delete;
    cEventInfo& operator=(const cEventInfo&) = delete;

    // Writes "id", "event_type", "is_old", "unique_name", "is_done" and "identity" (when it has
    // one) on the element.
    virtual void save(Engine::cXML* element);
    // Once a frame from the events store.
    virtual void update(float) {}
    // Whether update does anything: the store updates only such records. A kind that overrides
    // update answers true.
    virtual bool hasUpdate() const { return false; }
    virtual bool isDone() const { return m_isDone; }
    // When not done: done, then posted to the events store with state 2.
    virtual void markDone();
    // Not done and not old any more, then posted with state 0.
    virtual void reset();
    // Whether the record is written to the events file.
    virtual bool canShow() const { return true; }

    const std::string& getUniqueName() const { return m_uniqueName; }
    int getEventType() const { return m_eventType; }
    // What names this record's payment in the profile's paid marks: its identity, which no other
    // record of any run or events file shares (the store's ids are given again once free); a
    // record of an older file without one is named by its id, as that file's marks were. Empty
    // for a record whose stored identity is damaged: whether it paid can no longer be told, so it
    // never pays.
    std::string getPaymentKey() const;

    int32_t m_id = 0;
    // False makes the message centre show the event as new.
    bool m_isOld = false;

protected:
    // Fixed once the record is built: the events store finds records by it.
    std::string m_uniqueName;
    int32_t m_eventType = kEventSimpleMessage;
    bool m_isDone = false;

private:
    friend class cEventsStore;
    // The state the events store has queued the record with; -1 before the store first queued
    // it, -2 once a flush has taken it from the queue (stored, or on its way to be).
    int32_t m_queuedState = -1;
    // Given to every new record (this run's random stamp and a count), written with the record.
    std::string m_identity;
};

// The event of an achievement: its progress and the reward collected in the message centre
// (reward type 0 none, 1 stars, 2 coins), read from the achievement's item of
// "common/notifications.xml".
class cAchievementEventInfo : public cEventInfo
{
public:
    // The achievement of that kind (named by the achievement table), its reward loaded; old.
    explicit cAchievementEventInfo(int kind);
    // The achievement of that name, its reward loaded.
    explicit cAchievementEventInfo(const std::string& uniqueName);
    // A record of the events file: the kind from its name, its reward loaded.
    explicit cAchievementEventInfo(Engine::iXML* element);

    // The achievement's item of "common/notifications.xml" (its "name" is the achievement's), or
    // that item's child of the given name; null when there is none.
    Engine::iXML* getNotificationNode(const std::string& childName = std::string()) const;
    // Reward type and amount from the item, and the progress the notices keep.
    void loadReward();
    // Taken once: done, then the reward paid and reported; a reward the profile holds already
    // (the record's taking was not written to the events file) is not paid again.
    void markDone() override;

    // The achievement's kind; 42 for a name that is not an achievement.
    int32_t m_kind = 42;
    int32_t m_progress = 0;
    int32_t m_rewardType = 0;
    int32_t m_amount = 0;
};

// The kind of an achievement name; 42 when the name is not an achievement.
int findAchievementKind(const std::string& name);

// Pays an event's reward: type 1 stars, 2 coins (reported with the target "reward", the notice
// 53 or 54 raised with the amount); any other type pays and shows nothing.
void grantEventReward(int rewardType, int amount);

// Sets (or replaces) an attribute of an element being written.
void setXmlAttribute(Engine::cXML* element, const char* name, const std::wstring& value);
// The message's element under "messages" of "message_center/message_center.xml", or null.
Engine::iXML* findMessageLayout(const std::string& name);
