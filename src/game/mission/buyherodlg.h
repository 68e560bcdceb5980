// The price of a hero in stars: with enough stars it offers the purchase (left and right
// buttons), otherwise it says the stars are short.
#pragma once

#include "controls/dialog.h"

#include <string>

class guiButtonEx;
class guiText;

class cBuyHeroDlg : public cDialog
{
public:
    enum
    {
        kDescription = 100,
        kInsufficient = 101,
    };

    // Empty: no widgets, empty texts.
    cBuyHeroDlg();
    // From the layout: its texts (their loaded texts are the formats) and buttons.
    explicit cBuyHeroDlg(Engine::iXML* layout);
    ~cBuyHeroDlg() override;

    void setPrice(int stars) { m_price = stars; }
    int getPrice() const { return m_price; }
    // Showing fills the texts with the price (and the player's stars) and shows the buttons
    // that fit: buy with enough stars, get more stars without.
    void show(bool shown) override;

    guiText* getDescription() const { return m_description; }
    guiText* getInsufficient() const { return m_insufficient; }
    guiButtonEx* getCenterButton() const { return m_center; }
    guiButtonEx* getRightCenterButton() const { return m_rightCenter; }
    guiButtonEx* getCloseButton() const { return m_close; }

private:
    int m_price = 0;
    guiText* m_description = nullptr;
    guiText* m_insufficient = nullptr;
    std::string m_descriptionFormat;
    std::string m_insufficientFormat;
    guiButtonEx* m_close = nullptr;
    guiButtonEx* m_center = nullptr;
    guiButtonEx* m_rightCenter = nullptr;
};
