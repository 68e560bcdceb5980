// cPageTowerSub: the upgrade tree of one tower family in the shop's towers column: one level
// button per node of the family's tree over a fading background; it keeps the selected level and
// buys its next sub-level with stars.
#pragma once

#include "shop/shoptreepage.h"

class cNode;
class cTowerLevelButton;

class cPageTowerSub : public cShopTreePage
{
public:
    // The background, then a button per node of the family's tree when the page node has
    // "towers"; every widget placed at the origin, hidden, with its fades ended.
    cPageTowerSub(int family, Engine::iXML* page, const Engine::cVector2& origin);

    // The selected level's node; none without level buttons.
    cNode* getSelectedNode() const;
    cTowerLevelButton* getSelectedButton() const;
    // Buys the next sub-level of the selected level; false when there is nothing to buy or the
    // stars are short (then the shop's delayed request for the conversion page is armed).
    bool buySelected();
    // True when the level and both subtrees below it are bought up to their last sub-level.
    bool isComplete(const cNode* node) const;

    int getFamily() const { return m_family; }
    // The level button of a pre-order index, or null.
    cTowerLevelButton* getLevelButton(int index) const;

protected:
    const char* levelKey(int index) const override;
    int getGroup() const override { return m_family; }

private:
    void addLevelButtons(cNode* node, Engine::iXML* towers);
    // The button showing a node, or null.
    cTowerLevelButton* findButton(const cNode* node) const;

    int m_family = 0;
};
