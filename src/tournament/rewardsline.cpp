// The reward line: reward items by type, shown by count and centred in one row.
#include "tournament/rewardsline.h"

#include "common/readranges.h"

#include "boundedconvert.h"
#include "convert.h"
#include "tournament/rewarditem.h"
#include "xml/xml.h"

#include <limits>

// Keeps a row of reward items that are created while the layout loads and indexed by their type.
// The union holds the items as children, and m_items only points at them, so loading and removal
// must keep the two in step. Callers clear the line, set counts by type, then call arrange,
// because changing a count doesn't move anything.
cRewardsLine::cRewardsLine(int command, Engine::iXML* element) : guiUnion(command)
{
    cRewardsLine::load(element);
}

void cRewardsLine::load(Engine::iXML* node)
{
    if (!node)
        return;
    // The union deletes every child it built before; their entries go with them.
    m_items.clear();
    guiUnion::load(node);
    readDelta(node);
}

void cRewardsLine::readDelta(Engine::iXML* node)
{
    // Reset first, so a reload doesn't inherit the spacing of the previous layout.
    m_delta = 0.0f;
    wstringToFloatWithin(m_delta, node->getAttribute("delta"), -readRanges::kMostScreenUnits, readRanges::kMostScreenUnits);
}

guiObject* cRewardsLine::createChild(Engine::iXML* node, const std::string& type)
{
    // The union gets the first try at every type; only what it doesn't build can become a reward
    // item.
    if (guiObject* widget = guiUnion::createChild(node, type))
        return widget;
    if (type != "reward" || !node)
        return nullptr;
    int rewardType = -1;
    // A kind compared only for equality.
    wstringToIntWithin(rewardType, node->getAttribute("type"), std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    cRewardItem* item = new cRewardItem(getNextChildId(), node);
    // When two items share a type, the later one takes the entry, and setReward no longer reaches
    // the earlier.
    m_items[rewardType] = item;
    return item;
}

guiObject* cRewardsLine::removeChild(int id)
{
    guiObject* child = guiUnion::removeChild(id);
    // Searches by pointer because the map is keyed by reward type, not by child id.
    std::erase_if(m_items, [child](const auto& entry) { return entry.second == child; });
    return child;
}

void cRewardsLine::removeAllChildren()
{
    m_items.clear();
    guiUnion::removeAllChildren();
}

cRewardItem* cRewardsLine::getItem(int type) const
{
    const auto found = m_items.find(type);
    return found == m_items.end() ? nullptr : found->second;
}

void cRewardsLine::setReward(int type, int count, bool isSigned)
{
    cRewardItem* item = getItem(type);
    if (!item)
        return;
    // A zero count hides the item, while a negative one stays visible. Types the layout lacks are
    // ignored above.
    item->setVisible(count != 0);
    item->setCount(count, isSigned);
}

void cRewardsLine::clearRewards()
{
    for (const auto& [type, item] : m_items)
    {
        item->setVisible(false);
        item->setCount(0, false);
    }
}

void cRewardsLine::arrange()
{
    int visible = 0;
    for (const auto& entry : m_items)
        visible += entry.second->isVisible() ? 1 : 0;
    const Engine::cVector2 origin = getPosition();
    // Centres the visible items on the line's own x. With three visible, m_delta 60 and x 200, the
    // first sits at 200 - 2 * 60 * 0.5 = 140, the others at 200 and 260. Hidden items take no
    // slot.
    float x = origin.x - static_cast<float>(visible - 1) * m_delta * 0.5f;
    for (const auto& [type, item] : m_items)
    {
        if (!item->isVisible())
            continue;
        item->setPosition(Engine::cVector2(x, origin.y));
        x += m_delta;
    }
}
