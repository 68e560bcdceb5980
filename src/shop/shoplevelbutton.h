// cShopLevelButton: what every node of an upgrade tree in the shop shares: the node's perk icon
// (its grey layer while locked), a rank icon per bought level, the title and descriptions, the
// arrow to the next levels, the selection frame and the particles; it fades with its page and
// answers on press. The tower and base-upgrade levels derive from it and keep their node.
#pragma once

#include "gui/guibutton.h"

#include <memory>
#include <string>

class gfxAnimation2;
class gfxSprite;
class guiUnion;

class cShopLevelButton : public guiButton
{
public:
    // The button from the parent's child of that name, its texts and looks, the perk icons of
    // iconName; what names the kind of level in the trace of a child without a sprite (which
    // leaves a button that draws nothing and takes no click).
    cShopLevelButton(int id, Engine::iXML* parent, const std::string& childName, bool root, const std::string& iconName,
                     const char* what);
    ~cShopLevelButton() override;

    // Nothing while transparent, nor for the root of a hidden family or branch.
    void draw() override;
    int update(float dt) override;
    // Fades in (at once when instant; a root never fades).
    void activate() override;
    // Fades out (at once when instant; a root never fades).
    void deactivate() override;
    // False while the level's family or branch is hidden.
    bool isInside(const Engine::cVector2& point) override;
    // The button's own handling, then a click in every case: the level answers on press.
    bool setPressed(bool down) override;

    // The page's shared settings: "selection", "rank_delta" and the "particles" names.
    virtual void loadSelection(Engine::iXML* page);
    virtual void setSelected(bool selected) { m_selected = selected; }
    // The unlock effect and sound at the button, then level 0 without effects.
    virtual void playUnlock();
    // Stores the bought level on the node; above 0 and with effects, the star effect and sound
    // at that level's rank icon.
    virtual void setLevel(int level, bool effects);
    virtual const std::wstring& getTitle() const { return m_title; }
    // The text for a bought level: slot 0 for -1 and 0, slot 1, 2, then 3 for 3 and above.
    virtual const std::wstring& getDescription(int level) const;
    // The screen point of rank icon index: three icons centred on the rank row's base point.
    virtual void getStarPosition(int index, Engine::cVector2& out);
    // The bought level on the node (-1 without a node).
    virtual int getLevel() const = 0;

    bool isSelected() const { return m_selected; }
    bool isRoot() const { return m_alwaysShown; }
    bool isActive() const { return m_active; }
    void setInstant(bool instant) { m_instant = instant; }
    float getFadeAlpha() const { return m_alpha; }
    // 0 idle, 1 fading in, 2 fading out.
    int getFadeState() const { return m_fadeState; }
    // True when the button has a sprite and so is placed, drawn and clickable.
    bool hasSprite() const { return m_normalLayer != nullptr; }
    gfxSprite* getGrayedSprite() const { return m_grayedSprite.get(); }
    gfxAnimation2* getShopIcon() const { return m_shopIcon; }
    gfxAnimation2* getRankIcon() const { return m_rankIcon; }
    gfxAnimation2* getArrow() const { return m_arrow.get(); }
    guiUnion* getParticles() const { return m_particles.get(); }
    const std::string& getStarsEffect() const { return m_starsEffect; }
    const std::string& getIconsEffect() const { return m_iconsEffect; }

protected:
    // Writes the level on the node.
    virtual void storeLevel(int level) = 0;
    // The level at which the node is complete: the arrow shows its first frame there.
    virtual int getCompleteLevel() const = 0;
    // Drawn over the button, below the particles and rank icons; px, py the button's pixel.
    virtual void drawOverButton(float /*px*/, float /*py*/) {}
    // Drawn last, whatever the level.
    virtual void drawOnTop(float /*px*/, float /*py*/) {}

    // The layout element of the level (null when the parent has none).
    Engine::iXML* m_element = nullptr;
    // How many of the four descriptions the layout gave.
    int m_descriptionCount = 0;
    bool m_alwaysShown = false;
    bool m_active = false;
    std::wstring m_descriptions[4];

private:
    // The alpha on the frame, the rank icon and the button's layers.
    void applyAlpha();
    // The current sprite's position plus the origin, anchored to the screen.
    Engine::cVector2 screenPoint();

    bool m_selected = false;
    bool m_instant = false;
    int m_fadeState = 0;
    float m_alpha = 1.0f;
    Engine::cVector2 m_rankDelta;
    std::wstring m_title;
    std::unique_ptr<gfxSprite> m_grayedSprite;
    std::unique_ptr<gfxSprite> m_selectionSprite;
    std::unique_ptr<gfxAnimation2> m_arrow;
    std::string m_starsEffect;
    std::string m_iconsEffect;
    gfxAnimation2* m_shopIcon = nullptr;
    gfxAnimation2* m_rankIcon = nullptr;
    std::unique_ptr<guiUnion> m_particles;
};
