// The not-open-all-levels notice.
#include "missionselector/notopenalllevelsdialog.h"

// Loads the notice from its node; update hides it on "ok" and still hands the clicked command to
// the caller.
cNotOpenAllLevelsDialog::cNotOpenAllLevelsDialog(Engine::iXML* node)
{
    cTemplateDialog::load(node);
}

int cNotOpenAllLevelsDialog::update(float dt)
{
    const int clicked = cTemplateDialog::update(dt);
    if (clicked != 0 && getChildName(clicked) == "ok")
        cTemplateDialog::hide();
    return clicked;
}
