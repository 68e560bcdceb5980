// The handlers that the shop and the battle install for changes of a hero.
#include "shop/collection/managementhooks.h"

#include "debug.h"
#include "game/game.h"

namespace
{
    tHeroChangeHandler g_shopRefresh = nullptr;
    tHeroChangeHandler g_battleHeroSlots = nullptr;
}

void setShopRefreshHandler(tHeroChangeHandler handler)
{
    g_shopRefresh = handler;
}

void setBattleHeroSlotsHandler(tHeroChangeHandler handler)
{
    g_battleHeroSlots = handler;
}

void refreshShopAfterHeroChange()
{
    if (g_shopRefresh)
        g_shopRefresh();
}

void reloadBattleHeroSlots()
{
    if (!getRunningMission())
        return;
    if (g_battleHeroSlots)
        g_battleHeroSlots();
    else
        Engine::debugLog("hero management: no mission screen installed the hero slots' reload");
}
