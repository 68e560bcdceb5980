// cBaseUpgradeLevelButton: one node of a base-upgrade branch in the shop's base-upgrades column:
// the node's perk icon (grey while locked), a rank icon per bought level, its title and
// descriptions with the game data's numbers filled in, the arrow to the next levels, the selection
// frame, the reload of a timed item and, on a branch root the player has not looked at, the new
// marker; it fades with its page and answers on press.
#pragma once

#include "gui/guibutton.h"

#include <memory>
#include <string>

class cBaseUpgradeNode;
class cRadialProgressBar;
class gfxAnimation2;
class gfxSprite;
class guiUnion;

class cBaseUpgradeLevelButton : public guiButton
{
public:
    // The button from the parent's child of that name (the page's "base_upgrades" node and the
    // node's "icon_name"), its texts and looks; stores the id on the node. A child without a
    // sprite is traced and leaves a button that draws nothing and takes no click.
    cBaseUpgradeLevelButton(int id, cBaseUpgradeNode* node, Engine::iXML* parent, const std::string& childName, bool root);
    ~cBaseUpgradeLevelButton() override;

    // Nothing while transparent, nor for the root of a hidden branch.
    void draw() override;
    int update(float dt) override;
    // Fades in (at once when instant; a root never fades); a new root marks its branch seen.
    void activate() override;
    void deactivate() override;
    // False while the branch is hidden.
    bool isInside(const Engine::cVector2& point) override;
    // The button's own handling; pressing a root marks its branch seen; a click in every case.
    bool setPressed(bool down) override;

    // Replaces the first "%d" of descriptions 1 .. count-1 (up to the node's last sub-level)
    // with the game data's number for the node's branch.
    virtual void fillDescriptions(const cBaseUpgradeNode* node, int count);
    // The page's shared settings: "selection", "rank_delta" and the "particles" names.
    virtual void loadSelection(Engine::iXML* page);
    virtual void setSelected(bool selected) { m_selected = selected; }
    // The unlock effect and sound at the button, then level 0 without effects.
    virtual void playUnlock();
    // Stores the level on the node; above 0 and with effects, the star effect and sound.
    virtual void setLevel(int level, bool effects);
    virtual cBaseUpgradeNode* getNode() const { return m_node; }
    virtual const std::wstring& getTitle() const { return m_title; }
    // Slot 0 for -1 and 0, then 1, 2, and 3 for 3 and above.
    virtual const std::wstring& getDescription(int level) const;
    virtual void getStarPosition(int index, Engine::cVector2& out);

    // The timed item slot of a node of branch B or D: its "base_upgrade_name" "level_1" ..
    // "level_4" gives 0 .. 3; any other name its place in the branch (B: depth - 1, D: the
    // root's child index), 0 elsewhere.
    static int itemSlot(const cBaseUpgradeNode* node);

    void setProgress(float value);
    void setInstant(bool instant) { m_instant = instant; }
    void setNew(bool isNew) { m_isNew = isNew; }

    bool isSelected() const { return m_selected; }
    bool isRoot() const { return m_alwaysShown; }
    bool isActive() const { return m_active; }
    bool isReloading() const { return m_reloading; }
    float getFadeAlpha() const { return m_alpha; }
    int getFadeState() const { return m_fadeState; }
    // The level on the node (-1 without a node).
    int getLevel() const;
    bool hasSprite() const { return m_normalLayer != nullptr; }
    // True for a branch root whose branch the player has not looked at yet.
    bool showsNewMarker() const;
    gfxSprite* getGrayedSprite() const { return m_grayedSprite.get(); }
    gfxSprite* getNewMarker() const { return m_newMarker.get(); }
    gfxAnimation2* getShopIcon() const { return m_shopIcon; }
    gfxAnimation2* getRankIcon() const { return m_rankIcon; }
    cRadialProgressBar* getProgressBar() const { return m_progressBar.get(); }
    guiUnion* getParticles() const { return m_particles.get(); }

private:
    void applyAlpha();
    Engine::cVector2 screenPoint();
    // Sets the branch's "BASE_UPGRADES_NEW_SHOP_ICON_%d" to 1 and saves, once.
    void markSeen();
    void updateReload();

    cBaseUpgradeNode* m_node = nullptr;
    bool m_alwaysShown = false;
    bool m_selected = false;
    bool m_active = false;
    bool m_instant = false;
    int m_fadeState = 0;
    float m_alpha = 1.0f;
    Engine::cVector2 m_rankDelta;
    std::wstring m_title;
    std::wstring m_descriptions[4];
    std::unique_ptr<gfxSprite> m_grayedSprite;
    std::unique_ptr<gfxSprite> m_selectionSprite;
    std::unique_ptr<gfxAnimation2> m_arrow;
    bool m_reloading = false;
    std::unique_ptr<cRadialProgressBar> m_progressBar;
    std::string m_starsEffect;
    std::string m_iconsEffect;
    gfxAnimation2* m_shopIcon = nullptr;
    gfxAnimation2* m_rankIcon = nullptr;
    std::unique_ptr<guiUnion> m_particles;
    std::unique_ptr<gfxSprite> m_newMarker;
    bool m_isNew = false;
};
