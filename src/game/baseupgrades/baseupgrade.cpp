// The base upgrade record: levels, experience, readiness and the walks along the player's tree.
#include "game/baseupgrades/baseupgrade.h"

#include "common/gamesoundmanager.h"
#include "game/baseupgrades/baseupgradesmanager.h"
#include "game/game.h"

#include "common/baseupgradeshierarchy.h"
#include "common/herobaseupgradeproperties.h"
#include "common/hierarchies.h"

#include "debug.h"
#include "mathutil.h"
#include "file/binaryvalues.h"

#include <algorithm>
#include <cmath>

namespace
{
    using Engine::readValue;
    using Engine::writeValue;

    // A null node counts as not bought, so getChild's answer can be passed in unchecked.
    bool isBought(const cBaseUpgradeNode* node)
    {
        return node && node->getLevel() >= 1;
    }
}

cBaseUpgrade::cBaseUpgrade(Engine::iXML* /*worldNode*/, int kind, cBaseUpgradeNode* node)
    : m_kind(kind)
    , m_node(node)
{
}

cBaseUpgrade::~cBaseUpgrade() = default;

// Kind, node, experience and properties are not part of this record. loadRecord must read the
// fields in the same order and widths.
void cBaseUpgrade::save(Engine::iFile* file)
{
    if (!file)
        return;
    writeValue<int32_t>(*file, m_level);
    writeValue<uint8_t>(*file, m_readySoundPlayed ? 1 : 0);
    writeValue<float>(*file, m_position.x);
    writeValue<float>(*file, m_position.y);
    writeValue<uint8_t>(*file, m_stored ? 1 : 0);
}

bool cBaseUpgrade::loadRecord(Engine::iFile* file)
{
    int32_t level = 0;
    if (!file || !readValue(*file, level))
        return false;
    // Must come before the flag is restored below, because setLevel clears m_readySoundPlayed. The
    // node should already be set here, or the level is not held to its highest.
    setLevel(level);
    uint8_t ready = 0, stored = 0;
    float x = 0.0f, y = 0.0f;
    if (!readValue(*file, ready) || !readValue(*file, x) || !readValue(*file, y) || !readValue(*file, stored))
        return false;
    m_readySoundPlayed = ready != 0;
    m_position = Engine::cVector2(x, y);
    m_stored = stored != 0;
    return true;
}

int cBaseUpgrade::getHealthPercent()
{
    return Engine::truncateToInt(std::ceil(m_health * 100.0f / 100.0f));
}

float cBaseUpgrade::getRequiredExperience() const
{
    return m_node ? m_node->getExperience(m_level) : 0.0f;
}

void cBaseUpgrade::setLevel(int level)
{
    m_readySoundPlayed = false;
    m_level = m_node ? std::min(level, m_node->getMaxSubLevel()) : level;
    // The bonus belongs to the deepest node of the recorded path, so it follows this level only
    // when that path does not reach beyond this node. It only ever rises: setting level 0 leaves a
    // bonus of 2 in place.
    if (m_properties && m_node && m_properties->m_pathLength <= m_node->getDepth())
        m_properties->m_levelBonus = std::max(m_properties->m_levelBonus, m_level);
}

// Kind, node and level stay this record's own; the properties are copied field by field into an
// object this record owns.
void cBaseUpgrade::copyFrom(const cBaseUpgrade& other)
{
    m_position = other.m_position;
    m_experience = other.m_experience;
    if (other.m_properties)
    {
        if (!m_properties)
            m_properties = std::make_unique<cHeroBaseUpgradeProperties>();
        cHeroBaseUpgradeProperties& mine = *m_properties;
        const cHeroBaseUpgradeProperties& theirs = *other.m_properties;
        mine.m_rootIndex = theirs.m_rootIndex;
        mine.m_health = theirs.m_health;
        mine.m_pathLength = theirs.m_pathLength;
        mine.m_levelBonus = theirs.m_levelBonus;
        mine.m_path = theirs.m_path;
        mine.m_worldNumber = theirs.m_worldNumber;
        mine.m_commander = theirs.m_commander;
        // The copied bonus counts levels on a shallower node. With a path length of 1, a bonus of
        // 3 and this node at depth 2, the length becomes 2 and the bonus starts again at 0.
        if (m_node && mine.m_pathLength < m_node->getDepth())
        {
            mine.m_pathLength = m_node->getDepth();
            mine.m_levelBonus = 0;
        }
    }
    m_stored = other.m_stored;
}

