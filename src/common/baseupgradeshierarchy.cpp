// Building a world's base-upgrade hierarchy and reading the player's levels of its nodes.
#include "common/baseupgradeshierarchy.h"

#include "common/gamestate.h"
#include "common/profilekeys.h"

#include "convert.h"
#include "xml/xml.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Only the tree and the reload start times are set up here. The nodes keep their initial level of
// -1 until loadLevels runs, so until then no item of branch B is found.
cBaseUpgradesHierarchy::cBaseUpgradesHierarchy(Engine::iXML* worldElement)
{
    readRoots(worldElement, "base_upgrades", "hero_base_upgrade_price_coefficient",
              [](Engine::iXML* root, int branch, float sell, float repair) {
                  // A root has no parent and depth 0; its constructor builds the whole tree below
                  // it.
                  return new cBaseUpgradeNode(root, nullptr, 0, branch, sell, repair);
              });
    loadReloadStarts();
}

void cBaseUpgradesHierarchy::loadReloadStarts()
{
    const cGameState* state = getGameState();
    if (!state)
        return;
    for (int slot = 0; slot < 4; ++slot)
    {
        m_reloadStartD[slot] = state->getLongLong(formatProfileKey1(kKeyBaseUpgradeTimeD, slot), 0);
        m_reloadStartB[slot] = state->getLongLong(formatProfileKey1(kKeyBaseUpgradeTimeB, slot), 0);
    }
}

// Brings the stored levels in line with the rules for roots and depth-1 nodes. Nodes at depth 2
// and below take the clamped value as it is and may stay locked at -1. The node's preorder number
// is part of its profile key, so reordering nodes in the XML would attach stored levels to other
// nodes.
void cBaseUpgradesHierarchy::loadLevels(int worldNumber)
{
    cGameState* state = getGameState();
    if (!state)
        return;
    for (int branch = 0; branch < getRootCount(); ++branch)
    {
        visitPreorder(branch, [&](cBaseUpgradeNode* node, int number) {
            const char* key = formatProfileKey3(kKeyBaseUpgradeLevel, worldNumber, branch, number);
            // The profile may hold any number: held between locked and complete.
            const int stored = std::clamp(state->getInt(key, -1), -1, node->getMaxSubLevel() + 1);
            if (node->getDepth() == 0)
            {
                // Roots are always bought in full.
                node->setLevel(node->getMaxSubLevel() + 1);
                // Written back each time, whatever the profile held.
                state->setInt(key, node->getLevel());
            }
            else
            {
                node->setLevel(stored);
                if (node->getDepth() == 1)
                {
                    // With a top sub-level of 2, a stored -1 becomes 1 in branches 0 and 1 but 0
                    // in the others, while a stored 2 is kept everywhere.
                    int level = stored;
                    // The first construction and the first timed reinforcement come bought.
                    if ((branch == 0 || branch == 1) && level <= 0)
                        level = node->getMaxSubLevel() > 0 ? 1 : 0;
                    if (level < 0)
                        level = 0;
                    // Compared with the clamped value, so the profile is written only when these
                    // rules changed the level.
                    if (level != stored)
                    {
                        node->setLevel(level);
                        state->setInt(key, level);
                    }
                }
            }
        });
    }
}
