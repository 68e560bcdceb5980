// The rank icons beside the shop's buy button.
#include "shop/towerscolumn_stars.h"

#include "common/gamestate.h"
#include "common/perks.h"
#include "common/towershierarchy.h"
#include "common/worldtable.h"
#include "common/readranges.h"
#include "boundedconvert.h"
#include "convert.h"
#include "gfx/gfxanimation.h"
#include "xml/xml.h"

namespace
{
    // Draws a row of rank icons as consecutive frames of one animation. setStars() or
    // setStarsOfIcon() picks the icon and the frame range, and draw() hands them to drawRankRow()
    // with the layout read in the constructor.
    constexpr int kBigRankIcon = 2;
}

void drawRankRow(gfxAnimation2* icon, int first, int end, unsigned align, float delta, float x, float y)
{
    if (!icon)
        return;
    const float width = static_cast<float>(end - first) * delta;
    // For three frames 10 apart the width is 30. Centred, the row starts at x - 15; with align 2
    // it starts at x + 30 and goes on to x + 20 and x + 10, so the first frame is the rightmost.
    if (align == 0)
        x -= width * 0.5f;
    else if (align == 2)
        x += width;
    for (int i = first; i < end; ++i)
    {
        icon->setFrame(i);
        icon->renderAt(x, y);
        x += align == 2 ? -delta : delta;
    }
}

cTowerStars::cTowerStars(int id, Engine::iXML* parent, const char* childName) : guiObject(id)
{
    Engine::iXML* node = nullptr;
    if (!parent || !parent->getChild(childName, node) || !node)
        return;
    wstringToFloatWithin(m_depth, node->getAttribute("deep"), -readRanges::kMostDepth, readRanges::kMostDepth);
    wstringToFloatWithin(m_delta, node->getAttribute("delta"), -readRanges::kMostScreenUnits, readRanges::kMostScreenUnits);
    float position[2] = {m_position.x, m_position.y};
    wstringToFloat2Within(position, node->getAttribute("position"), -readRanges::kMostScreenUnits, readRanges::kMostScreenUnits);
    m_position = Engine::cVector2(position[0], position[1]);
    // 0 centred, 2 drawn leftwards from the right, any other rightwards from the left.
    wstringToUIntWithin(m_align, node->getAttribute("align"), 0, 3);
}

cTowerStars::~cTowerStars() = default;

void cTowerStars::setStars(const cNode* node, int first, int count)
{
    setStarsOfIcon(node ? &node->getIconName() : nullptr, first, count);
}

void cTowerStars::setStarsOfIcon(const std::string* iconName, int first, int count)
{
    m_first = first;
    // The end is exclusive, so a count of 0 gives an empty row.
    m_end = first + count;
    // Cleared first, so a null name or missing perks leaves no icon instead of the previous one.
    m_icon = nullptr;
    const cPerks* perks = getPerks();
    const cGameState* state = getGameState();
    if (perks && iconName)
        m_icon = perks->getRankIcon(*iconName, static_cast<unsigned>(getWorldShopNumber(state ? state->getCurrentWorld() : 0)),
                                    kBigRankIcon);
}

void cTowerStars::draw()
{
    // The icon comes from the perks and is not owned here, so the row sets full alpha itself and
    // does not rely on the value it finds.
    if (m_icon)
        m_icon->setAlpha(1.0f);
    drawRankRow(m_icon, m_first, m_end, m_align, m_delta, m_position.x + m_offset.x, m_position.y + m_offset.y);
}
