// A Halloween message window laid out from "mainmenu/halloween_window.xml": it closes itself
// when its "close" child is clicked or the back key is pressed.
#pragma once

#include "ui/templatedialog.h"

class cHalloweenMessageBoxDlg : public cTemplateDialog
{
public:
    // A missing layout is traced and leaves the dialog unloaded: it never shows.
    cHalloweenMessageBoxDlg();

    // The dialog's update; its close child (or the back key) hides it, and the id is still
    // answered.
    int update(float dt) override;
    int getCloseId() const { return m_closeId; }

private:
    int m_closeId = 0;
};
