// The rank icons beside the base-upgrades column's buy button.
#include "shop/baseupgradestars.h"

#include "common/baseupgradeshierarchy.h"
#include "common/gamestate.h"
#include "common/perks.h"
#include "common/worldtable.h"
#include "convert.h"
#include "gfx/gfxanimation.h"
#include "shop/towerscolumn_stars.h"
#include "xml/xml.h"

namespace
{
    constexpr int kBigRankIcon = 2;
}

cBaseUpgradeStars::cBaseUpgradeStars(int id, Engine::iXML* parent, const char* childName) : guiObject(id)
{
    Engine::iXML* node = nullptr;
    if (!parent || !parent->getChild(childName, node) || !node)
        return;
    wstringToFloat(m_depth, node->getAttribute("deep"));
    wstringToFloat(m_delta, node->getAttribute("delta"));
    float position[2] = {0.0f, 0.0f};
    if (wstringToFloat2(position, node->getAttribute("position")))
        m_position = Engine::cVector2(position[0], position[1]);
    wstringToUInt(m_align, node->getAttribute("align"));
}

cBaseUpgradeStars::~cBaseUpgradeStars() = default;

void cBaseUpgradeStars::setStars(const cBaseUpgradeNode* node, int first, int count)
{
    m_first = first;
    m_end = first + count;
    m_icon = nullptr;
    const cPerks* perks = getPerks();
    const cGameState* state = getGameState();
    if (perks && node)
        m_icon = perks->getRankIcon(node->getIconName(), static_cast<unsigned>(getWorldShopNumber(state ? state->getCurrentWorld() : 0)),
                                    kBigRankIcon);
}

void cBaseUpgradeStars::draw()
{
    if (m_icon)
        m_icon->setAlpha(1.0f);
    drawRankRow(m_icon, m_first, m_end, m_align, m_delta, m_position.x + m_offset.x, m_position.y + m_offset.y);
}
