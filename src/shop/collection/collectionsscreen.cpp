// The collections screens' shared frame: loading and updating their three lists, and hint 12.
#include "shop/collection/collectionsscreen.h"

#include "common/gamestate.h"
#include "common/shellaccess.h"
#include "controls/tooltip.h"
#include "gui/guibutton.h"
#include "help/tutorial.h"
#include "help/tutorialmanager.h"
#include "shop/collection/collectionlistsettings.h"
#include "shop/collection/commandersstore.h"
#include "shop/collection/herodeckmanager.h"
#include "shop/collection/towerslistcontrol.h"
#include "ui/guilistadv.h"
#include "xml/xml.h"

namespace
{
    constexpr int kCollectionsHint = 12;
    // The tool-tip next to the deck for a player with nothing yet.
    constexpr int kDeckTip = 9;
}

void loadCollectionsList(cTowersListControl& list, Engine::iXML* node, const char* name)
{
    Engine::iXML* settings = nullptr;
    if (node && node->getChild(name, settings) && settings)
    {
        list.load(settings);
        placeInScreen(list);
    }
}

void updateCollectionsLists(cHeroDeckManager& manager, cTowersListControl& deck, cTowersListControl& collection,
                            cTowersListControl& friends, guiButton* move, float dt)
{
    if (!manager.isCollectionDragging() && !manager.isFriendsDragging())
    {
        deck.update(dt);
        if (deck.getSelection() != -1)
        {
            if (move)
                move->setState(0);
            collection.setSelection(-1);
            friends.setSelection(-1);
        }
    }
    if (!manager.isDeckDragging() && !manager.isFriendsDragging())
    {
        collection.update(dt);
        if (collection.getSelection() != -1)
        {
            if (move)
                move->setState(1);
            deck.setSelection(-1);
            friends.setSelection(-1);
        }
    }
    if (!manager.isDeckDragging() && !manager.isCollectionDragging())
    {
        friends.update(dt);
        if (friends.getSelection() != -1)
        {
            deck.setSelection(-1);
            collection.setSelection(-1);
        }
    }
}

void updateCollectionsHint(cTowersListControl* deck, const Engine::cVector2& tipOffset)
{
    cTutorialManager* tutorials = getTutorialManager();
    cGameState* state = getGameState();
    cToolTip* tip = getToolTip();
    if (!tutorials || !state || !tip)
        return;
    const bool ownsAnything = state->getSlotHeroTowersCount() != 0 || state->getCollectionHeroTowersCount() != 0 ||
                              state->getCommandersStore().getCommanderCount() != 0;
    if (!tutorials->isDone(kCollectionsHint))
        tutorials->createTutorial(kCollectionsHint);
    cTutorial* hint = tutorials->getTutorial(kCollectionsHint);
    if (!hint)
        return;
    if (hint->getStep() <= 1 && ownsAnything)
        hint->setStep(2);
    else if (hint->getStep() < 1 && !ownsAnything && deck && deck->getList())
    {
        hint->setStep(1);
        tip->requestTip(kDeckTip, deck->getList()->getPosition() + tipOffset, true, true);
    }
}
