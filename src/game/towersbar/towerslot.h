// cTowerSlot: one button of the towers bar's tower pane. It shows a tower kind with its price,
// takes a press only while the battle money covers that price (drawn in the disabled look
// otherwise), and carries the base-upgrade badge of "game/towers.xml". cTowerHeroSlotPublic is
// the same button inside a hero slot view, moved by its looks alone.
#pragma once

#include "controls/pricebutton.h"

#include <memory>

class gfxFont;
class gfxSprite;

class cTowerSlot : public cPriceButton
{
public:
    // The price button from the node, then the slot's own parts of the same node.
    cTowerSlot(int id, Engine::iXML* node);
    // The slot's own parts of the parent's named child when present.
    cTowerSlot(int id, Engine::iXML* parent, const char* childName);
    ~cTowerSlot() override;

    void draw() override;
    // Refused (false, no sound) while the money is below the price; else a hovered press is taken
    // and answers true (the bar reacts to the press), a release answers false.
    bool setPressed(bool down) override;
    // The face's anchor; none (0) without a face.
    int getAnchor() override;
    // The disabled price font and the price sprites of the node's children, then the badge; the
    // slot checks the money itself when drawing.
    void load(Engine::iXML* node) override;
    // The price text, also in the disabled price font.
    void setPrice(int price) override;
    // The face's anchored screen point moved right by half the drawn face width; unchanged
    // without a face.
    virtual void getTipPoint(Engine::cVector2& out);

    // True while the battle money covers the price.
    bool isAffordable() const;
    void setTowerKind(int kind) { m_towerKind = kind; }
    int getTowerKind() const { return m_towerKind; }
    void setShowPrice(bool show) { m_showPrice = show; }
    gfxSprite* getBadge() const { return m_badge.get(); }
    gfxFont* getDisabledPriceFont() const { return m_disabledPriceFont.get(); }
    gfxSprite* getPriceSprite() const { return m_priceSprite.get(); }
    gfxSprite* getDisabledPriceSprite() const { return m_disabledPriceSprite.get(); }
    // What the last draw showed: the enabled (true) or the disabled price look.
    bool drewEnabled() const { return m_drewEnabled; }

private:
    void loadOwnParts(Engine::iXML* node);

    bool m_showPrice = true;
    bool m_drewEnabled = true;
    std::unique_ptr<gfxSprite> m_badge;
    int m_towerKind = 0;
    std::unique_ptr<gfxFont> m_disabledPriceFont;
    std::unique_ptr<gfxSprite> m_priceSprite;
    std::unique_ptr<gfxSprite> m_disabledPriceSprite;
};

class cTowerHeroSlotPublic : public cTowerSlot
{
public:
    using cTowerSlot::cTowerSlot;
    // Moves the button's looks to the point (the pressed one by its pressed offset).
    void setPosition(const Engine::cVector2& position) override;
};
