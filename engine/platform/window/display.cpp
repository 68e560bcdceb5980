// Finding out whether a desktop is there: the display variables and SDL's video driver.
#include "display.h"

#include "platform/platform.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

namespace Engine::platform
{
    namespace
    {
        bool isSet(const char* name)
        {
            const char* value = std::getenv(name);
            return value && *value;
        }

        // Drivers that draw nowhere a person could see.
        bool isHeadlessDriver(const std::string& driver)
        {
            return driver == "offscreen" || driver == "dummy";
        }
    }

    bool hasRealDisplay()
    {
        if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY"))
            return false;
        if (const char* running = SDL_GetCurrentVideoDriver())
            return !isHeadlessDriver(running);
        if (const char* chosen = std::getenv("SDL_VIDEODRIVER"))
        {
            // SDL takes a list and tries its names in order; the first one decides here.
            const std::string list = chosen;
            return !isHeadlessDriver(list.substr(0, list.find(',')));
        }
        return true;
    }

    bool checkDisplayAvailable(std::string& error)
    {
        if (isSet("SDL_VIDEODRIVER") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY"))
            return true;
        error = "No display: neither DISPLAY nor WAYLAND_DISPLAY is set. Start the game on a desktop, "
                "or choose a video driver with SDL_VIDEODRIVER (for example SDL_VIDEODRIVER=offscreen).";
        return false;
    }
}
