// The game window's size as the X server has it. SDL keeps the size it last asked for or was
// told of: a full-screen switch that no window manager carries out (none runs, or it refuses a
// window of a fixed size) leaves SDL's record at the display's size while the window keeps its
// own, and drawing for the record would cut the picture off and shift the pointer.
#include "sdlwindow.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

namespace Engine::platform
{
    bool readServerWindowSize(SDL_Window* window, int& width, int& height)
    {
#if defined(SDL_VIDEO_DRIVER_X11)
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
            return false;
        // SDL loads the X library itself; it is looked up, never loaded here.
        using tGetAttributes = int (*)(Display*, ::Window, XWindowAttributes*);
        static const tGetAttributes getAttributes = [] {
            void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
            return library ? reinterpret_cast<tGetAttributes>(dlsym(library, "XGetWindowAttributes")) : nullptr;
        }();
        XWindowAttributes attributes{};
        if (!getAttributes || !getAttributes(info.info.x11.display, info.info.x11.window, &attributes))
            return false;
        width = attributes.width;
        height = attributes.height;
        return width > 0 && height > 0;
#else
        (void)window;
        (void)width;
        (void)height;
        return false;
#endif
    }
}
