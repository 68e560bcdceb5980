// cPriceButton: a button that also shows a price (a number between two fixed texts in its own
// font over the face) inside a glow of its own, and that can enable itself only while the
// player's battle money covers the price. The shop's buy buttons, the towers bar's slots and
// the tower information panel use it.
#pragma once

#include "gui/guibutton.h"

#include <memory>
#include <string>

class cGlow;
class gfxFont;

class cPriceButton : public guiButton
{
public:
    // The button from the node, then its price part.
    cPriceButton(int id, Engine::iXML* node);
    // The button from the node's named child, then the child's price part when it exists.
    cPriceButton(int id, Engine::iXML* node, const char* childName);
    ~cPriceButton() override;

    // Inside the own glow: the money check, the button, then the price over the face.
    void draw() override;
    // The button's update, then the own glow's.
    int update(float dt) override;
    // Reads only the price part: the font of the child "price" with its "string_before" and
    // "string_after"; a new own glow in every case.
    void load(Engine::iXML* node) override;

    // Stores the price (0 below 1) and shows it between the two texts.
    virtual void setPrice(int price);
    virtual int getPrice() { return m_price; }
    // While set, drawing enables the button only when the battle money covers the price.
    virtual void setCheckMoney(bool check) { m_checkMoney = check; }
    // Switches the own glow.
    virtual void setGlow(bool on);
    // The face's top centre on screen, where tutorials point; unchanged without a face.
    virtual void getSpriteTopCentre(Engine::cVector2& out);

    gfxFont* getPriceFont() const { return m_priceFont.get(); }
    cGlow* getOwnGlow() const { return m_glow.get(); }
    bool isCheckMoney() const { return m_checkMoney; }

protected:
    // Enables the button by the battle money while the check is on.
    void checkMoney();
    // The face's anchored screen point: where the price and the other overlays are placed.
    Engine::cVector2 facePoint() { return anchoredLayerPoint(m_currentLayer); }

    int32_t m_price = 0;
    bool m_checkMoney = false;
    std::unique_ptr<gfxFont> m_priceFont;
    // Apart from the button's own highlight.
    std::unique_ptr<cGlow> m_glow;
    std::wstring m_stringBefore;
    std::wstring m_stringAfter;
};
