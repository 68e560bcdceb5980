// Hero tower records: text form, sub-level path and total level.
#include "common/herotowerproperties.h"

#include "common/hierarchies.h"
#include "common/readranges.h"
#include "common/towershierarchy.h"

#include "recordstream.h"

// Writes and reads a hero tower's record as text and adds up the levels on its upgrade path.
// m_shopNumber selects the towers hierarchy, m_kind its root, and the path the children below it.
cHeroTowerProperties::cHeroTowerProperties(int kind, float value, int steps, int rank, const cCommander* commander)
    : cHeroRecord(commander), m_kind(kind), m_value(value), m_steps(steps), m_rank(rank)
{
}

std::string cHeroTowerProperties::toString() const
{
    return formatText(m_kind, m_value, m_steps, m_rank, 0, m_shopNumber);
}

bool cHeroTowerProperties::fromString(const char* text)
{
    if (!text)
        return false;
    cRecordStream in(text);
    bool reserved = false;
    // All six numbers go through one readFields call, which stores them only when every one has
    // parsed.
    if (!readFields(in, field(m_kind, -1, kMostRoot), field(m_value, 0.0f, kMostValue), field(m_steps, 0, kMostDepth),
                    field(m_rank, 0, kMostLevels), field(reserved, false, true),
                    field(m_shopNumber, 0u, readRanges::kMostWorldNumber)))
        return false;
    std::string path;
    // With nothing left after the numbers, the earlier path and commander both stay.
    if (!std::getline(in, path, ';'))
        return true;
    m_path = path;
    // A text cut before the path's ';' keeps the commander.
    if (in.eof())
        return true;
    // Starting from a default commander keeps values of the earlier one from surviving where the
    // read sets none.
    m_commander = cCommander();
    m_commander.read(in);
    return true;
}

int cHeroTowerProperties::getTotalLevel() const
{
    cTowersHierarchy* hierarchy = getTowersHierarchy(m_shopNumber);
    if (!hierarchy)
        return 0;
    cNode* node = hierarchy->getRootNode(m_kind);
    int sum = 0;
    // m_steps bounds the walk, not the path's length. Rank 2 and two steps over nodes with max
    // sub-levels 3 and 1 give 6.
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
