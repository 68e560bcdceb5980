// cBaseUpgradeButton: a button of the battle's base-upgrade panels: the supply button's faces,
// back with its reload bar, plus and lock icons, captions, particle and effects, glow and click
// sound, drawn in the panel's order with captions that can be hidden. The battle drives its flags,
// progress and glow; the button draws, tracks the pointer and reports clicks.
#pragma once

#include "controls/packbutton.h"

class cBaseUpgradeButton : public cPackButton
{
public:
    // The button loaded from the element.
    cBaseUpgradeButton(int id, Engine::iXML* node);
    // The button loaded from the element's named child ("deep" from it); without the child it
    // stays empty: never hit, nothing drawn.
    cBaseUpgradeButton(int id, Engine::iXML* node, const char* childName);
    ~cBaseUpgradeButton() override;

    // Inside the glow: the face, then (with the back shown) the back and the reload bar, the
    // particle unless disabled, the icons, the effects while disabled, the captions when shown.
    void draw() override;
    // Starts hint 8 while the first caption shows a number above 0; returns the id.
    int update(float dt) override;
    // The anchor of the current face; 0 without one.
    int getAnchor() override;

    virtual void onSelect() {}
    // Shows the profile integer of a key table index in the one caption (nothing with several).
    virtual void showItemCount(int keyIndex);
    virtual void setShowCaptions(bool on) { m_showCaptions = on; }
    virtual void glow(bool on);
    virtual void chooseStateSprite() { refreshSprite(); }

    bool isShowingCaptions() const { return m_showCaptions; }
    bool isShowingPlus() const { return m_showPlus; }
    bool isShowingLock() const { return m_showLock; }
    bool isShowingEffects() const { return m_showEffects; }

private:
    bool m_showCaptions = true;
};