void cBaseUpgrade::copyProperties(const cHeroBaseUpgradeProperties& properties)
{
    if (!m_properties)
        m_properties = std::make_unique<cHeroBaseUpgradeProperties>();
    m_properties->m_rootIndex = properties.m_rootIndex;
    m_properties->m_health = properties.m_health;
    m_properties->m_pathLength = properties.m_pathLength;
    m_properties->m_levelBonus = properties.m_levelBonus;
    m_properties->m_path = properties.m_path;
    m_properties->m_worldNumber = properties.m_worldNumber;
    m_properties->m_commander = properties.m_commander;
    m_kind = properties.m_rootIndex;
    // The properties keep the gathered experience in m_health, which addExperience and
    // clampExperience also write back.
    m_experience = properties.m_health;
}

bool cBaseUpgrade::canUpgrade()
{
    if (!m_node)
        return false;
    if (m_level == m_node->getMaxSubLevel())
    {
        for (int i = 0; i < 4; ++i)
            if (isBought(m_node->getChild(i)))
                return true;
        return false;
    }
    // m_level counts from 0 and the node's level from 1. With a node level of 3, level 1 may go up
    // (2 < 3) but level 2 may not (3 < 3).
    return m_level + 1 < m_node->getLevel();
}

bool cBaseUpgrade::isReadyToUpgrade()
{
    return m_node && m_experience >= getRequiredExperience() && canUpgrade();
}

bool cBaseUpgrade::onReady()
{
    if (!m_readySoundPlayed)
    {
        if (cGameSoundManager* sounds = getGameSoundManager())
            sounds->play("ready_to_upgrade");
        m_readySoundPlayed = true;
    }
    // A total level is never below 0, so with the limit of 0 answered by this class nothing is
    // raised here; a subclass must give a higher limit for that.
    if (static_cast<int>(getTotalLevel()) < getLevelLimit())
    {
        m_experience = std::max(m_experience, getRequiredExperience());
        if (m_properties)
            m_properties->m_health = std::max(m_properties->m_health, m_experience);
    }
    return false;
}

unsigned cBaseUpgrade::getTotalLevel() const
{
    const cBaseUpgradesHierarchy* tree = m_properties ? getBaseUpgradesHierarchy(m_properties->m_worldNumber) : nullptr;
    if (!m_node || !tree)
        return 0;
    unsigned total = 0;
    const cBaseUpgradeNode* at = tree->getRoot(m_kind);
    // Each node passed counts all its levels, 0 to the highest. A root with highest level 2, then
    // level 1 on a child at depth 1, gives 3 + 1 = 4. A path that leaves the tree ends the sum
    // early.
    for (int depth = 0; at && depth < m_node->getDepth(); ++depth)
    {
        total += static_cast<unsigned>(at->getMaxSubLevel() + 1);
        at = at->getChild(m_properties->getBranchAt(depth));
    }
    return total + static_cast<unsigned>(std::max(m_level, 0));
}

void cBaseUpgrade::addExperience(float amount)
{
    if (isReadyToUpgrade() || !(amount > 0.0f))
        return;
    // Anything beyond the requirement is lost: 90 plus 25 with 100 required gives 100. The
    // properties' m_health takes the larger value, so it does not drop.
    m_experience = std::min(m_experience + amount, getRequiredExperience());
    if (m_properties)
        m_properties->m_health = std::max(m_properties->m_health, m_experience);
    Engine::debugLog("add %f exp to base upgrade", amount);
}

// Raises the experience to the requirement and never lowers it: 40 of 100 becomes 100, while 130
// stays 130.
void cBaseUpgrade::clampExperience()
{
    m_experience = std::max(m_experience, getRequiredExperience());
    if (m_properties)
        m_properties->m_health = std::max(m_properties->m_health, m_experience);
}

void cBaseUpgrade::attachByProperties()
{
    const cBaseUpgradesHierarchy* tree = m_properties ? getBaseUpgradesHierarchy(m_properties->m_worldNumber) : nullptr;
    if (!tree)
        return;
    cBaseUpgradeNode* at = tree->getRoot(m_kind);
    // A step without a recorded branch (negative) goes to child 0. A path longer than the tree
    // ends in a null node, and the level is then the bonus unchecked.
    for (int depth = 0; at && depth < m_properties->m_pathLength; ++depth)
        at = at->getChild(std::max(m_properties->getBranchAt(depth), 0));
    m_node = at;
    m_level = m_node ? std::min(m_properties->m_levelBonus, m_node->getMaxSubLevel()) : m_properties->m_levelBonus;
}

