// The health bar's form for a tower: the tower's icons and bars read from the tower.
#include "common/gamestate.h"
#include "common/herotowerproperties.h"
#include "common/perks.h"
#include "common/towershierarchy.h"
#include "game/healthbar.h"
#include "game/towers/towerbase.h"

// Copies a tower's state into a plain sTowerBars record and passes it to drawTowerParts(), so the
// drawing needs no access to the tower.
void cHealthBar::drawTowerBars(cTowerBase* tower, bool showExperience)
{
    if (!tower)
        return;
    cHeroTowerProperties& hero = tower->getHeroProperties();
    cNode* node = tower->getNode();
    const int level = tower->getLevel();
    sTowerBars bars;
    bars.position = tower->getPosition();
    bars.isHero = tower->getHeroIndex() != -1;
    cPerks* perks = getPerks();
    // The rank icon is looked up by the node's tower name, so a hero without a node gets none.
    if (bars.isHero && perks && node)
        bars.rankIcon = perks->getRankIcon(node->getTowerName(), hero.m_shopNumber, 0);
    bars.level = level;
    bars.showUpgradeIcon = tower->isReadyToUpgrade();
    bars.repairPrice = tower->getRepairPrice();
    bars.healthPercent = static_cast<float>(tower->getHealthPercent());
    bars.hasCommander = tower->hasCommander();
    bars.experience = tower->getExperience();
    if (node)
    {
        bars.experienceStart = node->getExperience(level);
        bars.experienceEnd = node->m_experience[level];
        // True only from level 2 on, when neither upgrade branch exists. Without a node this and
        // the experience bounds keep the record's defaults.
        bars.atTreeEnd = level > 1 && !node->getChild(0) && !node->getChild(1);
    }
    drawTowerParts(bars, showExperience);
}
