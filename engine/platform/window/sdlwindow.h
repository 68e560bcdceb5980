// The SDL side of the game window, for the platform layer only: the SDL window behind an engine
// window, the one that is open, and the translation of SDL events into window events.
#pragma once

#include "platform/window.h"
#include "platform/windowevents.h"

#include <SDL.h>

namespace Engine::platform
{
    // The SDL window of the open game window, or null while none is open.
    SDL_Window* getEngineSdlWindow();

    // The SDL window behind an engine window.
    SDL_Window* getSdlWindow(const iWindow& window);

    // The window's size as the X server has it (the drawable's size there); false on another
    // video driver or when it cannot be read.
    bool readServerWindowSize(SDL_Window* window, int& width, int& height);

    // The virtual-key code of an SDL key, 0 for a key without one.
    uint32_t virtualKeyOf(SDL_Keycode key);

    // The window event an SDL event stands for (kind kOther for the rest).
    sWindowEvent translateSdlEvent(const SDL_Event& event);

    // A SIGINT or SIGTERM that came since the last call joins SDL's queue as its quit event.
    void forwardQuitSignal();
}
