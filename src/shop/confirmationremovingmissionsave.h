// The question shown when the collections page opens while a saved battle exists: changing the
// deck would not match the saved battle, so accepting deletes the save and unlocks the page.
#pragma once

#include "ui/templatedialog.h"

class cConfirmationRemovingMissionSave : public cTemplateDialog
{
public:
    // Loads "game/confirmation_removing_mission_save.xml"; the caption's "%d" becomes the
    // mission's number (index + 1).
    explicit cConfirmationRemovingMissionSave(int mission);
    ~cConfirmationRemovingMissionSave() override;

    // "accept_btn" accepts, "close_btn" closes.
    void onLoaded() override;
    // The dialog's update; the back key closes.
    int update(float dt) override;

    // Hides; unlocks the collections page and deletes the mission save.
    void accept();
    static void onAccept(guiButton* button);
    static void onClose(guiButton* button);

private:
    bool m_closeHandled = false;
};
