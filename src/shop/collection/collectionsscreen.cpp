// The collections screens' shared frame: loading and updating their three lists, and hint 12.
#include "shop/collection/collectionsscreen.h"

#include "common/commandersstore.h"
#include "common/gamestate.h"
#include "common/shellaccess.h"
#include "common/tutorial.h"
#include "common/tutorialmanager.h"
#include "common/readranges.h"
#include "ui/tooltip.h"
#include "gui/guibutton.h"
#include "boundedconvert.h"
#include "convert.h"
#include "shop/collection/collectionlistsettings.h"
#include "shop/collection/collectionviews.h"
#include "shop/collection/commandermanagementview.h"
#include "shop/collection/commanderscollection.h"
#include "shop/collection/herocollection.h"
#include "shop/collection/herodeck.h"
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

// A list whose child is absent is neither loaded nor placed, so it stays as it was constructed and
// the other lists can still load.
void loadCollectionsList(cTowersListControl& list, Engine::iXML* node, const char* name)
{
    Engine::iXML* settings = nullptr;
    if (node && node->getChild(name, settings) && settings)
    {
        list.load(settings);
        placeInScreen(list);
    }
}

// The drag flags are asked again before each list, so a drag the manager reports after the deck's
// update already holds back the two later lists in the same call. For example, the deck holds 2
// and the player picks 5 in the collection: the deck's 2 first clears the collection, the
// collection's own update then sets 5, and the deck goes to -1. On the next call the deck has
// nothing selected, so the 5 stays.
void updateCollectionsLists(cHeroDeckManager& manager, cTowersListControl& deck, cTowersListControl& collection,
                            cTowersListControl& friends, guiButton* move, float dt)
{
    if (!manager.isCollectionDragging() && !manager.isFriendsDragging())
    {
        deck.update(dt);
        if (deck.getSelection() != -1)
        {
            // The edit view has no such button and passes null.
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
        // A friend's selection clears the other two lists but leaves the move button in its last
        // state.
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
    // One hero in either place or one commander in the store is enough to count as owning
    // something.
    const bool ownsAnything = state->getSlotHeroTowersCount() != 0 || state->getCollectionHeroTowersCount() != 0 ||
                              state->getCommandersStore().getCommanderCount() != 0;
    // Asked again on each call until the hint is done, so the lookup that follows may still find
    // none.
    if (!tutorials->isDone(kCollectionsHint))
        tutorials->createTutorial(kCollectionsHint);
    cTutorial* hint = tutorials->getTutorial(kCollectionsHint);
    if (!hint)
        return;
    // Steps 0 and 1 both jump to 2 once something is owned; from step 2 on neither branch applies,
    // so the hint is left alone.
    if (hint->getStep() <= 1 && ownsAnything)
        hint->setStep(2);
    else if (hint->getStep() < 1 && !ownsAnything && deck && deck->getList())
    {
        // Step 1 is set together with the tip, so the next call fails the "below 1" test and does
        // not request the tip a second time.
        hint->setStep(1);
        tip->requestTip(kDeckTip, deck->getList()->getPosition() + tipOffset, true, true);
    }
}

cCollectionsLists::cCollectionsLists() : m_deckManager(std::make_unique<cHeroDeckManager>()) {}

// The management view was given raw pointers to the three lists, so it goes before them. The
// destructor is defined here because the header only forward-declares the types, and unique_ptr
// needs them complete to delete them.
cCollectionsLists::~cCollectionsLists()
{
    m_managementView.reset();
    m_friends.reset();
    m_deck.reset();
    m_collection.reset();
    m_deckManager.reset();
}

// The screen element must not be null, as its attribute is read unchecked; the lists element may
// be, and then only the offset is set.
void cCollectionsLists::load(Engine::iXML* screen, Engine::iXML* lists)
{
    float offset[2] = {0.0f, 0.0f};
    wstringToFloat2Within(offset, screen->getAttribute("detachment_tip_offset"), -readRanges::kMostScreenUnits, readRanges::kMostScreenUnits);
    m_detachmentTipOffset = Engine::cVector2(offset[0], offset[1]);
    if (!lists)
        return;
    m_collection = std::make_unique<cHeroCollection>();
    loadCollectionsList(*m_collection, lists, "hero_collection");
    m_deck = std::make_unique<cHeroDeck>();
    loadCollectionsList(*m_deck, lists, "hero_deck");
    m_friends = std::make_unique<cCommandersCollection>();
    loadCollectionsList(*m_friends, lists, "facebook_friends");
    // The manager and the management view get plain pointers; ownership stays with this object.
    // All three lists must exist by now, which is why they are created first.
    m_deckManager->setDeck(m_deck.get());
    m_deckManager->setCollection(m_collection.get());
    m_deckManager->setFriends(m_friends.get());
    m_managementView = std::make_unique<cCommanderManagementView>(m_collection.get(), m_deck.get(), m_friends.get());
}

void cCollectionsLists::place()
{
    if (m_collection)
        placeInScreen(*m_collection);
    if (m_deck)
        placeInScreen(*m_deck);
    if (m_friends)
        placeInScreen(*m_friends);
}

void cCollectionsLists::updateLists(guiButton* move, float dt)
{
    // The lists are dereferenced here, so all three must exist.
    if (isLoaded())
        updateCollectionsLists(*m_deckManager, *m_deck, *m_collection, *m_friends, move, dt);
}

void cCollectionsLists::updateHint()
{
    // The deck may still be null here; the hint can then move to step 2 but shows no tip.
    updateCollectionsHint(m_deck.get(), m_detachmentTipOffset);
}

void cCollectionsLists::drawLists()
{
    if (m_collection)
        m_collection->draw();
    if (m_deck)
        m_deck->draw();
    if (m_friends)
        m_friends->draw();
}
