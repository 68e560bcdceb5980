// cBaseUpgradeStars: the row of rank icons beside the base-upgrades column's buy button (the
// next level's rank of the selected node), the towers column's row for a base-upgrade node.
#pragma once

#include "shop/towerscolumn_stars.h"

class cBaseUpgradeNode;

class cBaseUpgradeStars : public cTowerStars
{
public:
    using cTowerStars::cTowerStars;

    // Frames first .. first+count-1 of the node's big rank icon (none without perks or icon).
    void setStars(const cBaseUpgradeNode* node, int first, int count);
};
