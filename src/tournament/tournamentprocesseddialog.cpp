// The processed dialog's "ok".
#include "tournament/tournamentprocesseddialog.h"

cProcessedDialog::cProcessedDialog(Engine::iXML* node)
{
    load(node);
}

void cProcessedDialog::show()
{
    m_confirmed = false;
    cTemplateDialog::show();
}

int cProcessedDialog::update(float dt)
{
    const int clicked = cTemplateDialog::update(dt);
    if (clicked == 0)
        return 0;
    // The answer stays until the dialog is shown again: the dialog manager keeps updating the
    // dialog through its disappear run and holds the screen back until it is gone, so the
    // selector reads it only afterwards.
    m_confirmed = getChildName(clicked) == "ok";
    if (m_confirmed)
        hide();
    return getId();
}
