// The timed items of base-upgrade branches B and D: reloads on the wall clock, kept in the
// profile so that they go on while the program is closed, their acceleration for stars, and
// the battle's queries on the first world's items.
#include "common/baseupgradeshierarchy.h"

#include "common/bankrequests.h"
#include "common/gamestate.h"
#include "common/hierarchies.h"
#include "common/profilekeys.h"
#include "common/tutorialmanager.h"

#include "clock.h"

#include <algorithm>

namespace
{
    // The hint that introduces branch D: while it is not done only D's first item counts, even
    // before it is bought.
    constexpr int kBranchDHint = 22;
    constexpr int kBranchB = 1;
    constexpr int kBranchD = 3;

    // True while the hint still has to be completed; with onlyOnceShown it must also have been
    // shown already. Without a tutorial manager the hint counts as done, so the ordinary rules for
    // bought items apply.
    bool branchDHintPending(bool onlyOnceShown)
    {
        const cTutorialManager* tutorials = getTutorialManager();
        if (!tutorials || tutorials->isDone(kBranchDHint))
            return false;
        return !onlyOnceShown || tutorials->isShown(kBranchDHint);
    }

    bool validSlot(int slot) { return slot >= 0 && slot < 4; }

    int64_t now() { return Engine::getClock().wallSeconds(); }

    // Widened to 64 bits before the multiplication, so a large minute count cannot wrap.
    int64_t totalSeconds(unsigned int minutes) { return static_cast<int64_t>(minutes) * 60; }

    const cBaseUpgradesHierarchy* firstWorld() { return getBaseUpgradesHierarchy(0); }
}

// Follows first children down from root B: slot 0 is the root's first child, slot 2 is two steps
// below it. There are three outcomes: false when nothing is usable, true with a node and index, or
// true with chainEnded set and the node left null. Callers therefore have to test chainEnded
// before they touch item.node.
bool cBaseUpgradesHierarchy::findItemB(int slot, sItem& item) const
{
    if (!validSlot(slot) || getRootCount() < 2)
        return false;
    const cBaseUpgradeNode* node = m_roots[kBranchB]->getChild(0);
    if (!node)
        return false;
    for (int step = 0; step < slot; ++step)
    {
        node = node->getChild(0);
        if (!node)
        {
            item.chainEnded = true;
            return true;
        }
    }
    // Levels -1 (locked) and 0 (available) are both not bought, so there is nothing to reload.
    if (node->getLevel() <= 0)
        return false;
    item.node = node;
    // Levels count from 1 and the per-level lists from 0: level 1 reads index 0.
    item.index = node->getLevel() - 1;
    return true;
}

// Unlike branch B's chain, the slots here are siblings, each a direct child of root D, so one
// missing child does not affect the others. With tutorialRule only slot 0 is accepted, but it need
// not be bought.
bool cBaseUpgradesHierarchy::findItemD(int slot, bool tutorialRule, sItem& item) const
{
    if (!validSlot(slot) || getRootCount() < 4 || (tutorialRule && slot != 0))
        return false;
    const cBaseUpgradeNode* node = m_roots[kBranchD]->getChild(slot);
    if (!node)
        return false;
    // An item not yet bought, at level -1 or 0, is read as if it had level 1, which gives index 0.
    if (tutorialRule)
        item.index = std::max(node->getLevel(), 1) - 1;
    else if (node->getLevel() <= 0)
        return false;
    else
        item.index = node->getLevel() - 1;
    item.node = node;
    return true;
}

// Works out the reload from its start time alone; nothing ticks. With a 10 minute reload (600 s)
// started at 1000, the clock at 1300 gives false and 300 seconds left; at 1600 the start is no
// later than 1600 - 600, so it gives true and seconds holds the full 600. The item must have a
// node, so an ended chain is handled by the caller.
bool cBaseUpgradesHierarchy::reloadTimeLeft(const sItem& item, int64_t start, int64_t* seconds) const
{
    const int64_t total = totalSeconds(item.node->getReloadTimeout(item.index));
    const int64_t current = now();
    *seconds = total;
    // A clock set back before the start waits the full time again.
    if (current <= start)
        return false;
    // Compared without subtracting the start: a damaged profile may hold any 64-bit value.
    if (start <= current - total)
        return true;
    *seconds = start + total - current;
    return false;
}

bool cBaseUpgradesHierarchy::getReloadTimeLeftB(int slot, int64_t* seconds) const
{
    sItem item;
    if (!seconds || !findItemB(slot, item))
        return false;
    // An ended chain counts as ready, and seconds keeps whatever the caller had in it.
    if (item.chainEnded)
        return true;
    return reloadTimeLeft(item, m_reloadStartB[slot], seconds);
}

bool cBaseUpgradesHierarchy::getReloadTimeLeftD(int slot, int64_t* seconds) const
{
    sItem item;
    // The hint's rule applies here only once the hint has been shown, while getReloadTimeoutD and
    // the bonus queries apply it as soon as the hint is pending.
    if (!seconds || !findItemD(slot, branchDHintPending(true), item))
        return false;
    return reloadTimeLeft(item, m_reloadStartD[slot], seconds);
}

unsigned int cBaseUpgradesHierarchy::getReloadTimeoutB(int slot) const
{
    sItem item;
    // The ended chain has no node to ask, so it shares the 1 minute answer with an unavailable
    // item.
    if (!findItemB(slot, item) || item.chainEnded)
        return 1;
    return item.node->getReloadTimeout(item.index);
}

