// Upgrading towers: one paid step (a level inside the node, or into a branch at its top), the
// star offer when the battle money is short, and the hero walk up the recorded path as far as
// the shop has unlocked it.
#include "game/towers/towersmanager.h"
#include "game/heldbalance.h"

#include "common/analytics.h"
#include "common/gamesoundmanager.h"
#include "common/gamestate.h"
#include "common/herotowerproperties.h"
#include "common/notices.h"
#include "common/shellaccess.h"
#include "common/towershierarchy.h"
#include "common/tutorialmakers.h"
#include "common/tutorialmanager.h"
#include "debug.h"
#include "effects/emitters/explodingmanager.h"
#include "game/currencyconversion.h"
#include "game/game.h"
#include "game/healthbar.h"
#include "game/towers/towerbase.h"
#include "game/towers/towerinfo.h"

#include <algorithm>

namespace
{
    // The upgrade hint, done once the player upgrades.
    constexpr int kTutorialUpgrade = 6;
    // The achievement of a tower moved into a branch.
    constexpr int kNoticeBranchUpgrade = 27;
    // Upgrade trees are a handful of nodes deep; a walk never goes further.
    constexpr int kMaxWalk = 32;

    bool isUnlocked(const cNode* node)
    {
        return node && node->getMaxSubLevel() > 0;
    }
}

// Puts a new tower of the same kind on another node in the old one's place, with its position,
// hero record and copied state. On success `old` is deleted, so callers must go on with the
// returned pointer and drop references into the old tower. On null the old tower is untouched.
cTowerBase* cTowersManager::replaceTower(cTowerBase* old, cNode* node)
{
    const Engine::cVector2 at = old->getPosition();
    cTowerBase* tower =
        createTower(old->getKind(), node, static_cast<int>(old->getHeroProperties().m_shopNumber), &at, false);
    if (!tower)
        return nullptr;
    tower->setHeroProperties(old->getHeroProperties());
    tower->copyFrom(old);
    // The new tower takes over the old one's entry, so the order of m_towers stays the same.
    auto it = std::find(m_towers.begin(), m_towers.end(), old);
    if (it != m_towers.end())
        *it = tower;
    else
        m_towers.push_back(tower);
    deleteTower(old);
    return tower;
}

// Charges first, then does one of three things: fills the experience of a tower that is not ready,
// raises the level by one, or replaces the tower with one on a child node. `branchArg` true means
// child 0 and false child 1.
void cTowersManager::upgradeTower(cTowerBase* tower, bool branchArg)
{
    cGameState* state = getGameState();
    if (!state || !tower || !tower->getNode())
        return;
    const int branch = branchArg ? 0 : 1;
    const int level0 = tower->getLevel();
    // The flag goes in as the wish to pay in stars and is read again after the call, since
    // getUpgradePrice receives its address and may change it.
    bool inStars = m_confirmingUpgrade;
    const int price = tower->getUpgradePrice(branch, &inStars);
    const std::string name = makeIndexedName(level0, "upgrade_tower");
    bool paid = false;
    if (inStars)
    {
        // The subtraction is done in 64 bits so that it cannot wrap. A star price that is not
        // covered ends the call with no dialog; the offer below is for missing battle money.
        if (int64_t{state->getStars()} - price < 0)
            return;
        state->setStars(heldBalance(int64_t{state->getStars()} - price));
        trackSpendStars(price, name);
        paid = true;
    }
    else if (state->getGameMoney() - price >= 0)
    {
        payCoins(*state, price, name);
        paid = true;
    }
    if (!paid)
    {
        // The star offer is priced for the branch that was pressed, as the confirmation charges.
        m_pendingUpgradeArg = branchArg;
        // The dialog answers later, so the tower and branch are kept in members, where
        // confirmStarUpgrade can check that the tower still exists before using it.
        m_pendingUpgrade = tower;
        bool forced = true;
        const int stars = tower->getUpgradePrice(branch, &forced);
        showNotEnoughCurrencyDialog(kCurrencyMoney, stars, [this] { confirmStarUpgrade(); }, nullptr);
        return;
    }
    m_pendingUpgrade = nullptr;
    if (!tower->isReadyToUpgrade())
    {
        // Stars bought the experience; the upgrade itself is the next click.
        tower->fillExperience();
        if (cExplodingManager* exploding = getExplodingManager())
        {
            const Engine::cVector2 at = tower->getPosition() + m_healthBar->getExperienceMaxAnchor();
            exploding->explode("hard_experience", &at, false);
        }
        return;
    }
    cancelTowerHint(kTutorialUpgrade);
    if (cTutorialManager* tutorials = getTutorialManager())
        tutorials->setDone(kTutorialUpgrade, true);
    cNode* node = tower->getNode();
    // With a top level of 3, a tower at level 1 goes to 2, while one at level 3 moves into a
    // branch and starts there at level 0.
    if (level0 < node->getTopLevel())
        tower->setLevel(level0 + 1);
    else
    {
        cHeroTowerProperties& hero = tower->getHeroProperties();
        int child = hero.getSubLevel(node->getDepth());
        // A branch already in the hero record wins over the button pressed. A new choice is
        // recorded before replaceTower, which copies the record to the new tower.
        if (child < 0)
        {
            child = branch;
            hero.setSubLevel(node->getDepth(), branch);
        }
        cNode* next = node->getChild(child);
        cTowerBase* upgraded = next ? replaceTower(tower, next) : nullptr;
        if (!upgraded)
        {
            Engine::debugLog("(WW) towers: no branch %d to upgrade into", child);
            return;
        }
        tower = upgraded;
        if (iNotices* notices = getNotices())
            notices->notifyKind(kNoticeBranchUpgrade);
        tower->setLevel(0);
    }
    // The panel stays on the tower only if it can take another step straight away.
    m_towerInfo->select(tower->isReadyToUpgrade() ? tower : nullptr);
    if (cGameSoundManager* sounds = getGameSoundManager())
        sounds->play("upgrade_tower");
}

