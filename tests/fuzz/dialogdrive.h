// Three frames of an older dialog's owner over fuzzed layouts: shown, its input (the back key in
// the middle frame) and drawing (the first and the last frame: the middle one draws nothing
// new, and drawing fuzzed tiled images is most of an input's time), re-centred, hidden and asked
// once more.
#pragma once

#include "common/backrequest.h"
#include "common/pointer.h"
#include "controls/dialog.h"

namespace fuzztest
{
    inline void driveDialog(cDialog& dialog)
    {
        dialog.show(true);
        for (int frame = 0; frame < 3; ++frame)
        {
            updatePointers();
            backPressed = frame == 1;
            dialog.processInput(0.05f);
            if (frame != 1)
                dialog.draw();
        }
        dialog.recenter();
        dialog.show(false);
        dialog.processInput(0.05f);
    }
}
