// The one-button confirmation of a bonus action ("game/confirmation_bonus.xml"): its button runs
// the dialog's left callback; any press closes it.
#pragma once

#include "controls/dialog.h"

class cBonusDialog : public cDialog
{
public:
    enum
    {
        kBonusAction = 102,
    };

    // Without the layout an empty dialog.
    cBonusDialog();
    ~cBonusDialog() override;

    // Any press hides the dialog; the bonus button first runs the left callback. True when
    // something was pressed.
    bool processInput(float dt) override;
    // Only the shown flag.
    void show(bool shown) override;
};
