// The damaged-profile notice.
#include "mainmenu/defectiveprofiledlg.h"

#include "common/xmlrelease.h"
#include "debug.h"
#include "gui/guibutton.h"
#include "gui/guitext.h"

namespace
{
    // Tells the player what was damaged in the saved profiles and lets them dismiss the notice.
    // The constructor loads the layout and looks up the close button's id, and setDamage replaces
    // the texts where the layout's own do not fit. The dialog hides either through the button's
    // release listener or when update sees the close id.
    const char* const kLayout = "mainmenu/defective_profile_dlg.xml";
    const char* const kClose = "close_btn";
}

cDefectiveProfileDlg::cDefectiveProfileDlg()
{
    Engine::iXML* document = getExistingXml(kLayout);
    if (!document)
    {
        Engine::debugLog("(EE) cDefectiveProfileDlg, layout not found: %s", kLayout);
        return;
    }
    load(document);
    m_closeId = getChildId(kClose);
    setCloseButtonId(m_closeId);
}

cDefectiveProfileDlg::~cDefectiveProfileDlg() = default;

void cDefectiveProfileDlg::onLoaded()
{
    cTemplateDialog::onLoaded();
    if (hasChild(kClose))
        addActionListener(kClose, "release", &cDefectiveProfileDlg::onClose, reinterpret_cast<intptr_t>(this));
}

void cDefectiveProfileDlg::setDamage(eDamage damage)
{
    if (damage == kListRestored)
        return;
    // The last text catches whatever the three tests do not name, so a new eDamage value shows the
    // progress-lost text until it gets a test here.
    const wchar_t* const message = damage == kListLost             ? L"DEFECTIVE_PROFILE_LIST_LOST_TEXT"
                                   : damage == kCurrentProfileLost ? L"DEFECTIVE_PROFILE_CURRENT_LOST_TEXT"
                                   : damage == kListNotRestored    ? L"DEFECTIVE_PROFILE_LIST_NOT_RESTORED_TEXT"
                                                                   : L"DEFECTIVE_PROFILE_PROGRESS_LOST_TEXT";
    if (auto* text = dynamic_cast<guiText*>(getChild("title")))
        text->setText(L"DEFECTIVE_PROFILE_LOST_TITLE");
    if (auto* text = dynamic_cast<guiText*>(getChild("message")))
        text->setText(message);
}

void cDefectiveProfileDlg::onClose(guiButton* button)
{
    if (!button)
        return;
    // A static handler has no object, so the dialog comes back from the button as the pointer
    // onLoaded registered for this event and handler.
    if (auto* dialog = reinterpret_cast<cDefectiveProfileDlg*>(button->getData("release", &cDefectiveProfileDlg::onClose)))
        dialog->hide();
}

int cDefectiveProfileDlg::update(float dt)
{
    const int result = cTemplateDialog::update(dt);
    // m_closeId stays 0 when the constructor found no layout; without the first test a result of 0
    // would then match it and hide the dialog.
    if (result != 0 && result == m_closeId)
        hide();
    return result;
}

iDefectiveProfileDialog* cDefectiveProfileDlg::create()
{
    return new cDefectiveProfileDlg();
}
