// The shop's base-upgrades column: its branch selectors and what it does when an action fails.
#include "shop/baseupgradescolumn.h"

#include "common/bankrequests.h"

cPageBaseUpgrades::cPageBaseUpgrades(int id, cTabbedControlBase* owner, const std::string& name)
    : cUpgradesColumnPage(id, owner, name,
                          {{"btn_base_upgrade_a", "btn_base_upgrade_b", "btn_base_upgrade_d", "btnpacks"},
                           "shop_last_opened_base_upgrade",
                           false,
                           "cPageBaseUpgrades: no base-upgrades column for the current world's shop"})
{
}

void cPageBaseUpgrades::onPanelFailed()
{
    if (m_panel->getFailure() == 1)
        showBankConversionPage(1);
    else if (m_panel->getFailure() == 2)
        showBankBuyPage(1);
}
