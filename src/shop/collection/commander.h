// cCommander: the record of a commander that can be assigned to a hero tower (kind 0 = none),
// with its owner's friend record, level, experience, kills and skill levels, and its text form.
#pragma once

#include "friends/friendinfo.h"

#include <iosfwd>
#include <vector>

class cCommander
{
public:
    // No commander: every number 0, an empty owner, ten locked skills.
    cCommander();
    // A commander (kind 1) of an owner (an empty owner when null), its first skill unlocked.
    explicit cCommander(const cFriendInfo* owner);
    virtual ~cCommander() = default;
    cCommander(const cCommander&) = default;
    cCommander& operator=(const cCommander&) = default;

    // Two commanders are the same when their owners' user ids are.
    bool operator==(const cCommander& other) const { return m_owner.equals(other.m_owner); }

    // Writes the owner record, then kind, level, both experiences, kills, the new-skill flag,
    // the skill count and each skill level (a locked -1 as its unsigned 32-bit value), each
    // followed by one blank.
    void write(std::ostream& out) const;
    // Reads what write wrote; a value that cannot be read leaves the stream failed.
    void read(std::istream& in);

    int m_kind = 0;
    unsigned int m_level = 0;
    float m_experience = 0.0f;
    float m_startExperience = 0.0f;
    std::vector<int> m_skillLevels;
    int m_kills = 0;
    cFriendInfo m_owner;
    bool m_hasNewSkill = false;
};
