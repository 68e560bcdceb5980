// Whether a desktop is there to show windows and message boxes on.
#pragma once

namespace Engine::platform
{
    // True when a real display can be reached: DISPLAY or WAYLAND_DISPLAY is set and the chosen
    // video driver (SDL_VIDEODRIVER, or the running one) is not a headless one.
    bool hasRealDisplay();
}
