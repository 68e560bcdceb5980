// Hero base-upgrade records: text form, saved record, branch path and total level.
#include "common/herobaseupgradeproperties.h"

#include "common/baseupgradeshierarchy.h"
#include "common/hierarchies.h"

#include "file/ifile.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <locale>
#include <sstream>
#include <vector>

namespace
{
    // Reads a value and the one separator after it; false (the value untouched) when it cannot.
    template <typename T>
    bool readField(std::istream& in, T& value)
    {
        T read{};
        if (!(in >> read))
            return false;
        value = read;
        in.get();
        return true;
    }
}

cHeroBaseUpgradeProperties::cHeroBaseUpgradeProperties(int rootIndex, float health, int pathLength, int levelBonus,
                                                       const cCommander* commander)
    : m_rootIndex(rootIndex), m_health(health), m_pathLength(pathLength), m_levelBonus(levelBonus)
{
    if (commander)
        m_commander = *commander;
}

void cHeroBaseUpgradeProperties::reset()
{
    m_rootIndex = -1;
    m_health = 0.0f;
    m_pathLength = 0;
    m_levelBonus = 0;
    m_path.clear();
    m_commander = cCommander();
}

int cHeroBaseUpgradeProperties::getBranchAt(int position) const
{
    if (position < 0 || static_cast<size_t>(position) >= m_path.size())
        return -1;
    return m_path[position] - '0';
}

void cHeroBaseUpgradeProperties::setBranchAt(int position, int child)
{
    // Anything but a digit could write the record's ';' into the path.
    if (position < 0 || child < 0 || child > 9)
        return;
    if (m_path.size() < static_cast<size_t>(position) + 1)
        m_path.resize(static_cast<size_t>(position) + 1, '/');
    m_path[position] = static_cast<char>('0' + child);
}

int cHeroBaseUpgradeProperties::getTotalLevel() const
{
    const cBaseUpgradesHierarchy* hierarchy = getBaseUpgradesHierarchy(m_worldNumber);
    if (!hierarchy)
        return 0;
    const cBaseUpgradeNode* node = hierarchy->getRoot(m_rootIndex);
    // Levels come from the profile: summed wide and held at the int range.
    long long sum = m_levelBonus;
    for (int depth = 0; depth < m_pathLength && node; ++depth)
    {
        sum += node->getLevel();
        node = node->getChild(getBranchAt(depth));
    }
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::string cHeroBaseUpgradeProperties::toString() const
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << m_rootIndex << ' ' << m_health << ' ' << m_pathLength << ' ' << m_levelBonus << ' ' << 0 << ' ' << m_worldNumber
        << ' ' << m_path << ';';
    m_commander.write(out);
    return out.str();
}

void cHeroBaseUpgradeProperties::fromString(const char* text)
{
    if (!text)
        return;
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    bool reserved = false;
    if (!readField(in, m_rootIndex) || !readField(in, m_health) || !readField(in, m_pathLength) ||
        !readField(in, m_levelBonus) || !readField(in, reserved) || !readField(in, m_worldNumber))
        return;
    const std::string rest{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const size_t end = rest.find(';');
    m_path = rest.substr(0, end);
    // A text cut before the path's ';' keeps the commander.
    if (end == std::string::npos)
        return;
    std::istringstream commander(rest.substr(end + 1));
    commander.imbue(std::locale::classic());
    m_commander = cCommander();
    m_commander.read(commander);
}

void cHeroBaseUpgradeProperties::save(Engine::iFile* file)
{
    if (!file)
        return;
    const std::string text = toString();
    const uint32_t length = static_cast<uint32_t>(text.size());
    const unsigned char prefix[4] = {static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8),
                                     static_cast<unsigned char>(length >> 16), static_cast<unsigned char>(length >> 24)};
    file->write(prefix, 4);
    file->write(text.data(), length);
}

bool cHeroBaseUpgradeProperties::readRecord(Engine::iFile* file)
{
    if (!file)
        return false;
    unsigned char prefix[4] = {};
    if (file->read(prefix, 4) != 4)
        return false;
    const uint32_t length = prefix[0] | (prefix[1] << 8) | (prefix[2] << 16) | (static_cast<uint32_t>(prefix[3]) << 24);
    if (length > kMaxRecordBytes)
        return false;
    std::vector<char> text(length + 1, '\0');
    if (file->read(text.data(), length) != length)
        return false;
    fromString(text.data());
    return true;
}
