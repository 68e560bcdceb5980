// cTowerLevelButton: one node of a tower family's upgrade tree in the shop's towers column: the
// level's frame (grey while locked), the family's shop icon, a rank icon per bought sub-level,
// the arrow to the next levels, the selection frame and the particles; it fades with its page and
// answers on press.
#pragma once

#include "shop/shoplevelbutton.h"

class cNode;

class cTowerLevelButton : public cShopLevelButton
{
public:
    // The button from the parent's child of that name (the family's "towers" node and the node's
    // "icon_name"), its texts and looks; stores the id on the node. A child without a sprite is
    // traced and leaves a button that draws nothing and takes no click.
    cTowerLevelButton(int id, cNode* node, Engine::iXML* parent, const std::string& childName, bool root);

    virtual cNode* getNode() const { return m_node; }
    // The bought sub-level on the node (-1 without a node).
    int getLevel() const override;

protected:
    void storeLevel(int level) override;
    int getCompleteLevel() const override;

private:
    cNode* m_node = nullptr;
};
