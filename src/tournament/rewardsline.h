// Reward items by type (0 stars, 2 coins, 3 rank rise, 4-9 supplies 1-6, 10 sharing bonus) in one
// row centred on the line's position, in type order; items whose count is 0 are hidden.
#pragma once

#include "ui/guiunion.h"

#include <map>
#include <string>

class cRewardItem;

namespace Engine
{
    class iXML;
}

class cRewardsLine : public guiUnion
{
public:
    // Reward types and the first supply's type.
    static constexpr int kStars = 0;
    static constexpr int kCoins = 2;
    static constexpr int kRankRise = 3;
    static constexpr int kFirstSupply = 4;
    static constexpr int kShareBonus = 10;

    // A union of that command loaded from the element (its "reward" children become items),
    // then "delta".
    cRewardsLine(int command, Engine::iXML* element);

    // The union's keys and children, then "delta".
    void load(Engine::iXML* node) override;
    // The union's widgets, and a cRewardItem for a "reward" element (filed under its "type",
    // default -1; a later item of a type replaces the earlier one in the table).
    guiObject* createChild(Engine::iXML* node, const std::string& type) override;
    // The union's, keeping the items' table to the children that remain.
    guiObject* removeChild(int id) override;
    void removeAllChildren() override;

    // Shows the item of the type only for a count other than 0, with that count; a type the
    // line has no item for does nothing.
    virtual void setReward(int type, int count, bool isSigned);
    // Hides every item and sets its count to 0.
    virtual void clearRewards();
    // Places the visible items (see the line and the table).
    virtual void arrange();

    // The item of a type, or null.
    cRewardItem* getItem(int type) const;
    float getDelta() const { return m_delta; }

protected:
    // "delta" of the element; 0 when absent.
    void readDelta(Engine::iXML* node);

    std::map<int, cRewardItem*> m_items;
    float m_delta = 0.0f;
};
