// Two small dialogs on the older base: the stars dialog shows what a purchase needs against what
// the player has (two numbers put into its text, balance first), and the payment-method dialog
// offers paying by SMS (id 100) or by card (id 101).
#pragma once

#include "controls/dialog.h"

#include <string>

class guiText;

class cStarsDialog : public cDialog
{
public:
    // Loads the layout file; a missing file leaves the dialog unloaded.
    cStarsDialog(const char* layoutFile, int needed, int owned);
    ~cStarsDialog() override;

    // The dialog's input; the buy-stars button (101) runs the left callback.
    bool processInput(float dt) override;
    // The dialog's layout, the text (id 100) with the two numbers, and the button adjustments
    // when the layout has "btnbuystars".
    void load(Engine::iXML* node);

    guiText* getTextWidget() const { return m_text; }

    // Replaces the first "%d" of the text by the number, as text; a text without one is kept.
    static std::wstring replaceFirstNumberField(const std::wstring& text, int number);

private:
    guiText* m_text = nullptr;
    int32_t m_needed;
    int32_t m_owned;
};

class cSelectPaymentMethod : public cDialog
{
public:
    // Loads "game/payment_method.xml" with its two payment buttons.
    cSelectPaymentMethod();
    ~cSelectPaymentMethod() override;

    // The dialog's input unchanged; the owner reads the result (100 SMS, 101 card).
    bool processInput(float dt) override;

private:
    guiButtonEx* m_cardButton = nullptr;
    guiButtonEx* m_smsButton = nullptr;
};
