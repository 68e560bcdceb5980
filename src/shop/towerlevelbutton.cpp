// A level of a tower family's upgrade tree in the shop.
#include "shop/towerlevelbutton.h"

#include "common/towershierarchy.h"

namespace
{
    // Ties a shop level button to a tower node. The bought sub-level lives on the node, and the
    // overrides read and write it there; a button without a node reports -1 and stores nothing.
    std::string iconOf(const cNode* node)
    {
        return node ? node->getIconName() : std::string();
    }
}

cTowerLevelButton::cTowerLevelButton(int id, cNode* node, Engine::iXML* parent, const std::string& childName, bool root)
    : cShopLevelButton(id, parent, childName, root, iconOf(node), "Tower"), m_node(node)
{
    if (m_node)
        m_node->setShopButtonId(id);
}

int cTowerLevelButton::getLevel() const
{
    return m_node ? m_node->getMaxSubLevel() : -1;
}

void cTowerLevelButton::storeLevel(int level)
{
    if (m_node)
        m_node->setMaxSubLevel(level);
}

int cTowerLevelButton::getCompleteLevel() const
{
    // Complete is one past the top level: with a top level of 3, a fully bought node stands at 4.
    return m_node ? m_node->getTopLevel() + 1 : 0;
}
