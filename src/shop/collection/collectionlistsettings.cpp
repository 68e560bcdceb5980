// The settings the collections lists read alike.
#include "shop/collection/collectionlistsettings.h"

#include "common/gamestate.h"
#include "common/profilekeys.h"
#include "common/readranges.h"
#include "boundedconvert.h"
#include "convert.h"
#include "gfx/gfxrenderer.h"
#include "gfx/gfxsprite.h"
#include "shop/collection/towerslistcontrol.h"
#include "xml/xml.h"

#include <string>

namespace
{
    // Both coordinates start at 0, which is what remains for one the parser does not write. The
    // accepted range is symmetric, so negative offsets are valid.
    Engine::cVector2 readPoint(Engine::iXML* node, const char* key)
    {
        float values[2] = {0.0f, 0.0f};
        wstringToFloat2Within(values, node->getAttribute(key), -readRanges::kMostScreenUnits, readRanges::kMostScreenUnits);
        return Engine::cVector2(values[0], values[1]);
    }
}

void loadTowerIconSettings(Engine::iXML* world, const sTowerIconSettings& settings)
{
    Engine::iXML* proto = nullptr;
    // Returns before anything is assigned, so the caller keeps its previous sprite and points.
    if (!world || !world->getChild("tower_icon_proto", proto) || !proto)
        return;
    // The struct is const but its members are references, so these assignments change the caller's
    // own variables.
    settings.proto = std::make_unique<gfxSprite>(proto, "slot");
    settings.rankDelta = readPoint(proto, "rank_delta");
    settings.rankIconDelta = readPoint(proto, "rank_icon_delta");
    settings.slotSize = readPoint(proto, "slot_size");
}

void initAdditionalSlotFlags(int notBought)
{
    cGameState* state = getGameState();
    const char* key = getProfileKeyName(kKeyHeroTowersAdditional);
    // Flags already stored are left alone, since overwriting them would lose the record of bought
    // slots.
    if (!state || !std::string(state->getString(key, "")).empty())
        return;
    std::string flags;
    // Each slot adds a zero and a space, so 3 gives "0 0 0 ", in which countBoughtFlags finds no
    // bought slot.
    for (int i = 0; i < notBought; ++i)
        flags += "0 ";
    state->setString(key, flags.c_str());
}

void placeInScreen(cTowersListControl& list)
{
    const int screen[2] = {gfxRenderer::getScreenWidth(), gfxRenderer::getScreenHeight()};
    // The list gets the screen's centre along with its size: a 1024 by 768 screen gives the point
    // (512, 384).
    list.placeInParent(Engine::cVector2(static_cast<float>(screen[0]) * 0.5f, static_cast<float>(screen[1]) * 0.5f), screen);
}
