// Hero base-upgrade records: text form, branch path and total level.
#include "common/herobaseupgradeproperties.h"

#include "common/baseupgradeshierarchy.h"
#include "common/hierarchies.h"
#include "common/readranges.h"

#include "recordstream.h"

#include <algorithm>
#include <iterator>
#include <limits>

// Turns a base upgrade's record into text and back, and adds up the levels along its chosen
// branch. The root index picks a tree in the hierarchy of m_worldNumber, and each digit of m_path
// picks the child one depth further down. m_pathLength is kept apart from the path string:
// setBranchAt does not raise it, and getTotalLevel goes no deeper than it says.
cHeroBaseUpgradeProperties::cHeroBaseUpgradeProperties(int rootIndex, float health, int pathLength, int levelBonus,
                                                       const cCommander* commander)
    : cHeroRecord(commander), m_rootIndex(rootIndex), m_health(health), m_pathLength(pathLength), m_levelBonus(levelBonus)
{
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
    return getPathStep(position);
}

void cHeroBaseUpgradeProperties::setBranchAt(int position, int child)
{
    // Anything but a digit could write the record's ';' into the path.
    if (position < 0 || child < 0 || child > 9)
        return;
    setPathStep(position, child);
}

int cHeroBaseUpgradeProperties::getTotalLevel() const
{
    const cBaseUpgradesHierarchy* hierarchy = getBaseUpgradesHierarchy(m_worldNumber);
    if (!hierarchy)
        return 0;
    const cBaseUpgradeNode* node = hierarchy->getRoot(m_rootIndex);
    // Levels come from the profile: summed wide and held at the int range.
    long long sum = m_levelBonus;
    // The level is added before stepping down, so the child fetched in the last round is not
    // counted. With bonus 3, path length 2, path "10", a root of level 4 and its child 1 of level
    // 2, the sum is 3 + 4 + 2 = 9.
    for (int depth = 0; depth < m_pathLength && node; ++depth)
    {
        sum += node->getLevel();
        node = node->getChild(getBranchAt(depth));
    }
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::string cHeroBaseUpgradeProperties::toString() const
{
    return formatText(m_rootIndex, m_health, m_pathLength, m_levelBonus, 0, m_worldNumber);
}

bool cHeroBaseUpgradeProperties::fromString(const char* text)
{
    if (!text)
        return false;
    cRecordStream in(text);
    bool reserved = false;
    if (!readFields(in, field(m_rootIndex, -1, kMostRoot)) || !readFields(in, field(m_health, 0.0f, kMostValue)) ||
        !readFields(in, field(m_pathLength, 0, kMostDepth)) || !readFields(in, field(m_levelBonus, 0, kMostLevels)) ||
        !readFields(in, field(reserved, false, true)) ||
        !readFields(in, field(m_worldNumber, 0u, readRanges::kMostWorldNumber)))
        return false;
    // Each number has taken its one separator with it, so the rest starts exactly at the path: "2
    // 50 3 1 0 7 010;" leaves "010;". The buffer iterators keep blanks, which the commander's text
    // after the ';' may need.
    const std::string rest{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const size_t end = rest.find(';');
    m_path = rest.substr(0, end);
    // A text cut before the path's ';' keeps the commander.
    if (end == std::string::npos)
        return true;
    cRecordStream commander(rest.substr(end + 1));
    m_commander = cCommander();
    m_commander.read(commander);
    return true;
}
