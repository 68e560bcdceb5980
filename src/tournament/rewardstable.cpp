// The reward table: the reward items in a centred grid, row by row in type order.
#include "tournament/rewardstable.h"

#include "common/readranges.h"

#include "boundedconvert.h"
#include "convert.h"
#include "tournament/rewarditem.h"
#include "xml/xml.h"

#include <algorithm>

cRewardsTable::cRewardsTable(int command, Engine::iXML* element) : cRewardsLine(command, element)
{
    cRewardsTable::load(element);
}

void cRewardsTable::load(Engine::iXML* node)
{
    if (!node)
        return;
    cRewardsLine::load(node);
    m_deltaY = 0.0f;
    m_rows = 0;
    m_columns = 0;
    wstringToFloatWithin(m_deltaY, node->getAttribute("deltaY"), -readRanges::kMostScreenUnits, readRanges::kMostScreenUnits);
    wstringToUIntWithin(m_rows, node->getAttribute("rows"), 0, readRanges::kMostMenuItems);
    wstringToUIntWithin(m_columns, node->getAttribute("columns"), 0, readRanges::kMostMenuItems);
}

void cRewardsTable::arrange()
{
    // A grid without rows or columns still has one; the centring below is done in signed
    // arithmetic so it cannot wrap.
    const int rows = static_cast<int>(std::max(m_rows, 1u));
    const int columns = static_cast<int>(std::max(m_columns, 1u));
    const Engine::cVector2 origin = getPosition();
    const float x0 = origin.x - static_cast<float>(columns - 1) * m_delta * 0.5f;
    float x = x0;
    float y = origin.y - static_cast<float>(rows - 1) * m_deltaY * 0.5f;
    int column = 0;
    int row = 0;
    for (const auto& [type, item] : m_items)
    {
        if (!item->isVisible())
            continue;
        if (row >= rows)
        {
            item->setVisible(false);
            continue;
        }
        item->setPosition(Engine::cVector2(x, y));
        x += m_delta;
        if (++column == columns)
        {
            ++row;
            column = 0;
            y += m_deltaY;
            x = x0;
        }
    }
}
