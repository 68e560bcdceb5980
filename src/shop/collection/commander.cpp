// The commander record and its text form.
#include "shop/collection/commander.h"

#include <cstdint>
#include <istream>
#include <ostream>

namespace
{
    // The size of a new commander's list only; a record that is read brings its own count.
    constexpr int kSkillCount = 10;
    // A skill list longer than this is refused when read (a damaged text must not allocate at will).
    constexpr uint32_t kMaxSkillCount = 256;

    void clearOwner(cFriendInfo& owner)
    {
        owner.m_fuid.clear();
        owner.m_name.clear();
        owner.m_email.clear();
        owner.m_pictureUrl.clear();
    }
}

cCommander::cCommander() : m_skillLevels(kSkillCount, -1)
{
    clearOwner(m_owner);
}

// Skill 0 starts at level 0, which means unlocked, while the other nine stay at -1, locked.
cCommander::cCommander(const cFriendInfo* owner) : m_kind(1), m_skillLevels(kSkillCount, -1)
{
    if (owner)
        m_owner = *owner;
    else
        clearOwner(m_owner);
    m_skillLevels[0] = 0;
}

void cCommander::write(std::ostream& out) const
{
    m_owner.writeToStream(out);
    out << m_kind << ' ' << m_level << ' ' << m_experience << ' ' << m_startExperience << ' ' << m_kills << ' '
        << (m_hasNewSkill ? 1 : 0) << ' ' << static_cast<int>(m_skillLevels.size()) << ' ';
    // A locked -1 is written as 4294967295, and read casts it back to -1.
    for (int level : m_skillLevels)
        out << static_cast<uint32_t>(level) << ' ';
}

void cCommander::read(std::istream& in)
{
    m_owner.readFromStream(in);
    int newSkill = 0;
    uint32_t count = 0;
    in >> m_kind;
    // Takes the one blank written after each value. Extraction skips leading blanks by itself, but
    // after the last value this leaves the stream right behind the record, ready for whatever
    // follows.
    in.get();
    in >> m_level;
    in.get();
    in >> m_experience;
    in.get();
    in >> m_startExperience;
    in.get();
    in >> m_kills;
    in.get();
    in >> newSkill;
    in.get();
    in >> count;
    in.get();
    // A failure up to here leaves the new-skill flag and the skill levels untouched, though the
    // owner and the earlier numbers may already have changed.
    if (!in)
        return;
    m_hasNewSkill = newSkill != 0;
    if (count > kMaxSkillCount)
    {
        in.setstate(std::ios::failbit);
        return;
    }
    // Filled with -1 first, so levels not reached when the stream fails stay locked.
    m_skillLevels.assign(count, -1);
    for (uint32_t i = 0; i < count && in; ++i)
    {
        uint32_t level = 0;
        if (in >> level)
            m_skillLevels[i] = static_cast<int>(level);
        in.get();
    }
}
