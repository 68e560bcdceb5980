// A small message about stars: one line built from the layout's text with the stored number of
// stars in its first "%d", closed with the left button. The layout is read for each showing.
#pragma once

#include "controls/dialog.h"

#include <string>

class guiText;

class cAddStarsDialog : public cDialog
{
public:
    cAddStarsDialog() = default;

    void setAmount(int amount) { m_amount = amount; }
    int getAmount() const { return m_amount; }

    // Showing reads "common/addstarsdialog.xml" and writes the amount into its text; without the
    // file (or its "text") the dialog stays hidden. Hiding drops the widgets until the next showing.
    void show(bool shown) override;
    // The left button (or the back key when there is no right button) hides the dialog and
    // answers true; anything else answers false.
    bool processInput(float dt) override;

    // The text shown, or null while the dialog is not loaded.
    guiText* getText() const { return m_text; }

private:
    void load();
    void unload();

    guiText* m_text = nullptr;
    std::wstring m_format;
    int m_amount = 0;
    bool m_layoutRead = false;
};
