// cTowerLevelButton: one node of a tower family's upgrade tree in the shop's towers column: the
// level's frame (grey while locked), the family's shop icon, a rank icon per bought sub-level,
// the arrow to the next levels, the selection frame and the particles; it fades with its page and
// answers on press.
#pragma once

#include "gui/guibutton.h"

#include <memory>
#include <string>

class cNode;
class gfxAnimation2;
class gfxSprite;
class guiUnion;

class cTowerLevelButton : public guiButton
{
public:
    // The button from the parent's child of that name (the family's "towers" node and the node's
    // "icon_name"), its texts and looks; stores the id on the node. A child without a sprite is
    // traced and leaves a button that draws nothing and takes no click.
    cTowerLevelButton(int id, cNode* node, Engine::iXML* parent, const std::string& childName, bool root);
    ~cTowerLevelButton() override;

    // Nothing while transparent, nor for the root of a hidden family.
    void draw() override;
    int update(float dt) override;
    // Fades in (at once when instant; a root never fades).
    void activate() override;
    // Fades out (at once when instant; a root never fades).
    void deactivate() override;
    // False while the level's family is hidden.
    bool isInside(const Engine::cVector2& point) override;
    // The button's own handling, then a click in every case: the level answers on press.
    bool setPressed(bool down) override;

    // The page's shared settings: "selection", "rank_delta" and the "particles" names.
    virtual void loadSelection(Engine::iXML* page);
    virtual void setSelected(bool selected) { m_selected = selected; }
    // The unlock effect and sound at the button, then level 0 without effects.
    virtual void playUnlock();
    // Stores the bought sub-level on the node; above 0 and with effects, the star effect and
    // sound at that sub-level's rank icon.
    virtual void setLevel(int level, bool effects);
    virtual cNode* getNode() const { return m_node; }
    virtual const std::wstring& getTitle() const { return m_title; }
    // The text for a bought sub-level: slot 0 for -1 and 0, slot 1, 2, then 3 for 3 and above.
    virtual const std::wstring& getDescription(int level) const;
    // The screen point of rank icon index: three icons centred on the rank row's base point.
    virtual void getStarPosition(int index, Engine::cVector2& out);

    bool isSelected() const { return m_selected; }
    bool isRoot() const { return m_alwaysShown; }
    bool isActive() const { return m_active; }
    void setInstant(bool instant) { m_instant = instant; }
    float getFadeAlpha() const { return m_alpha; }
    // 0 idle, 1 fading in, 2 fading out.
    int getFadeState() const { return m_fadeState; }
    // The bought sub-level on the node (-1 without a node).
    int getLevel() const;
    // True when the button has a sprite and so is placed, drawn and clickable.
    bool hasSprite() const { return m_normalLayer != nullptr; }
    gfxSprite* getGrayedSprite() const { return m_grayedSprite.get(); }
    gfxAnimation2* getShopIcon() const { return m_shopIcon; }
    gfxAnimation2* getRankIcon() const { return m_rankIcon; }
    gfxAnimation2* getArrow() const { return m_arrow.get(); }
    const std::string& getStarsEffect() const { return m_starsEffect; }
    const std::string& getIconsEffect() const { return m_iconsEffect; }

private:
    // The alpha on the frame, the rank icon and the button's layers.
    void applyAlpha();
    // The current sprite's position plus the origin, anchored to the screen.
    Engine::cVector2 screenPoint();

    cNode* m_node = nullptr;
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
    std::string m_starsEffect;
    std::string m_iconsEffect;
    gfxAnimation2* m_shopIcon = nullptr;
    gfxAnimation2* m_rankIcon = nullptr;
    std::unique_ptr<guiUnion> m_particles;
};
