// The controls' draw pass that the frame logic's render runs between the graphics device's
// begin and end of frame, and the drawing routine it hands that pass.
#pragma once

#include <functional>

namespace Engine
{
    class cControl;

    // Calls the routine for every attached control in drawing order (depth ascending, then
    // address); controls found hidden are skipped and leave the drawing order.
    void drawControls(const std::function<void(cControl&)>& routine);

    // Draws one control on the graphics device: its mesh record queued with its render flags,
    // or its quads with the state's texture. Nothing without a graphics device.
    void drawControl(cControl& control);
}