void cTowersManager::confirmStarUpgrade()
{
    cGameState* state = getGameState();
    // The tower may have been sold or destroyed while the dialog was open, so the pointer is
    // looked up among the managed towers before anything is called on it.
    if (!m_pendingUpgrade || !state || !isManagedTower(m_pendingUpgrade))
    {
        Engine::debugLog("(WW) towers: a star upgrade confirmed without a tower waiting for it");
        m_pendingUpgrade = nullptr;
        return;
    }
    bool forced = true;
    if (state->getStars() < m_pendingUpgrade->getUpgradePrice(m_pendingUpgradeArg ? 0 : 1, &forced))
        return;
    // The flag makes upgradeTower ask for the star price. It is cleared right after the call, or
    // later upgrades would be priced in stars too.
    m_confirmingUpgrade = true;
    upgradeTower(m_pendingUpgrade, m_pendingUpgradeArg);
    m_confirmingUpgrade = false;
}

// Climbs without taking any payment. At a fork with both branches unlocked it stops with the tower
// selected and hero upgrade mode on; a later call then brings the player's choice in `branch`,
// true for child 0.
void cTowersManager::heroUpgradeToMax(cTowerBase* tower, bool branch)
{
    if (!tower)
        return;
    // Read before the mode is switched on, as it tells a fresh walk from one resumed after a
    // choice.
    const bool firstWalk = !tower->isHeroUpgradeMode();
    tower->setHeroUpgradeMode(true);
    // The walk ended with nothing left to choose: out of hero upgrade mode, nothing selected.
    auto endWalk = [this](cTowerBase* at) {
        at->setHeroUpgradeMode(false);
        m_towerInfo->select(nullptr);
    };
    for (int step = 0; step < kMaxWalk; ++step)
    {
        cNode* node = tower->getNode();
        if (!node)
            return;
        // This reference belongs to the current tower and dies when replaceTower deletes it, so it
        // is fetched again on every step.
        cHeroTowerProperties& hero = tower->getHeroProperties();
        const int depth = node->getDepth();
        if (tower->getLevel() < node->getTopLevel())
        {
            const int unlocked = node->getMaxSubLevel();
            if (unlocked - 1 > tower->getLevel())
            {
                // Experience is filled one level below the target. From level 0 with 4 levels
                // unlocked the tower jumps to 2, fills up and goes to 3; with 2 unlocked it fills
                // at 0 and goes to 1.
                if (unlocked - tower->getLevel() - 1 > 1)
                    tower->setLevel(unlocked - 2);
                tower->fillExperience();
                tower->setLevel(unlocked - 1);
            }
            if (hero.getSubLevel(depth) < 0)
            {
                const bool first = isUnlocked(node->getChild(0));
                const bool second = isUnlocked(node->getChild(1));
                if (first && second)
                {
                    m_towerInfo->select(tower);
                    return;
                }
                if (!first && !second)
                {
                    endWalk(tower);
                    return;
                }
                branch = first;
            }
            // A node the shop has not fully unlocked: the walk rests here, still selected.
            if (tower->getLevel() < node->getTopLevel())
            {
                m_towerInfo->select(tower);
                return;
            }
            // The level is now at the node's top, so the next pass takes the branch part. A node
            // with levels to climb can thus use two of the kMaxWalk steps.
            continue;
        }
        int child = hero.getSubLevel(depth);
        if (child < 0)
        {
            // A fresh walk has no choice from the player yet and follows the single unlocked
            // branch; a resumed one uses `branch`.
            if (firstWalk)
            {
                const bool first = isUnlocked(node->getChild(0));
                const bool second = isUnlocked(node->getChild(1));
                if (first && second)
                {
                    m_towerInfo->select(tower);
                    return;
                }
                if (!first && !second)
                {
                    endWalk(tower);
                    return;
                }
                child = first ? 0 : 1;
            }
            else
                child = branch ? 0 : 1;
            hero.setSubLevel(depth, child);
        }
        // The walk goes only where the shop has unlocked a level.
        cNode* next = node->getChild(child);
        if (!isUnlocked(next))
        {
            endWalk(tower);
            return;
        }
        cTowerBase* upgraded = replaceTower(tower, next);
        if (!upgraded)
            return;
        tower = upgraded;
        tower->setLevel(0);
    }
    // Reached when the steps run out: the tower stays selected and in hero upgrade mode.
    m_towerInfo->select(tower);
}
