// The holiday-4 button of the battle's HUD: it holds the holiday items the player throws onto
// the roads. Least form until the holiday-4 issue brings the items: it holds none and stays
// hidden and disabled.
#pragma once

#include "gui/guibutton.h"
#include "vector2.h"

#include <string>

class cPanZoom;

class cHoliday4Button : public guiButton
{
public:
    cHoliday4Button(int id, cPanZoom* camera);

    // Whether it holds an item ready to throw; never here (the items come with the holiday-4
    // issue, which adds taking one).
    bool hasItem() const { return false; }
    // Where on the battlefield the button points; the origin here.
    Engine::cVector2 getWorldPosition() const { return Engine::cVector2(); }
    void setItemText(const std::wstring& text) { m_text = text; }
    void setItemGlow(bool on) { m_glowOn = on; }
    // Takes its items from the game state's prize-box words.
    void refreshFromPrizeBoxMask() {}
    // Hidden and disabled whatever is asked, as it has nothing to offer.
    void show(bool /*on*/) {}

private:
    cPanZoom* m_camera;
    std::wstring m_text;
    bool m_glowOn = false;
};
