// The accessor of the running mission's camera.
#include "game/panzoom.h"

#include "controls/dialog.h"

namespace
{
    cPanZoom* s_panZoom = nullptr;

    // A dialog that takes the pointer drops the camera's drag.
    void dropDrag()
    {
        if (s_panZoom)
            s_panZoom->clearDragState();
    }
}

cPanZoom* getPanZoom()
{
    return s_panZoom;
}

void setPanZoom(cPanZoom* camera)
{
    s_panZoom = camera;
    cDialog::setPointerTakenHook(camera ? &dropDrag : nullptr);
}
