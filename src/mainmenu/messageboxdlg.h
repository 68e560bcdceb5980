// The game's one-button notice: one text from "game/message_box_dlg.xml" and an OK button that
// closes it. Callers open it through the shell services' message-box call and forget it; the
// dialogs manager deletes it once it has closed.
#pragma once

#include "ui/templatedialog.h"

#include <string>

class guiButton;

class cMessageBoxDlg : public cTemplateDialog
{
public:
    // Loads the layout through the resource manager; a missing file is traced and leaves the
    // dialog unloaded.
    cMessageBoxDlg();
    ~cMessageBoxDlg() override;

    // The union's hook, then the OK button's "release" listener with the dialog as its data.
    void onLoaded() override;
    // The UTF-8 text into "desc_txt"; nothing without that child.
    void setText(const std::string& utf8);
    // True when the layout has the button that closes the box.
    bool canClose() const;

    // The OK button's listener: hides the dialog registered as the button's data.
    static void onOk(guiButton* button);

    // Opens a new box with the text, deleted by the dialogs manager when it closes. A layout
    // without "ok_btn" could never be closed and, modal, would stop every screen: such a box is
    // traced and not shown. The box shown, or null.
    static cMessageBoxDlg* open(const std::string& utf8);
    // Makes the shell services' showMessageBox open this box.
    static void install();
};
