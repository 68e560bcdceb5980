// The shop's towers column: its family selectors and what it does when a purchase fails.
#include "shop/towerscolumn.h"

#include "common/bankrequests.h"

cPageTowers::cPageTowers(int id, cTabbedControlBase* owner, const std::string& name)
    : cUpgradesColumnPage(id, owner, name,
                          {{"btntower_a", "btntower_b", "btntower_c", "btntower_d", "btnpacks"},
                           "shop_last_opened_tower_upgrade",
                           true,
                           "cPageTowers: no towers column for the current world's shop"})
{
}

void cPageTowers::onPanelFailed()
{
    if (m_panel->isLackOfStars())
        showBankConversionPage(1);
}
