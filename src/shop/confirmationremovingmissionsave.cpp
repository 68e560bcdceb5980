// The question before the mission save goes for the collections page.
#include "shop/confirmationremovingmissionsave.h"

#include "common/gamestate.h"
#include "common/missionsave.h"
#include "common/placeholders.h"
#include "common/profilekeys.h"
#include "common/xmlrelease.h"
#include "convert.h"
#include "debug.h"
#include "gui/guibutton.h"
#include "gui/guitext.h"

namespace
{
    // Asks the player whether to give up the mission save, and acts on the answer. The constructor
    // fills the caption with the mission number, and onLoaded() binds both buttons with the dialog
    // itself as their data, which the static listeners turn back into a pointer. Accepting hides
    // the dialog, clears the page's lock and deletes the save; closing changes nothing but the
    // dialog.
    const char* const kLayout = "game/confirmation_removing_mission_save.xml";
    const char* const kCaption = "caption";
    const char* const kAccept = "accept_btn";
    const char* const kClose = "close_btn";

    cConfirmationRemovingMissionSave* dialogOf(guiButton* button, void (*listener)(guiButton*))
    {
        return reinterpret_cast<cConfirmationRemovingMissionSave*>(button->getData("release", listener));
    }
}

cConfirmationRemovingMissionSave::cConfirmationRemovingMissionSave(int mission)
{
    Engine::iXML* document = getExistingXml(kLayout);
    if (!document)
    {
        Engine::debugLog("(EE) cConfirmationRemovingMissionSave, layout not found: %s", kLayout);
        return;
    }
    load(document);
    setCloseButtonId(getChildId(kClose));
    if (auto* caption = dynamic_cast<guiText*>(getChild(kCaption)))
    {
        std::wstring text = caption->getText();
        // The index counts from 0 and the player's numbering from 1, so mission 4 is shown as 5.
        replaceFirstPlaceholder(text, L"%d", intToWString(mission + 1));
        caption->setText(text);
    }
}

cConfirmationRemovingMissionSave::~cConfirmationRemovingMissionSave() = default;

void cConfirmationRemovingMissionSave::onLoaded()
{
    cTemplateDialog::onLoaded();
    addActionListener(kAccept, "release", &cConfirmationRemovingMissionSave::onAccept, reinterpret_cast<intptr_t>(this));
    addActionListener(kClose, "release", &cConfirmationRemovingMissionSave::onClose, reinterpret_cast<intptr_t>(this));
}

int cConfirmationRemovingMissionSave::update(float dt)
{
    // Cleared before the base update so that the flag tells whether onClose() ran during this very
    // update. If it did, the check below does not hide the dialog a second time.
    m_closeHandled = false;
    const int result = cTemplateDialog::update(dt);
    // The back key reports the close button without pressing it.
    if (result != 0 && result == m_closeButtonId && !m_closeHandled)
        hide();
    return result;
}

void cConfirmationRemovingMissionSave::accept()
{
    hide();
    cGameState* state = getGameState();
    // Without a game state the lock cannot be cleared, so the save is kept too; the two change
    // together.
    if (!state)
        return;
    state->setInt(getProfileKeyName(kKeyPageCollectionsLockedState), 0);
    deleteMissionSave();
}

void cConfirmationRemovingMissionSave::onAccept(guiButton* button)
{
    if (auto* dialog = dialogOf(button, &cConfirmationRemovingMissionSave::onAccept))
        dialog->accept();
}

void cConfirmationRemovingMissionSave::onClose(guiButton* button)
{
    if (auto* dialog = dialogOf(button, &cConfirmationRemovingMissionSave::onClose))
    {
        dialog->m_closeHandled = true;
        dialog->hide();
    }
}
