// Building the towers hierarchy from its XML and the per-node queries.
#include "common/towershierarchy.h"

#include "common/gamestate.h"
#include "common/profilekeys.h"
#include "textencoding.h"

#include <algorithm>
#include <limits>

cNode::cNode(Engine::iXML* element, cNode* parent, int depth, float sellCoefficient, float repairCoefficient)
    : cUpgradeTreeNode(parent, depth)
{
    // Names are whole attributes: they may hold blanks.
    m_towerName = Engine::wideToUtf8(element->getAttribute("tower_name"));
    m_iconName = Engine::wideToUtf8(element->getAttribute("icon_name"));
    m_topLevel = readValues(element, kTowerLevels);
    for (int level = 0; level < kTowerLevels; ++level)
        m_sellPrice[level] = m_repairPrice[level] = getTotalPrice(level);
    m_sellPrice.scale(sellCoefficient);
    m_repairPrice.scale(repairCoefficient);
    readChildren(element, "towers_hierarchy.xml", [&](Engine::iXML* child) {
        return new cNode(child, this, depth + 1, sellCoefficient, repairCoefficient);
    });
}

float cNode::getExperience(int level) const
{
    if (level > 0)
        return m_experience[level - 1];
    return m_parent ? m_parent->getExperience(m_parent->getTopLevel()) : 0.0f;
}

int cNode::getTotalPrice(int level) const
{
    // Summed wide and held at the int range, so that huge prices in the file cannot overflow.
    long long total = 0;
    for (int i = 0; i <= std::min(level, m_price.size() - 1); ++i)
        total += m_price[i];
    if (m_parent)
        total += m_parent->getTotalPrice(m_parent->getTopLevel());
    return static_cast<int>(std::clamp<long long>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

cTowersHierarchy::cTowersHierarchy(Engine::iXML* worldElement)
{
    readRoots(worldElement, "towers", "hero_tower_price_coefficient", [](Engine::iXML* root, int, float sell, float repair) {
        return new cNode(root, nullptr, 0, sell, repair);
    });
}

void cTowersHierarchy::loadMaxSubLevels(int worldNumber)
{
    cGameState* state = getGameState();
    if (!state)
        return;
    for (int tower = 0; tower < getRootCount(); ++tower)
    {
        visitPreorder(tower, [&](cNode* node, int number) {
            // The profile may hold any number: held between locked and the node's last level + 1.
            const int value = std::clamp(state->getInt(formatProfileKey3(kKeyTowerMaxSubLevel, worldNumber, tower, number), -1), -1,
                                         node->getTopLevel() + 1);
            node->setMaxSubLevel(number == 0 && value < 0 ? 1 : value);
        });
    }
}
