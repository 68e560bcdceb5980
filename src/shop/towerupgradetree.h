// cPageTowerSub: the upgrade tree of one tower family in the shop's towers column: one level
// button per node of the family's tree (numbered in pre-order, as the profile keys are) over a
// fading background; it keeps the selected level and buys its next sub-level with stars.
#pragma once

#include "vector2.h"

#include <memory>
#include <string>
#include <vector>

class cNode;
class cTowerLevelButton;
class guiImageBackground;
class guiManager;

namespace Engine
{
    class iXML;
}

class cPageTowerSub
{
public:
    // The background, then a button per node of the family's tree when the page node has
    // "towers"; every widget placed at the origin, hidden, with its fades ended.
    cPageTowerSub(int family, Engine::iXML* page, const Engine::cVector2& origin);
    virtual ~cPageTowerSub();

    cPageTowerSub(const cPageTowerSub&) = delete;
    cPageTowerSub& operator=(const cPageTowerSub&) = delete;

    // Shows or hides the tree (without fades when instant); showing selects the root.
    virtual void setShown(bool shown, bool instant);
    virtual void draw();
    // True when a level was pressed this frame (the selection moved to it).
    virtual bool update(float dt);

    // The selected level's node, title and description for a bought sub-level; none, or empty
    // texts, without level buttons.
    cNode* getSelectedNode() const;
    const std::wstring& getSelectedTitle() const;
    const std::wstring& getSelectedDescription(int level) const;
    cTowerLevelButton* getSelectedButton() const;
    void setOffset(const Engine::cVector2& origin);
    // Buys the next sub-level of the selected level; false when there is nothing to buy or the
    // stars are short (then the shop's delayed request for the conversion page is armed).
    bool buySelected();
    // True when the level and both subtrees below it are bought up to their last sub-level.
    bool isComplete(const cNode* node) const;

    bool isShown() const { return m_shown; }
    int getFamily() const { return m_family; }
    int getSelectedIndex() const { return m_selected; }
    int getLevelCount() const { return m_count; }
    // The level button of a pre-order index, or null.
    cTowerLevelButton* getLevelButton(int index) const;
    guiImageBackground* getBackground() const { return m_backgrounds.empty() ? nullptr : m_backgrounds.front(); }

private:
    void addLevelButtons(cNode* node, Engine::iXML* towers);
    // The button showing a node, or null.
    cTowerLevelButton* findButton(const cNode* node) const;
    void select(int index);
    // The profile key of a level of this family in the current world's shop.
    const char* levelKey(int index) const;

    bool m_shown = false;
    int m_family = 0;
    int m_selected = 0;
    int m_count = 0;
    std::unique_ptr<guiManager> m_widgets;
    std::vector<guiImageBackground*> m_backgrounds;
};
