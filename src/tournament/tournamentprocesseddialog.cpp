// The processed dialog's "ok".
#include "tournament/tournamentprocesseddialog.h"

cProcessedDialog::cProcessedDialog(Engine::iXML* node)
{
    load(node);
}

int cProcessedDialog::update(float dt)
{
    m_confirmed = false;
    const int clicked = cTemplateDialog::update(dt);
    if (clicked == 0)
        return 0;
    if (getChildName(clicked) == "ok")
    {
        m_confirmed = true;
        hide();
    }
    return getId();
}
