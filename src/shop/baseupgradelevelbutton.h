// cBaseUpgradeLevelButton: one node of a base-upgrade branch in the shop's base-upgrades column:
// the node's perk icon (grey while locked), a rank icon per bought level, its title and
// descriptions with the game data's numbers filled in, the arrow to the next levels, the selection
// frame, the reload of a timed item and, on a branch root the player has not looked at, the new
// marker; it fades with its page and answers on press.
#pragma once

#include "shop/shoplevelbutton.h"

class cBaseUpgradeNode;
class cRadialProgressBar;

class cBaseUpgradeLevelButton : public cShopLevelButton
{
public:
    // The button from the parent's child of that name (the page's "base_upgrades" node and the
    // node's "icon_name"), its texts and looks; stores the id on the node. A child without a
    // sprite is traced and leaves a button that draws nothing and takes no click.
    cBaseUpgradeLevelButton(int id, cBaseUpgradeNode* node, Engine::iXML* parent, const std::string& childName, bool root);
    ~cBaseUpgradeLevelButton() override;

    // The fade and the reload of a timed item.
    int update(float dt) override;
    // Fades in (at once when instant; a root never fades); a new root marks its branch seen.
    void activate() override;
    // The button's own handling; pressing a root marks its branch seen; a click in every case.
    bool setPressed(bool down) override;

    // Replaces the first "%d" of descriptions 1 .. count-1 (up to the node's last sub-level)
    // with the game data's number for the node's branch.
    virtual void fillDescriptions(const cBaseUpgradeNode* node, int count);
    virtual cBaseUpgradeNode* getNode() const { return m_node; }
    // The level on the node (-1 without a node).
    int getLevel() const override;

    // The timed item slot of a node of branch B or D: its "base_upgrade_name" "level_1" ..
    // "level_4" gives 0 .. 3; any other name its place in the branch (B: depth - 1, D: the
    // root's child index), 0 elsewhere.
    static int itemSlot(const cBaseUpgradeNode* node);

    void setProgress(float value);
    void setNew(bool isNew) { m_isNew = isNew; }

    bool isReloading() const { return m_reloading; }
    // True for a branch root whose branch the player has not looked at yet.
    bool showsNewMarker() const;
    gfxSprite* getNewMarker() const { return m_newMarker.get(); }
    cRadialProgressBar* getProgressBar() const { return m_progressBar.get(); }

protected:
    void storeLevel(int level) override;
    int getCompleteLevel() const override;
    // The reload's progress while a timed item reloads.
    void drawOverButton(float px, float py) override;
    // The new marker on an unseen branch root.
    void drawOnTop(float px, float py) override;

private:
    // Sets the branch's "BASE_UPGRADES_NEW_SHOP_ICON_%d" to 1 and saves, once.
    void markSeen();
    void updateReload();

    cBaseUpgradeNode* m_node = nullptr;
    bool m_reloading = false;
    std::unique_ptr<cRadialProgressBar> m_progressBar;
    std::unique_ptr<gfxSprite> m_newMarker;
    bool m_isNew = false;
};
