// What the two collections screens (the shop's collections page and the collections edit view)
// do alike: their three lists read from the screen's element and placed in the screen, updated
// in turn so that one selection remains, and hint 12 for a player without heroes or commanders.
#pragma once

#include "vector2.h"

#include <memory>

class cCommanderManagementView;
class cCommandersCollection;
class cHeroCollection;
class cHeroDeck;
class cHeroDeckManager;
class cTowersListControl;
class guiButton;

namespace Engine
{
    class iXML;
}

// The list loaded from the element's child of that name and placed in the screen; a list
// without its child stays empty.
void loadCollectionsList(cTowersListControl& list, Engine::iXML* node, const char* name);

// The deck, the collection and the friends list updated in that order, each only while neither
// of the other two drags; a list left with a selection clears the other two, so the last one
// updated wins. "move" (when the screen has one) shows which way the selection would go.
void updateCollectionsLists(cHeroDeckManager& manager, cTowersListControl& deck, cTowersListControl& collection,
                            cTowersListControl& friends, guiButton* move, float dt);

// Hint 12: requested until done; done once the player owns a deck hero, a collected hero or a
// commander; while the player owns none, step 1 with tool-tip 9 next to the deck's list (its
// position plus the offset).
void updateCollectionsHint(cTowersListControl* deck, const Engine::cVector2& tipOffset);

// The lists a collections screen holds: the hero collection, the deck and the friends'
// commanders with the deck manager that moves heroes and commanders between them, the management
// view of a hero's slot, and the offset of hint 12's tool-tip from the deck.
class cCollectionsLists
{
public:
    // The deck manager alone.
    cCollectionsLists();
    // The management view, the friends list, the deck, the collection, then the deck manager.
    ~cCollectionsLists();
    cCollectionsLists(const cCollectionsLists&) = delete;
    cCollectionsLists& operator=(const cCollectionsLists&) = delete;

    // The screen's "detachment_tip_offset"; then, with a lists node, the three lists from its
    // "hero_collection", "hero_deck" and "facebook_friends" handed to the deck manager, their
    // management view, and the invite view for the friends list's invite slot.
    void load(Engine::iXML* screen, Engine::iXML* lists);
    // The three lists exist.
    bool isLoaded() const { return m_collection && m_deck && m_friends; }
    // The lists placed in the screen again.
    void place();
    // The lists in turn (updateCollectionsLists); nothing before they are loaded.
    void updateLists(guiButton* move, float dt);
    // Hint 12 next to the deck.
    void updateHint();
    // The collection, the deck and the friends list.
    void drawLists();

    cHeroDeckManager& getDeckManager() const { return *m_deckManager; }
    cHeroCollection* getCollection() const { return m_collection.get(); }
    cHeroDeck* getDeck() const { return m_deck.get(); }
    cCommandersCollection* getFriends() const { return m_friends.get(); }
    cCommanderManagementView* getManagementView() const { return m_managementView.get(); }
    const Engine::cVector2& getDetachmentTipOffset() const { return m_detachmentTipOffset; }

private:
    std::unique_ptr<cHeroDeckManager> m_deckManager;
    std::unique_ptr<cHeroCollection> m_collection;
    std::unique_ptr<cHeroDeck> m_deck;
    std::unique_ptr<cCommandersCollection> m_friends;
    std::unique_ptr<cCommanderManagementView> m_managementView;
    Engine::cVector2 m_detachmentTipOffset;
};
