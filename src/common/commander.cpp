// The commander record: construction, its text form and the skill-level accessors.
#include "common/commander.h"

#include <cstdint>
#include <istream>
#include <locale>
#include <ostream>
#include <sstream>

namespace
{
    constexpr int kSkillCount = 10;

    void clearOwner(cFriendInfo& owner)
    {
        owner.m_fuid.clear();
        owner.m_name.clear();
        owner.m_email.clear();
        owner.m_pictureUrl.clear();
    }

    // Extracts one value, then skips the blank after it (a text ending right after its last
    // value is not damaged for that).
    template <typename T>
    bool readValue(std::istream& in, T& value)
    {
        if (!(in >> value))
            return false;
        if (!in.eof() && in.peek() != std::char_traits<char>::eof())
            in.get();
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
    m_skillLevels[0] = 0;
}

void cCommander::write(std::ostream& out) const
{
    m_owner.writeToStream(out);
    out << m_kind << ' ' << m_level << ' ' << m_experience << ' ' << m_startExperience << ' ' << m_kills << ' '
        << (m_hasNewSkill ? 1 : 0) << ' ' << static_cast<int>(m_skillLevels.size()) << ' ';
    for (int level : m_skillLevels)
        out << static_cast<uint32_t>(level) << ' ';
}

void cCommander::read(std::istream& in)
{
    m_owner.readFromStream(in);
    int newSkill = 0;
    uint32_t count = 0;
    const bool header = readValue(in, m_kind) && readValue(in, m_level) && readValue(in, m_experience) &&
                        readValue(in, m_startExperience) && readValue(in, m_kills) && readValue(in, newSkill) &&
                        readValue(in, count);
    // A damaged count must not size the list: the record is refused like any unreadable text.
    if (!header || count > kMaxStoredSkills)
    {
        in.setstate(std::ios::failbit);
        m_kind = 0;
        return;
    }
    m_hasNewSkill = newSkill != 0;
    m_skillLevels.assign(count, -1);
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t level = 0;
        if (!readValue(in, level))
        {
            m_kind = 0;
            return;
        }
        m_skillLevels[i] = static_cast<int>(level);
    }
}

std::string cCommander::toText() const
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    write(out);
    return out.str();
}

bool cCommander::fromText(const char* text)
{
    if (!text)
        return false;
    std::istringstream in(text);
    in.imbue(std::locale::classic());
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
