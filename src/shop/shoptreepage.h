// cShopTreePage: what the shop's upgrade trees share: one level button per node (numbered in
// pre-order, as the profile keys are) over a fading background, the selected level, showing and
// hiding with or without fades, and what follows a purchase (its reports and, once a level is
// complete, the unlock of the levels below it). The tower families and the base-upgrade branches
// derive from it and keep their nodes.
#pragma once

#include "vector2.h"

#include <memory>
#include <string>
#include <vector>

class cShopLevelButton;
class guiImageBackground;
class guiManager;

namespace Engine
{
    class iXML;
}

class cShopTreePage
{
public:
    virtual ~cShopTreePage();

    cShopTreePage(const cShopTreePage&) = delete;
    cShopTreePage& operator=(const cShopTreePage&) = delete;

    // Shows or hides the tree (without fades when instant); showing selects the root.
    virtual void setShown(bool shown, bool instant);
    virtual void draw();
    // True when a level was pressed this frame (the selection moved to it).
    virtual bool update(float dt);

    // The selected level's title and description for a bought level; empty texts without
    // level buttons.
    const std::wstring& getSelectedTitle() const;
    const std::wstring& getSelectedDescription(int level) const;
    void setOffset(const Engine::cVector2& origin);

    bool isShown() const { return m_shown; }
    int getSelectedIndex() const { return m_selected; }
    int getLevelCount() const { return m_count; }
    guiImageBackground* getBackground() const { return m_backgrounds.empty() ? nullptr : m_backgrounds.front(); }

protected:
    // The page node's "background".
    explicit cShopTreePage(Engine::iXML* page);

    // The id of the next level button.
    int nextButtonId() const;
    // Takes the next level's button.
    void addButton(cShopLevelButton* button);
    // The page's selection settings on every level, then every widget placed at the origin,
    // hidden, with its fades ended.
    void finishLayout(Engine::iXML* page, const Engine::cVector2& origin);
    // The level button of a pre-order index, or null.
    cShopLevelButton* getButton(int index) const;
    // The pre-order index of a level button of this tree.
    int indexOf(const cShopLevelButton* button) const;
    void select(int index);
    // After the selected level rose to level: "buy_upgrade" (world, group, index and level) and
    // the purchase count; when that completed the level, every child level unlocks (stored as
    // level 0) and the first of them is selected.
    void afterPurchase(cShopLevelButton* button, int level, bool completed, const std::vector<cShopLevelButton*>& children);
    // The profile key of a level of this tree in the current world's shop.
    virtual const char* levelKey(int index) const = 0;
    // The family or branch number the reports name.
    virtual int getGroup() const = 0;
    // Called once a level button has been shown or hidden.
    virtual void onLevelShown(cShopLevelButton*) {}

    bool m_shown = false;
    int m_selected = 0;
    int m_count = 0;
    std::unique_ptr<guiManager> m_widgets;
    std::vector<guiImageBackground*> m_backgrounds;
};
