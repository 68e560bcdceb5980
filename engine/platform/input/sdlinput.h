// The SDL side of the input device, for the platform layer only: the event pump hands every
// event it takes to the open input devices, and SDL's key positions map to the game's scan codes.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace Engine::platform
{
    // Records what an event taken from SDL's queue means for the open input devices (keys,
    // buttons, movement, wheel, joystick); nothing while none are open.
    void feedInputEvent(const SDL_Event& event);

    // The game's scan code of an SDL key position, 0 for a key without one.
    uint16_t scanCodeOf(SDL_Scancode scancode);
}
