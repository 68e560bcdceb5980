// The default platform object: SDL for the clipboard, cursor, quit event and desktop size,
// posix_spawn for the browser, and the replaceable-object switch.
#include "sdlwindow.h"

#include "debug.h"
#include "platform/messagebox.h"
#include "platform/platform.h"

#include <SDL.h>

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace Engine::platform
{
    namespace
    {
        class cSdlPlatform : public iPlatform
        {
        public:
            void showMessageBox(const std::string& text, const std::string& caption) override
            {
                platform::showMessageBox(text, caption);
            }

            void setClipboardText(const std::string& text) override
            {
                SDL_SetClipboardText(text.c_str());
            }

            void setCursorVisible(bool visible) override
            {
                SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
            }

            bool getCursorPosition(int& x, int& y) override
            {
                SDL_Window* window = getEngineSdlWindow();
                if (!window)
                    return false;
                // From the desktop position, so a cursor outside the window still counts.
                int globalX = 0, globalY = 0, windowX = 0, windowY = 0;
                SDL_GetGlobalMouseState(&globalX, &globalY);
                SDL_GetWindowPosition(window, &windowX, &windowY);
                x = globalX - windowX;
                y = globalY - windowY;
                return true;
            }

            void postQuit() override
            {
                SDL_Event event{};
                event.type = SDL_QUIT;
                SDL_PushEvent(&event);
            }

            bool isQuitPending() override
            {
                if (SDL_WasInit(SDL_INIT_EVENTS) == 0)
                    return false;
                // A signal's quit joins the queue here; the events pumped stay queued for the run
                // loop.
                forwardQuitSignal();
                SDL_PumpEvents();
                return SDL_HasEvent(SDL_QUIT) == SDL_TRUE;
            }

            bool launchBrowser(const std::string& url) override
            {
                // The URL is one argument of xdg-open: no shell ever reads it.
                char program[] = "xdg-open";
                std::string argument = url;
                char* argv[] = {program, argument.data(), nullptr};
                pid_t pid = 0;
                const int error = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
                if (error != 0)
                {
                    getErrorString() = std::string("xdg-open could not be started: ") + std::strerror(error);
                    debugLogString("(EE) " + getErrorString());
                    return false;
                }
                // xdg-open may wait for the browser; it is reaped aside so the game never blocks.
                std::thread([pid] {
                    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR)
                    {
                    }
                }).detach();
                return true;
            }

            bool getDesktopSize(int& width, int& height) override
            {
                SDL_DisplayMode mode{};
                if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
                    return false;
                width = mode.w;
                height = mode.h;
                return true;
            }

            bool getWorkArea(int& width, int& height) override
            {
                SDL_Rect area{};
                if (SDL_GetDisplayUsableBounds(0, &area) != 0)
                    return false;
                width = area.w;
                height = area.h;
                return true;
            }
        };

        struct sPlatformChoice
        {
            cSdlPlatform standard;
            iPlatform* current = &standard;
        };

        sPlatformChoice s_platform;
    }

    iPlatform& getPlatform()
    {
        return *s_platform.current;
    }

    void setPlatform(iPlatform* platform)
    {
        s_platform.current = platform ? platform : &s_platform.standard;
    }
}
