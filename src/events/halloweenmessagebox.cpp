// The Halloween message window.
#include "events/halloweenmessagebox.h"

#include "common/xmlrelease.h"
#include "debug.h"

namespace
{
    const char* const kLayout = "mainmenu/halloween_window.xml";
}

cHalloweenMessageBoxDlg::cHalloweenMessageBoxDlg()
{
    Engine::iXML* layout = getExistingXml(kLayout);
    if (!layout)
    {
        Engine::debugLog("(EE) Halloween message: %s not found", kLayout);
        return;
    }
    load(layout);
    // Released only after load has read it; the pointer must not be used below.
    releaseXml(layout);
    m_closeId = getChildId("close");
    setCloseButtonId(m_closeId);
}

int cHalloweenMessageBoxDlg::update(float dt)
{
    const int result = cTemplateDialog::update(dt);
    // The test for 0 keeps a frame without a result from closing the window, even if m_closeId is
    // 0. The result still goes to the caller.
    if (result != 0 && result == m_closeId)
        hide();
    return result;
}
