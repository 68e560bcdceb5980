// What the two collections screens (the shop's collections page and the collections edit view)
// do alike: their three lists read from the screen's element and placed in the screen, updated
// in turn so that one selection remains, and hint 12 for a player without heroes or commanders.
#pragma once

#include "vector2.h"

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
