// Hero tower records: text form, saved record, sub-level path and total level.
#include "common/herotowerproperties.h"

#include "common/hierarchies.h"
#include "common/towershierarchy.h"

#include "file/ifile.h"

#include <locale>
#include <sstream>
#include <vector>

cHeroTowerProperties::cHeroTowerProperties(int kind, float value, int steps, int rank, const cCommander* commander)
    : m_kind(kind), m_value(value), m_steps(steps), m_rank(rank)
{
    if (commander)
        m_commander = *commander;
}

std::string cHeroTowerProperties::toString() const
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << m_kind << ' ' << m_value << ' ' << m_steps << ' ' << m_rank << ' ' << 0 << ' ' << m_shopNumber << ' ' << m_path << ';';
    m_commander.write(out);
    return out.str();
}

void cHeroTowerProperties::fromString(const char* text)
{
    if (!text)
        return;
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    bool reserved = false;
    in >> m_kind;
    in.get();
    in >> m_value;
    in.get();
    in >> m_steps;
    in.get();
    in >> m_rank;
    in.get();
    in >> reserved;
    in.get();
    in >> m_shopNumber;
    in.get();
    std::string path;
    if (!std::getline(in, path, ';'))
        return;
    m_path = path;
    // A text cut before the path's ';' keeps the commander.
    if (in.eof())
        return;
    m_commander = cCommander();
    m_commander.read(in);
}

void cHeroTowerProperties::save(Engine::iFile* file)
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

bool cHeroTowerProperties::readRecord(Engine::iFile* file)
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

int cHeroTowerProperties::getSubLevel(int depth) const
{
    if (depth < 0 || static_cast<size_t>(depth) >= m_path.size())
        return -1;
    return m_path[depth] - '0';
}

void cHeroTowerProperties::setSubLevel(int depth, int child)
{
    if (depth < 0)
        return;
    if (m_path.size() < static_cast<size_t>(depth) + 1)
        m_path.resize(static_cast<size_t>(depth) + 1, '/');
    m_path[depth] = static_cast<char>('0' + child);
}

int cHeroTowerProperties::getTotalLevel() const
{
    cTowersHierarchy* hierarchy = getTowersHierarchy(m_shopNumber);
    if (!hierarchy)
        return 0;
    cNode* node = hierarchy->getRootNode(m_kind);
    int sum = 0;
    for (int i = 0; i < m_steps && node; ++i)
    {
        sum += node->getMaxSubLevel();
        node = node->getChild(getSubLevel(i));
    }
    return m_rank + sum;
}

void cHeroTowerProperties::clear()
{
    m_kind = -1;
    m_value = 0.0f;
    m_steps = 0;
    m_rank = 0;
    m_path.clear();
    m_commander = cCommander();
}
