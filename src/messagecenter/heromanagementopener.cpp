// Opening the hero-management view for a friend's commander from a message.
#include "messagecenter/messagecenter.h"

#include "common/commander.h"
#include "common/commandersstore.h"
#include "common/gamestate.h"
#include "common/herotowerproperties.h"
#include "debug.h"
#include "common/shellaccess.h"
#include "ui/dialogsmanager.h"
#include "shop/collection/commandermanagementview.h"

void openHeroManagementView(const std::string& ownerId)
{
    cGameState* state = getGameState();
    if (!state)
        return;
    int kind = cCommanderManagementView::kFromCommanders;
    int index = -1;
    cHeroTowerProperties hero;
    bool found = false;
    if (state->getSlotHeroTowersCount() != 0)
    {
        // The slots are read from the stored map: asking for a missing slot would make one.
        const int slots = state->getInt("hero_towers_count", 0);
        const auto& stored = state->getSlotHeroTowers();
        for (int slot = 1; slot <= slots && !found; ++slot)
        {
            const auto it = stored.find(slot);
            if (it == stored.end() || it->second.m_kind == -1 || !it->second.m_commander.isOwnedBy(ownerId))
                continue;
            kind = cCommanderManagementView::kFromDeck;
            index = slot - 1;
            hero = it->second;
            found = true;
        }
    }
    for (int i = 0; i < state->getCollectionHeroTowersCount(); ++i)
    {
        const cHeroTowerProperties* tower = state->getCollectionHeroTower(i);
        if (!tower || !tower->m_commander.isOwnedBy(ownerId))
            continue;
        kind = cCommanderManagementView::kFromCollection;
        index = i;
        hero = *tower;
        found = true;
        break;
    }
    // The commander itself wins over a hero that carries it.
    cCommandersStore& commanders = state->getCommandersStore();
    for (unsigned i = 0; i < commanders.getCommanderCount(); ++i)
    {
        const cCommander* commander = commanders.getCommander(&i);
        if (!commander || !commander->isOwnedBy(ownerId))
            continue;
        kind = cCommanderManagementView::kFromCommanders;
        index = static_cast<int>(i);
        hero = cHeroTowerProperties();
        hero.m_commander = *commander;
        found = true;
        break;
    }
    if (!found)
    {
        Engine::debugLog("openHeroManagementView: no hero carries the commander of '%s'", ownerId.c_str());
        return;
    }
    cTowersListControl* lists[3] = {nullptr, nullptr, nullptr};
    getCollectionPageLists(lists);
    auto* view = new cCommanderManagementView(nullptr, nullptr, nullptr);
    view->setLists(lists[0], lists[1], lists[2]);
    const bool panelFlag = false;
    view->setHero(hero, &kind, &index, &panelFlag);
    view->m_deleteOnClose = true;
    view->showLocked(1);
    // A view that could not open (no layout, no dialog manager) is never closed: it goes now.
    if (!g_dialogsManager || !g_dialogsManager->isOpen(view))
    {
        Engine::debugLog("(EE) openHeroManagementView: the management view did not open");
        delete view;
    }
}