unsigned int cBaseUpgradesHierarchy::getReloadTimeoutD(int slot) const
{
    sItem item;
    if (!findItemD(slot, branchDHintPending(false), item))
        return 1;
    return item.node->getReloadTimeout(item.index);
}

// Sets the caller's start time through the reference first, so the reload runs in memory even
// without a game state; the profile is then written and saved at once, so that the reload survives
// closing the program.
void cBaseUpgradesHierarchy::startReload(int64_t& start, const char* key)
{
    start = now();
    if (cGameState* state = getGameState())
    {
        state->setLongLong(key, start);
        state->save();
    }
}

void cBaseUpgradesHierarchy::startReloadB(int slot)
{
    // Only the four slots have a start time to keep.
    if (validSlot(slot))
        startReload(m_reloadStartB[slot], formatProfileKey1(kKeyBaseUpgradeTimeB, slot));
}

void cBaseUpgradesHierarchy::startReloadD(int slot)
{
    if (validSlot(slot))
        startReload(m_reloadStartD[slot], formatProfileKey1(kKeyBaseUpgradeTimeD, slot));
}

int cBaseUpgradesHierarchy::getAccelerationCostB(int slot) const
{
    sItem item;
    // The ended chain passes this test and is priced at 1 below, although accelerateReloadB takes
    // nothing for it.
    if (!getGameState() || !findItemB(slot, item))
        return -1;
    return item.chainEnded ? 1 : item.node->getAccelerationCoinCost(item.index);
}

int cBaseUpgradesHierarchy::getAccelerationCostD(int slot) const
{
    sItem item;
    // The hint's rule is off for acceleration: the item has to be bought, even while the hint is
    // pending.
    if (!getGameState() || !findItemD(slot, false, item))
        return -1;
    return item.node->getAccelerationCoinCost(item.index);
}

// Needs a game state and an item with a node; both callers check these first. The start time and
// the stars are changed together and saved once, after the price is known to be covered.
bool cBaseUpgradesHierarchy::accelerate(const sItem& item, int64_t& start, const char* key, bool fromShop)
{
    cGameState* state = getGameState();
    // A negative cost in a file would pay the player for accelerating.
    const int cost = std::max(item.node->getAccelerationCoinCost(item.index), 0);
    const int stars = state->getStars();
    // Leaves before anything is changed, so a refused acceleration costs nothing and the reload
    // goes on as it was.
    if (stars < cost)
    {
        showBankBuyPage(fromShop ? 1 : 0);
        return false;
    }
    // The start moves back by the full reload, so that it counts as over.
    const int64_t total = totalSeconds(item.node->getReloadTimeout(item.index));
    const int64_t current = now();
    // For a 10 minute reload with the clock at 5000 the start becomes 4400, which reloadTimeLeft
    // then finds to be over. The start is held at 0 so that it never goes negative.
    start = current < total ? 0 : current - total;
    state->setLongLong(key, start);
    state->setStars(stars - cost);
    state->save();
    return true;
}

bool cBaseUpgradesHierarchy::accelerateReloadB(int slot, bool fromShop)
{
    sItem item;
    if (!getGameState() || !findItemB(slot, item))
        return false;
    // Reports success with no payment and no change to the profile, since there is no node to
    // price.
    if (item.chainEnded)
        return true;
    return accelerate(item, m_reloadStartB[slot], formatProfileKey1(kKeyBaseUpgradeTimeB, slot), fromShop);
}

bool cBaseUpgradesHierarchy::accelerateReloadD(int slot, bool fromShop)
{
    sItem item;
    if (!getGameState() || !findItemD(slot, false, item))
        return false;
    return accelerate(item, m_reloadStartD[slot], formatProfileKey1(kKeyBaseUpgradeTimeD, slot), fromShop);
}

// Static, and bound to world 0 through firstWorld, so the battle gets the same answer in whichever
// world it takes place.
int cBaseUpgradesHierarchy::getLevelB(int slot)
{
    sItem item;
    const cBaseUpgradesHierarchy* hierarchy = firstWorld();
    if (!hierarchy || !hierarchy->findItemB(slot, item))
        return 0;
    return item.chainEnded ? 1 : item.node->getLevel();
}

unsigned int cBaseUpgradesHierarchy::getUnitsCountB(int slot)
{
    sItem item;
    const cBaseUpgradesHierarchy* hierarchy = firstWorld();
    if (!hierarchy || !hierarchy->findItemB(slot, item))
        return 0;
    // An ended chain still yields one unit, matching the level of 1 that getLevelB reports for it.
    return item.chainEnded ? 1 : item.node->getUnitsCount(item.index);
}

float cBaseUpgradesHierarchy::getBonusAspdPercentD(int slot)
{
    sItem item;
    const cBaseUpgradesHierarchy* hierarchy = firstWorld();
    // While the hint is pending slot 0 gives its bonus even if it is not bought, and the other
    // slots give 0.
    if (!hierarchy || !hierarchy->findItemD(slot, branchDHintPending(false), item))
        return 0.0f;
    return item.node->getBonusAspdPercent(item.index);
}

float cBaseUpgradesHierarchy::getBonusDamagePercentD(int slot)
{
    sItem item;
    const cBaseUpgradesHierarchy* hierarchy = firstWorld();
    if (!hierarchy || !hierarchy->findItemD(slot, branchDHintPending(false), item))
        return 0.0f;
    return item.node->getBonusDamagePercent(item.index);
}
