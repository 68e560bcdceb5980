// The upgrade-path queries of the information panel: a temporary copy of the tower walks the
// levels and branches the shop has unlocked, and the node where it stops is the answer.
#include "game/towers/towersmanager.h"

#include "common/herotowerproperties.h"
#include "common/towershierarchy.h"
#include "game/towers/towerbase.h"

#include <algorithm>
#include <memory>

namespace
{
    // Upgrade trees are a handful of nodes deep; the walk never goes further.
    constexpr int kMaxWalk = 32;

    // A null node counts as locked, so a missing branch and a branch with no unlocked level are
    // treated alike.
    bool isUnlocked(const cNode* node)
    {
        return node && node->getMaxSubLevel() > 0;
    }
}

// The walk sets levels and branches on throwaway copies owned by unique_ptr, so the tower itself
// stays as it is. A null `node` means the tower's own. The result is null without a tower, a node
// or a first copy; if a later copy fails, the node reached so far is the answer.
cNode* cTowersManager::findUpgradeStopNode(cTowerBase* tower, cNode* node)
{
    if (!tower)
        return nullptr;
    if (!node)
        node = tower->getNode();
    if (!node)
        return nullptr;
    const int world = static_cast<int>(tower->getHeroProperties().m_shopNumber);
    // A copy of `from` at `at`, level 0; its hero record is its own.
    auto copyAt = [&](cTowerBase* from, cNode* at) {
        std::unique_ptr<cTowerBase> copy(createTower(tower->getKind(), at, world, nullptr, true));
        if (copy)
        {
            copy->setHeroProperties(from->getHeroProperties());
            copy->copyFrom(from);
            copy->setLevel(0);
        }
        return copy;
    };
    std::unique_ptr<cTowerBase> copy = copyAt(tower, node);
    if (!copy)
        return nullptr;
    int branch = 1;
    for (int step = 0; step < kMaxWalk; ++step)
    {
        cNode* at = copy->getNode();
        cHeroTowerProperties& hero = copy->getHeroProperties();
        const int depth = at->getDepth();
        if (copy->getLevel() < at->getTopLevel())
        {
            // The unlocked levels are a count while levels start at 0: 3 unlocked gives level 2,
            // and 0 unlocked gives -1, where max keeps the level already held.
            copy->setLevel(std::max(at->getMaxSubLevel() - 1, copy->getLevel()));
            if (hero.getSubLevel(depth) < 0)
            {
                const bool first = isUnlocked(at->getChild(0));
                const bool second = isUnlocked(at->getChild(1));
                // With both branches open the choice is the player's, and with neither there is
                // nowhere to go, so the walk stops in both cases.
                if (first == second)
                    return at;
                branch = first ? 0 : 1;
            }
            if (copy->getLevel() < at->getTopLevel())
                return at;
            continue;
        }
        if (hero.getSubLevel(depth) >= 0)
            return at;
        // Written before the next copy is made, because copyAt passes this copy's record on to it.
        hero.setSubLevel(depth, branch);
        cNode* child = at->getChild(branch);
        if (!child)
            return at;
        std::unique_ptr<cTowerBase> next = copyAt(copy.get(), child);
        if (!next)
            return at;
        // The previous copy is destroyed here and its `hero` reference with it, which is why the
        // loop fetches both anew.
        copy = std::move(next);
    }
    return copy->getNode();
}

// Past the root the tower answers for itself. At the root a level 0 copy is tested: a top level of
// 0 gives false at once, otherwise a recorded first branch or one unlocked child is enough.
bool cTowersManager::hasAnyUpgrade(cTowerBase* tower)
{
    cNode* node = tower ? tower->getNode() : nullptr;
    if (!node)
        return false;
    if (node->getDepth() > 0)
        return tower->canUpgrade();
    std::unique_ptr<cTowerBase> copy(createTower(tower->getKind(), node,
                                                 static_cast<int>(tower->getHeroProperties().m_shopNumber), nullptr, true));
    if (!copy)
        return false;
    copy->setHeroProperties(tower->getHeroProperties());
    copy->copyFrom(tower);
    copy->setLevel(0);
    if (copy->getLevel() == node->getTopLevel())
        return false;
    return copy->getHeroProperties().getSubLevel(0) >= 0 || isUnlocked(node->getChild(0)) || isUnlocked(node->getChild(1));
}
