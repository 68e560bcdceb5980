// cNotOpenAllLevelsDialog: the notice that the shown world has no opened mission yet; its "ok"
// button hides it.
#pragma once

#include "ui/templatedialog.h"

class cNotOpenAllLevelsDialog : public cTemplateDialog
{
public:
    // Loaded from the node (the mission selector's "notopenalllevels").
    explicit cNotOpenAllLevelsDialog(Engine::iXML* node);
    // The dialog's frame; a click on "ok" hides it.
    int update(float dt) override;
};
