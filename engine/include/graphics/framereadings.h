// Readings of the frame logic and the frame timer for the graphics device's statistics overlay.
// Both live above the graphics device, so the frame logic hands them over through this hook.
#pragma once

#include "vector2.h"

#include <functional>

namespace Engine
{
    struct sFrameReadings
    {
        // Frames per second that ran the views' passes (the frame logic's rate).
        float m_updateRate = 0.0f;
        // The timer's own frame rate.
        float m_timerRate = 0.0f;
        // The mouse in game coordinates.
        cVector2 m_mouse;
    };

    // The function the overlay asks each frame; an empty one takes the hook away. Without one
    // the overlay shows the device's own lines only.
    using FrameReadingsSource = std::function<sFrameReadings()>;
    void setFrameReadingsSource(FrameReadingsSource source);
}
