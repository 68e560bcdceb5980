// cPageBaseUpgradeSub: one branch of the current world's base upgrades in the shop's
// base-upgrades column: one level button per node (numbered in pre-order, as the profile keys
// are) over a fading background; it keeps the selected node, buys its next level with stars,
// finishes a timed item's reload for stars and opens the children of a completed node.
#pragma once

#include "vector2.h"

#include <memory>
#include <string>
#include <vector>

class cBaseUpgradeLevelButton;
class cBaseUpgradeNode;
class guiImageBackground;
class guiManager;

namespace Engine
{
    class iXML;
}

class cPageBaseUpgradeSub
{
public:
    // The background, then a button per node of the branch when the page node has
    // "base_upgrades"; every widget at the origin, hidden, with its fades ended.
    cPageBaseUpgradeSub(int branch, Engine::iXML* page, const Engine::cVector2& origin);
    virtual ~cPageBaseUpgradeSub();

    cPageBaseUpgradeSub(const cPageBaseUpgradeSub&) = delete;
    cPageBaseUpgradeSub& operator=(const cPageBaseUpgradeSub&) = delete;

    // Shows or hides the branch (without fades when instant); showing selects the root. From
    // the second showing on the root's activation clears the branch's new mark.
    virtual void setShown(bool shown, bool instant);
    virtual void draw();
    // True when a node was pressed this frame (the selection moved to it).
    virtual bool update(float dt);

    cBaseUpgradeNode* getSelectedNode() const;
    const std::wstring& getSelectedTitle() const;
    const std::wstring& getSelectedDescription(int level) const;
    cBaseUpgradeLevelButton* getSelectedButton() const;
    void setOffset(const Engine::cVector2& origin);
    // Buys the next level of the selected node; false when it is locked or complete, or the
    // stars are short (then the shop's delayed request for the conversion page is armed).
    bool buySelected();
    // Buys the selected node's next level with coins, with the missing levels of its ancestors.
    bool buySelectedWithCoins();
    // Pays the stars that end the selected timed item's reload (branches B and D, level 1 up).
    bool accelerateSelected();
    // True when the node and every subtree below it are bought up to their last level.
    bool isComplete(const cBaseUpgradeNode* node) const;

    bool isShown() const { return m_shown; }
    int getBranch() const { return m_branch; }
    int getSelectedIndex() const { return m_selected; }
    int getLevelCount() const { return m_count; }
    cBaseUpgradeLevelButton* getLevelButton(int index) const;
    guiImageBackground* getBackground() const { return m_backgrounds.empty() ? nullptr : m_backgrounds.front(); }

private:
    void addLevelButtons(cBaseUpgradeNode* node, Engine::iXML* upgrades);
    cBaseUpgradeLevelButton* findButton(const cBaseUpgradeNode* node) const;
    void select(int index);
    const char* levelKey(int index) const;
    // The purchase reports and counter, then the children opened when the node is complete.
    void afterPurchase(cBaseUpgradeLevelButton* button, int level);

    bool m_shown = false;
    int m_branch = 0;
    int m_selected = 0;
    int m_count = 0;
    int m_showings = 0;
    std::unique_ptr<guiManager> m_widgets;
    std::vector<guiImageBackground*> m_backgrounds;
};
