// The notice that the saved profile list was damaged and restored from its backup, or that the
// list or the player's progress was damaged with no sound copy left (what was left is kept
// aside); the game state creates it through the creator the main menu installs, and it only
// closes.
#pragma once

#include "common/gamestate.h"
#include "ui/templatedialog.h"

class guiButton;

class cDefectiveProfileDlg : public cTemplateDialog, public iDefectiveProfileDialog
{
public:
    // Loads "mainmenu/defective_profile_dlg.xml"; "close_btn" is also the back key's id.
    cDefectiveProfileDlg();
    ~cDefectiveProfileDlg() override;

    // The union's hook, then "close_btn" hides the dialog on "release".
    void onLoaded() override;
    // The layout tells of a restored list; the other damages put their own title and text in
    // "title" and "message".
    void setDamage(eDamage damage) override;
    void show() override { cTemplateDialog::show(); }
    // The template dialog's update; the close id (the back key) hides the dialog.
    int update(float dt) override;

    // The game state's creator.
    static iDefectiveProfileDialog* create();

private:
    static void onClose(guiButton* button);

    int m_closeId = 0;
};
