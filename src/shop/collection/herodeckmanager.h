// cHeroDeckManager: the drag and drop between the three lists of a collections screen (deck,
// collection, friends' commanders). While one list pulls an item out it makes the picture that
// follows the pointer and lets the other lists show where a drop would go; on release it offers
// the drop to the other lists, and the source gives up what the target took. The screens'
// "move" button moves a selected hero the same way without the pointer.
#pragma once

#include "vector2.h"

#include <memory>

class cFloatedSlot;
class cHeroTowerProperties;
class cTowersListControl;

class cHeroDeckManager
{
public:
    cHeroDeckManager();
    virtual ~cHeroDeckManager();
    cHeroDeckManager(const cHeroDeckManager&) = delete;
    cHeroDeckManager& operator=(const cHeroDeckManager&) = delete;

    void setDeck(cTowersListControl* deck) { m_deck = deck; }
    void setCollection(cTowersListControl* collection) { m_collection = collection; }
    void setFriends(cTowersListControl* friends) { m_friends = friends; }

    // The drags of the deck, the collection and the friends' list in turn, then the floated
    // pictures follow pointer 0. The screen calls it after updating its lists.
    void update(float dt);
    // The floated pictures in the order deck, collection, friends (over the lists).
    void draw();
    // Moves the source's selected hero (shown by the floated slot) to the target's free place;
    // the source gives it up when the target took it. The deck's and the collection's floated
    // slots end.
    void moveSelected(cTowersListControl* source, cTowersListControl* target, cFloatedSlot* floated);

    bool isDeckDragging() const { return static_cast<bool>(m_deckFloated); }
    bool isCollectionDragging() const { return static_cast<bool>(m_collectionFloated); }
    bool isFriendsDragging() const { return static_cast<bool>(m_friendsFloated); }
    cFloatedSlot* getDeckFloated() const { return m_deckFloated.get(); }
    cFloatedSlot* getCollectionFloated() const { return m_collectionFloated.get(); }
    cFloatedSlot* getFriendsFloated() const { return m_friendsFloated.get(); }

private:
    using tCreator = cFloatedSlot* (cHeroDeckManager::*)();

    // One list's drag: a floated picture while it pulls an item out, the drop on release.
    void processList(cTowersListControl* list, std::shared_ptr<cFloatedSlot>& floated, tCreator create);
    // The other lists in the order deck, collection, friends: the first that takes the drop.
    cTowersListControl* offerDrop(cTowersListControl* source, const Engine::cVector2& point, const cHeroTowerProperties& tower,
                                  cHeroTowerProperties& displaced);
    // The other lists show where a drop of the carried record at the point would go.
    void hoverOthers(cTowersListControl* source, const Engine::cVector2& point, const cHeroTowerProperties* carried);
    cFloatedSlot* createDeckFloated();
    cFloatedSlot* createCollectionFloated();
    cFloatedSlot* createFriendsFloated();

    cTowersListControl* m_deck = nullptr;
    cTowersListControl* m_collection = nullptr;
    cTowersListControl* m_friends = nullptr;
    std::shared_ptr<cFloatedSlot> m_deckFloated;
    std::shared_ptr<cFloatedSlot> m_collectionFloated;
    std::shared_ptr<cFloatedSlot> m_friendsFloated;
};
