// cPageTowerSub: the upgrade tree of one tower family in the shop's towers column: one level
// button per node of the family's tree over a fading background; it keeps the selected level and
// buys its next sub-level with stars.
#pragma once

#include "shop/upgradescolumnbase.h"

class cNode;
class cTowerLevelButton;

extern template class cUpgradeTreePage<cNode, cTowerLevelButton>;

class cPageTowerSub : public cUpgradeTreePage<cNode, cTowerLevelButton>
{
public:
    // The background, then a button per node of the family's tree when the page node has
    // "towers"; every widget placed at the origin, hidden, with its fades ended.
    cPageTowerSub(int family, Engine::iXML* page, const Engine::cVector2& origin);

    int getFamily() const { return m_family; }

protected:
    const char* levelKey(int index) const override;
    int getGroup() const override { return m_family; }
    // A tower node's bought sub-level is its max sub-level; its last is its top level.
    int getBoughtLevel(const cNode* node) const override;
    int getLastLevel(const cNode* node) const override;

private:
    int m_family = 0;
};