bool cBaseUpgrade::isAtLastNode() const
{
    if (!m_node || m_level != m_node->getMaxSubLevel())
        return false;
    // Children count here whether bought or not, unlike in canUpgrade.
    for (int i = 0; i < 4; ++i)
        if (m_node->getChild(i))
            return false;
    return true;
}

// The caller owns the returned record; both users hold it in a unique_ptr.
cBaseUpgrade* cBaseUpgrade::makeTemporary(cBaseUpgradeNode* node)
{
    cBaseUpgradesManager* manager = getBaseUpgradesManager();
    if (!manager)
        return nullptr;
    const unsigned world = m_properties ? m_properties->m_worldNumber : 0;
    cBaseUpgrade* made = manager->createUpgrade(m_kind, node, world, Engine::cVector2(0.0f, 0.0f));
    // copyProperties comes first because it sets the experience from m_health and the path length
    // as recorded. copyFrom then puts back this record's real experience and deepens the path to
    // the new node; the other way round both would be lost.
    if (m_properties)
        made->copyProperties(*m_properties);
    made->copyFrom(*this);
    made->setLevel(0);
    return made;
}

bool cBaseUpgrade::hasUpgradeAhead()
{
    if (!m_node)
        return false;
    // Past the root the plain rule decides; only a root is examined through a temporary record at
    // level 0.
    if (m_node->getDepth() > 0)
        return canUpgrade();
    std::unique_ptr<cBaseUpgrade> temporary(makeTemporary(m_node));
    if (!temporary || !temporary->m_node || !temporary->m_properties)
        return false;
    if (temporary->m_level >= temporary->m_node->getMaxSubLevel())
        return false;
    // A branch already chosen at the root is enough; otherwise one bought child will do.
    if (temporary->m_properties->getBranchAt(0) >= 0)
        return true;
    for (int i = 0; i < 4; ++i)
    {
        const cBaseUpgradeNode* child = temporary->m_node->getChild(i);
        if (child && child->getLevel() > 0)
            return true;
    }
    return false;
}

// Walks down from the start on temporary records, so this record's level and node stay untouched.
// Each node is first brought up to its bought level, and only when that is its highest does the
// walk look for a child.
cBaseUpgradeNode* cBaseUpgrade::findNextUpgradableNode(cBaseUpgradeNode* start)
{
    std::unique_ptr<cBaseUpgrade> record(makeTemporary(start));
    // Lives outside the loop: a node whose highest level is 0 skips the block that sets it and
    // uses the value left by the node before, or 1.
    int nextChoice = 1;
    while (record && record->m_node && record->m_properties)
    {
        cBaseUpgradeNode* node = record->m_node;
        cHeroBaseUpgradeProperties& path = *record->m_properties;
        const int depth = node->getDepth();
        const int highest = node->getMaxSubLevel();
        const bool hasChoice = path.getBranchAt(depth) >= 0;
        if (record->m_level < highest)
        {
            // Jumps straight to the last bought level. With a highest level of 2, a node level of
            // 3 gives 2 and the loop goes round again to pick a child; a node level of 2 gives 1
            // and the node is returned.
            record->m_level = std::min(node->getLevel() - 1, highest);
            if (!hasChoice)
            {
                int bought = 0;
                for (int i = 0; i < 4; ++i)
                    bought += isBought(node->getChild(i)) ? 1 : 0;
                // With none or all four children bought, nothing singles out a way on, so the walk
                // ends here. Otherwise it takes child 0 if that is bought, else child 1.
                if (bought == 0 || bought == 4)
                    return node;
                nextChoice = isBought(node->getChild(0)) ? 0 : 1;
            }
            // Levels still left on this node: the walk would come back here for ever. The next
            // upgrade is this node's, as canUpgrade says.
            if (record->m_level < highest)
                return node;
            continue;
        }
        if (hasChoice)
            return node;
        path.setBranchAt(depth, nextChoice);
        cBaseUpgradeNode* child = node->getChild(nextChoice);
        // Made from the current record, path included, before the assignment below destroys it. A
        // missing child gives a record with a null node, which ends the loop with null.
        std::unique_ptr<cBaseUpgrade> next(record->makeTemporary(child));
        record = std::move(next);
    }
    return nullptr;
}
