// The dialog the tournament selector shows while the tournament event manager talks to the
// server; its "ok" sends the player back to the world selector.
#pragma once

#include "ui/templatedialog.h"

class cProcessedDialog : public cTemplateDialog
{
public:
    explicit cProcessedDialog(Engine::iXML* node);

    // Shows the dialog unconfirmed.
    void show() override;
    // The template dialog's step; a click on the child "ok" confirms and hides the dialog, a
    // click on another child leaves it unconfirmed. The dialog's own id when a child was
    // clicked, else 0.
    int update(float dt) override;
    // True once "ok" closed the dialog, until it is shown again.
    bool isConfirmed() const { return m_confirmed; }

private:
    bool m_confirmed = false;
};
