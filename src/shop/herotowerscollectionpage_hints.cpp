// The collections page's hints: hint 12 for a player without heroes and commanders, hint 17 for
// a commander with a new skill, and the points the forcing-hero hint shows.
#include "shop/herotowerscollectionpage.h"

#include "common/commandersstore.h"
#include "common/gamestate.h"
#include "common/herotowerproperties.h"
#include "common/profilekeys.h"
#include "common/shellaccess.h"
#include "common/tutorial.h"
#include "common/tutorialmanager.h"
#include "controls/towerheroslotbase.h"
#include "shop/collection/collectionsscreen.h"
#include "shop/collection/commanderscollection.h"
#include "shop/collection/herocollection.h"
#include "shop/collection/herodeck.h"
#include "ui/guilistadv.h"

namespace
{
    // Decides when the collections page hints at a new skill and finds the screen points for other
    // hints. All of it reads the heroes from the game state, where deck slots count from 1, while
    // list items and collection heroes count from 0. The deck goes first: once it holds a hero,
    // the collection is not searched. Update() calls updateHints() while the page is active,
    // unlocked and loaded, so the hint's conditions are tested again and again.
    constexpr int kSkillsHint = 16;
    constexpr int kNewSkillHint = 17;

    // The deck's hero of slot n (1-based), or null when the slot holds none.
    const cHeroTowerProperties* deckHero(cGameState& state, int slot)
    {
        const auto& slots = state.getSlotHeroTowers();
        const auto found = slots.find(slot);
        return found == slots.end() || found->second.m_kind == -1 ? nullptr : &found->second;
    }

    // Falls back to 0 when the profile has no value, and the loops over the slots then do not run.
    int deckSlotsCount(cGameState& state)
    {
        return state.getInt(getProfileKeyName(kKeyHeroTowersCount), 0);
    }

    // Whether any hero or commander the player owns carries the new-skill mark: the deck's
    // heroes when it holds some, else the collection's, else the free commanders.
    bool hasNewSkillCommander(cGameState& state, int deckHeroes, int collectionHeroes)
    {
        if (deckHeroes > 0)
        {
            // Goes over the slots rather than the number of heroes, since a hero may sit behind an
            // empty slot: with heroes in slots 1 and 4, stopping after two would miss the second.
            for (int slot = 1; slot <= deckSlotsCount(state); ++slot)
                if (const cHeroTowerProperties* hero = deckHero(state, slot); hero && hero->m_commander.m_hasNewSkill)
                    return true;
            return false;
        }
        if (collectionHeroes > 0)
        {
            for (int i = 0; i < collectionHeroes; ++i)
                if (const cHeroTowerProperties* hero = state.getCollectionHeroTower(i); hero && hero->m_commander.m_hasNewSkill)
                    return true;
            return false;
        }
        for (const cCommander& commander : state.getCommandersStore().getCommanders())
            if (commander.m_hasNewSkill)
                return true;
        return false;
    }
}

void cHeroTowersCollectionPage::updateHints()
{
    cTutorialManager* tutorials = getTutorialManager();
    cGameState* state = getGameState();
    if (!tutorials || !state || !getToolTip())
        return;
    // Runs whatever the state of the new-skill hint, whose conditions follow.
    m_lists.updateHint();
    const int deckHeroes = state->getSlotHeroTowersCount();
    const int collectionHeroes = state->getCollectionHeroTowersCount();
    // The hint waits until hint 16 is done. The getTutorial() test keeps a hint that already
    // exists from being created again on the next update, and the search through the heroes comes
    // last because it is the costly part.
    if (tutorials->isDone(kSkillsHint) && !tutorials->isDone(kNewSkillHint) && !tutorials->getTutorial(kNewSkillHint) &&
        hasNewSkillCommander(*state, deckHeroes, collectionHeroes))
    {
        if (cTutorial* hint = tutorials->createTutorial(kNewSkillHint))
            hint->setStep(1);
    }
}

// A commander kind of 0 marks a hero without a commander. The point is written just when the
// result is true.
bool cHeroTowersCollectionPage::getTutorialTarget(Engine::cVector2* point)
{
    cGameState* state = getGameState();
    if (!point || !state)
        return false;
    if (state->getSlotHeroTowersCount() > 0)
    {
        // Slot n is item n - 1 of the deck list, so slot 3 gives the centre of item 2.
        for (int slot = 1; slot <= deckSlotsCount(*state); ++slot)
        {
            const cHeroTowerProperties* hero = deckHero(*state, slot);
            if (hero && hero->m_commander.m_kind == 0 && getDeckList())
            {
                *point = getDeckList()->getItemCentre(slot - 1);
                return true;
            }
        }
        return false;
    }
    for (int i = 0; i < state->getCollectionHeroTowersCount(); ++i)
    {
        const cHeroTowerProperties* hero = state->getCollectionHeroTower(i);
        if (hero && hero->m_commander.m_kind == 0 && getCollectionList())
        {
            *point = getCollectionList()->getItemCentre(i);
            return true;
        }
    }
    return false;
}

// Does not stop at the first match: each later one overwrites both the commander and the point, so
// the two belong to the same slot. Without a match the point is left as it was.
cCommander cHeroTowersCollectionPage::findVisibleFriendCommander(Engine::cVector2* point)
{
    cCommander found;
    cTowersListControl* friends = getFriendsList();
    if (!point || !friends || !friends->getList())
        return found;
    guiExtendedList* list = friends->getList();
    // The last item is the invite slot.
    for (int i = 0; i + 1 < static_cast<int>(list->getItemCount()); ++i)
    {
        const Engine::cVector2 centre = friends->getItemCentre(i);
        auto* slot = dynamic_cast<cTowerHeroSlotBase*>(list->getItem(i));
        if (!slot || !slot->getTower() || !list->isInside(centre))
            continue;
        *point = centre;
        found = slot->getTower()->m_commander;
    }
    return found;
}
