// Message boxes: SDL's simple box on a real display, otherwise a line on standard error, so a
// headless run never waits for a click nobody can give.
#include "platform/messagebox.h"

#include "window/display.h"

#include <SDL.h>

#include <cstdio>

namespace Engine::platform
{
    void showMessageBox(const std::string& text, const std::string& caption)
    {
        if (hasRealDisplay()
            && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption.c_str(), text.c_str(), nullptr) == 0)
            return;
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    }
}
