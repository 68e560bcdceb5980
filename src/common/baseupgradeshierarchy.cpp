// Building a world's base-upgrade hierarchy and reading the player's levels of its nodes.
#include "common/baseupgradeshierarchy.h"

#include "common/gamestate.h"
#include "common/profilekeys.h"

#include "convert.h"
#include "xml/xml.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

cBaseUpgradesHierarchy::cBaseUpgradesHierarchy(Engine::iXML* worldElement)
{
    Engine::iXML* upgrades = nullptr;
    if (worldElement && worldElement->getChild("base_upgrades", upgrades) && upgrades)
    {
        float sellCoefficient = 1.0f;
        float repairCoefficient = 1.0f;
        wstringToFloat(sellCoefficient, upgrades->getAttribute("sell_coefficient"));
        wstringToFloat(repairCoefficient, upgrades->getAttribute("repair_coefficient"));
        wstringToFloat(m_heroPriceCoefficient, upgrades->getAttribute("hero_base_upgrade_price_coefficient"));
        const int count = std::min(upgrades->getChildCount(), 4);
        for (int i = 0; i < count; ++i)
        {
            Engine::iXML* root = nullptr;
            if (upgrades->getChildAt(static_cast<unsigned>(i), root, nullptr) && root)
                m_roots.push_back(new cBaseUpgradeNode(root, nullptr, 0, i, sellCoefficient, repairCoefficient));
        }
    }

    if (const cGameState* state = getGameState())
    {
        for (int slot = 0; slot < 4; ++slot)
        {
            m_reloadStartD[slot] = state->getLongLong(formatProfileKey1(kKeyBaseUpgradeTimeD, slot), 0);
            m_reloadStartB[slot] = state->getLongLong(formatProfileKey1(kKeyBaseUpgradeTimeB, slot), 0);
        }
    }
}

cBaseUpgradesHierarchy::~cBaseUpgradesHierarchy()
{
    for (cBaseUpgradeNode* root : m_roots)
        delete root;
}

cBaseUpgradeNode* cBaseUpgradesHierarchy::getRoot(int index) const
{
    return index >= 0 && index < getRootCount() ? m_roots[index] : nullptr;
}

int cBaseUpgradesHierarchy::getHeroBaseUpgradePrice(int rootIndex) const
{
    const cBaseUpgradeNode* root = getRoot(rootIndex);
    if (!root)
        return 0;
    // The coefficient comes from the file: a price past the int range is held at its ends.
    const double price = std::ceil(static_cast<double>(root->getPrice(0)) * m_heroPriceCoefficient);
    if (price != price)
        return 0;
    return static_cast<int>(std::clamp(price, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

void cBaseUpgradesHierarchy::loadLevels(int worldNumber)
{
    cGameState* state = getGameState();
    if (!state)
        return;
    for (int branch = 0; branch < getRootCount(); ++branch)
    {
        int number = 0;
        std::function<void(cBaseUpgradeNode*)> visit = [&](cBaseUpgradeNode* node) {
            if (!node)
                return;
            const char* key = formatProfileKey3(kKeyBaseUpgradeLevel, worldNumber, branch, number);
            const int stored = state->getInt(key, -1);
            if (node->getDepth() == 0)
            {
                // Roots are always bought in full.
                node->setLevel(node->getMaxSubLevel() + 1);
                state->setInt(key, node->getLevel());
            }
            else
            {
                node->setLevel(stored);
                if (node->getDepth() == 1)
                {
                    int level = stored;
                    // The first construction and the first timed reinforcement come bought.
                    if ((branch == 0 || branch == 1) && level <= 0)
                        level = node->getMaxSubLevel() > 0 ? 1 : 0;
                    if (level < 0)
                        level = 0;
                    if (level != stored)
                    {
                        node->setLevel(level);
                        state->setInt(key, level);
                    }
                }
            }
            ++number;
            for (int child = 0; child < 4; ++child)
                visit(node->getChild(child));
        };
        visit(m_roots[branch]);
    }
}
