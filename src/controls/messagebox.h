// A dialog from the fixed layout "common/messagebox.xml" whose text lines (ids 1000 + n, one per
// child of its "texts" element) the caller fills by index.
#pragma once

#include "controls/dialog.h"

#include <string>

class cMessageBox : public cDialog
{
public:
    // Loads "common/messagebox.xml"; without it the box stays unloaded.
    cMessageBox();
    ~cMessageBox() override;

    // The dialog's layout, then one text line per child of "texts", then the centring.
    void load(Engine::iXML* node);
    // Sets line n; nothing when there is no such line.
    void setText(const std::wstring& text, int n);
    // The text of line n, or an empty text.
    const std::wstring& getText(int n);

    static constexpr int kFirstLineId = 1000;
};
