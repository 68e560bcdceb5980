// The accessor of the running mission's camera.
#include "game/panzoom.h"

namespace
{
    cPanZoom* s_panZoom = nullptr;
}

cPanZoom* getPanZoom()
{
    return s_panZoom;
}

void setPanZoom(cPanZoom* camera)
{
    s_panZoom = camera;
}
