// The rank icons beside the base-upgrades column's buy button.
#include "shop/baseupgradestars.h"

#include "common/baseupgradeshierarchy.h"

void cBaseUpgradeStars::setStars(const cBaseUpgradeNode* node, int first, int count)
{
    setStarsOfIcon(node ? &node->getIconName() : nullptr, first, count);
}
