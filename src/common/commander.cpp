// The commander record: construction, its text form and the skill-level accessors.
#include "common/commander.h"

#include "boundedconvert.h"
#include "recordstream.h"

#include <algorithm>
#include <cstdint>
#include <istream>
#include <locale>
#include <ostream>
#include <sstream>

namespace
{
    // Turns a commander into blank-separated text and back, and guards access to its skill levels.
    // The values carry no names, so write and read must keep the same order: the owner record, the
    // numbers, a skill count, then that many levels. The helpers here each take one value, check
    // its range and step over the blank after it. toText and fromText wrap the pair for use with
    // strings.
    constexpr int kSkillCount = 10;

    void clearOwner(cFriendInfo& owner)
    {
        owner.m_fuid.clear();
        owner.m_name.clear();
        owner.m_email.clear();
        owner.m_pictureUrl.clear();
    }

    // A value's blank after it is skipped (a text ending right after its last value is not
    // damaged for that).
    bool skipBlank(std::istream& in)
    {
        // Peeking at a stream that has already reached its end sets the fail bit, which would
        // refuse a good text without a closing blank, so eof is tested first.
        if (!in.eof() && in.peek() != std::char_traits<char>::eof())
            in.get();
        return true;
    }

    bool readInt(std::istream& in, int& value, int min, int max, eOutOfRange past = eOutOfRange::kHold)
    {
        return streamToIntWithin(in, value, min, max, past) && skipBlank(in);
    }

    bool readUInt(std::istream& in, unsigned int& value, unsigned int min, unsigned int max,
                  eOutOfRange past = eOutOfRange::kHold)
    {
        return streamToUIntWithin(in, value, min, max, past) && skipBlank(in);
    }

    bool readFloat(std::istream& in, float& value, float min, float max)
    {
        return streamToFloatWithin(in, value, min, max) && skipBlank(in);
    }

    // A skill level: a locked skill is written as -1's unsigned 32-bit value. A value past the
    // 32-bit range is damaged (refused, as its unsigned read refused it).
    bool readSkillLevel(std::istream& in, int& level)
    {
        constexpr int64_t kLocked = 0xffffffffLL;
        int64_t value = 0;
        if (!streamToInt64Within(in, value, -1, kLocked, eOutOfRange::kRefuse) || !skipBlank(in))
            return false;
        // 4294967295 comes back as -1 and a plain -1 stays -1, while a level of 250 is held at
        // 100.
        level = value == kLocked ? -1 : static_cast<int>(std::min<int64_t>(value, cCommander::kMostLevel));
        return true;
    }
}

cCommander::cCommander() : m_skillLevels(kSkillCount, -1)
{
    clearOwner(m_owner);
}

cCommander::cCommander(const cFriendInfo* owner) : m_kind(1), m_skillLevels(kSkillCount, -1)
{
    if (owner)
        m_owner = *owner;
    else
        clearOwner(m_owner);
    // addExperience opens only skills required above the level held before, so one required at
    // level 0 would never open by growth.
    m_skillLevels[0] = 0;
}

void cCommander::write(std::ostream& out) const
{
    m_owner.writeToStream(out);
    out << m_kind << ' ' << m_level << ' ' << m_experience << ' ' << m_startExperience << ' ' << m_kills << ' '
        << (m_hasNewSkill ? 1 : 0) << ' ' << static_cast<int>(m_skillLevels.size()) << ' ';
    // A new owned commander ends in a count of 10, one 0 and nine times 4294967295.
    for (int level : m_skillLevels)
        out << static_cast<uint32_t>(level) << ' ';
}

void cCommander::read(std::istream& in)
{
    m_owner.readFromStream(in);
    int newSkill = 0;
    unsigned int count = 0;
    // The chain stops at the first value that fails; fields read before it keep what they were
    // given.
    const bool header = readInt(in, m_kind, 0, 1) && readUInt(in, m_level, 0, kMostLevel) &&
                        readFloat(in, m_experience, 0.0f, kMostExperience) &&
                        readFloat(in, m_startExperience, 0.0f, kMostExperience) && readInt(in, m_kills, 0, kMostKills) &&
                        readInt(in, newSkill, 0, 1) &&
                        // A damaged count must not size the list: the record is refused like any
                        // unreadable text.
                        readUInt(in, count, 0, kMaxStoredSkills, eOutOfRange::kRefuse);
    if (!header)
    {
        // fromText judges by the fail bit, so it is set here whichever value was refused.
        in.setstate(std::ios::failbit);
        m_kind = 0;
        return;
    }
    m_hasNewSkill = newSkill != 0;
    // The stored count replaces the usual ten, so code that indexes the list must check its size.
    m_skillLevels.assign(count, -1);
    for (unsigned int i = 0; i < count; ++i)
    {
        if (!readSkillLevel(in, m_skillLevels[i]))
        {
            m_kind = 0;
            return;
        }
    }
}

std::string cCommander::toText() const
{
    std::ostringstream out;
    // A new stream takes the global locale, and one with digit grouping could write 12000 as
    // 12,000, which would not read back.
    out.imbue(std::locale::classic());
    write(out);
    return out.str();
}

bool cCommander::fromText(const char* text)
{
    if (!text)
        return false;
    cRecordStream in(text);
    read(in);
    return !in.fail();
}

int cCommander::getSkillLevel(const unsigned* index) const
{
    return index && *index < m_skillLevels.size() ? m_skillLevels[*index] : -1;
}

void cCommander::setSkillLevel(const unsigned* index, const unsigned* level)
{
    if (index && level && *index < m_skillLevels.size())
        m_skillLevels[*index] = static_cast<int>(*level);
}
