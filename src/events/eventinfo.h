// Message-centre event records, least form: the unique name, the old and done flags, and the
// achievement record's progress and reward that the notifications read and write.
#pragma once

#include <cstdint>
#include <string>

class cEventInfo
{
public:
    explicit cEventInfo(const std::string& uniqueName) : m_uniqueName(uniqueName) {}
    virtual ~cEventInfo() = default;

    cEventInfo(const cEventInfo&) = delete;
    cEventInfo& operator=(const cEventInfo&) = delete;

    // When not done: done, then posted to the events store with state 2.
    virtual void markDone();

    const std::string& getUniqueName() const { return m_uniqueName; }
    bool isDone() const { return m_isDone; }

    int32_t m_id = 0;
    // False makes the message centre show the event as new.
    bool m_isOld = false;

protected:
    std::string m_uniqueName;
    bool m_isDone = false;
};

// The event of an achievement: its progress and the reward collected in the message centre
// (reward type 0 none, 1 stars, 2 coins).
class cAchievementEventInfo : public cEventInfo
{
public:
    using cEventInfo::cEventInfo;

    int32_t m_progress = 0;
    int32_t m_rewardType = 0;
    int32_t m_amount = 0;
};
