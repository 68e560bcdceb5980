// What the lists of the collections screens read alike: the tower icon settings of a per-world
// element, the bought-slot flags written when the profile has none, and the screen rectangle
// the lists are placed in.
#pragma once

#include "vector2.h"

#include <memory>

class cTowersListControl;
class gfxSprite;

namespace Engine
{
    class iXML;
}

struct sTowerIconSettings
{
    std::unique_ptr<gfxSprite>& proto;
    Engine::cVector2& rankDelta;
    Engine::cVector2& rankIconDelta;
    Engine::cVector2& slotSize;
};

// "tower_icon_proto" of the element: the background sprite from its "slot" (the old one goes)
// and its "rank_delta", "rank_icon_delta" and "slot_size"; nothing without the child.
void loadTowerIconSettings(Engine::iXML* world, const sTowerIconSettings& settings);
// Writes "hero_towers_additional" as that many "0 " flags when the game state holds none yet.
void initAdditionalSlotFlags(int notBought);
// Places the list in the whole logical screen.
void placeInScreen(cTowersListControl& list);
