// The goals view's hero deck: its slots from the game state, its buy buttons, and the rebuild
// after a slot was bought elsewhere.
#include "missionselector/missionheroes.h"

#include "common/gamestate.h"
#include "common/herotowerproperties.h"
#include "common/hierarchies.h"
#include "common/profilekeys.h"
#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "gfx/gfxrenderer.h"
#include "gfx/gfxsprite.h"
#include "shop/collection/additionalslots.h"
#include "shop/collection/commandermanagementview.h"
#include "shop/collection/listslots.h"
#include "xml/xml.h"

#include <algorithm>
#include <climits>
#include <string>

namespace
{
    Engine::cVector2 readPoint(Engine::iXML* node, const char* key)
    {
        float values[2] = {0.0f, 0.0f};
        wstringToFloat2Within(values, node->getAttribute(key), -1.0e6f, 1.0e6f);
        return Engine::cVector2(values[0], values[1]);
    }
}

cMissionHeroes::cMissionHeroes() = default;

cMissionHeroes::~cMissionHeroes() = default;

void cMissionHeroes::draw()
{
    if (getGameState())
    {
        const int additional = additionalCount();
        if (additional != m_lastAdditional)
        {
            m_count = heldCount(additional);
            rebuild();
            m_lastAdditional = additional;
        }
    }
    cTowersListControl::draw();
}

void cMissionHeroes::openManagementView(cCommanderManagementView* view, const cHeroTowerProperties* tower, int index)
{
    // The goals view passes no view; the deck's heroes are written back to their slots.
    if (!view || !tower)
        return;
    const int mode = cCommanderManagementView::kFromDeck;
    const bool panelFlag = true;
    view->setHero(*tower, &mode, &index, &panelFlag);
    view->show();
}

void cMissionHeroes::load(Engine::iXML* node)
{
    Engine::iXML* world = findNodeForCurrentWorld(node);
    if (!world)
        return;
    cTowersListControl::load(world);

    cGameState* state = getGameState();
    const char* flagsKey = getProfileKeyName(kKeyHeroTowersAdditional);
    if (state && std::string(state->getString(flagsKey, "")).empty())
    {
        std::string flags;
        for (int i = static_cast<int>(m_slotsTotal) - m_count; i > 0; --i)
            flags += "0 ";
        state->setString(flagsKey, flags.c_str());
    }
    m_baseCount = m_count;
    m_count = heldCount(additionalCount());

    Engine::iXML* proto = nullptr;
    if (world->getChild("tower_icon_proto", proto) && proto)
    {
        m_towerIconProto = std::make_unique<gfxSprite>(proto, "slot");
        m_rankDelta = readPoint(proto, "rank_delta");
        m_rankIconDelta = readPoint(proto, "rank_icon_delta");
        m_slotSize = readPoint(proto, "slot_size");
    }
    const int screen[2] = {gfxRenderer::getScreenWidth(), gfxRenderer::getScreenHeight()};
    placeInParent(Engine::cVector2(static_cast<float>(screen[0]) * 0.5f, static_cast<float>(screen[1]) * 0.5f), screen);
    m_node = node;
}

int cMissionHeroes::additionalCount()
{
    cGameState* state = getGameState();
    if (!state)
        return 0;
    // One flag per purchasable slot, each a digit and a space: the number read at every second
    // character; one that is not a number counts as not bought.
    const std::string flags = state->getString(getProfileKeyName(kKeyHeroTowersAdditional), "");
    int count = 0;
    for (size_t at = 0; at < flags.size() && count < kMostDeckSlots; at += 2)
    {
        // A flag compared only for equality with 1: the digits up to the next blank.
        const size_t end = flags.find(' ', at);
        int flag = 0;
        stringToIntWithin(flag, flags.substr(at, end == std::string::npos ? std::string::npos : end - at), INT_MIN, INT_MAX);
        count += flag == 1 ? 1 : 0;
    }
    return count;
}

int cMissionHeroes::heldCount(int additional) const
{
    // An edited profile may mark more slots bought than the deck has: the view shows the slots
    // there are (the ones in use always).
    const int most = std::max(static_cast<int>(m_slotsTotal), m_baseCount);
    return std::clamp(m_baseCount + std::max(additional, 0), 0, most);
}

void cMissionHeroes::rebuild()
{
    if (!m_list || !m_node)
        return;
    m_list->clear();
    cGameState* state = getGameState();
    if (!state)
        return;
    for (int slotNumber = 1; slotNumber <= m_count; ++slotNumber)
    {
        cHeroTowerProperties& tower = state->getSlotHeroTower(slotNumber);
        if (tower.m_kind != -1)
            m_hasHero = true;
        Engine::iXML* world = findWorldNode(m_node, tower.m_shopNumber);
        auto* slot = new cHeroDeckTowerSlot(this, slotNumber, world, m_rankIconDelta, m_rankDelta);
        slot->setTower(&tower);
        slot->setBackground(m_towerIconProto.get());
        slot->setListIndex(static_cast<int>(m_list->getItemCount()));
        m_list->addItem(slot);
    }
    Engine::iXML* world = findNodeForCurrentWorld(m_node);
    Engine::iXML* additional = nullptr;
    if (!world || !world->getChild("additional_slot", additional) || !additional)
        return;
    for (int id = m_count + 1; id <= static_cast<int>(m_slotsTotal); ++id)
        m_list->addItem(new cAdditionalSlotInMissionGoalView(id, additional, "slot"));
}
