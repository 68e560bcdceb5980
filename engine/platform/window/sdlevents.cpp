// Taking the game window's events from SDL's queue, one per call, and handing them to the
// input devices and the window's rules.
#include "sdlwindow.h"

#include "input/sdlinput.h"

#include "textencoding.h"

namespace Engine::platform
{
    namespace
    {
        sWindowEvent::eKind windowEventKind(const SDL_WindowEvent& event)
        {
            using eKind = sWindowEvent::eKind;
            switch (event.event)
            {
            case SDL_WINDOWEVENT_CLOSE: return eKind::kCloseRequest;
            case SDL_WINDOWEVENT_FOCUS_GAINED: return eKind::kFocusGained;
            case SDL_WINDOWEVENT_FOCUS_LOST: return eKind::kFocusLost;
            case SDL_WINDOWEVENT_MINIMIZED: return eKind::kMinimized;
            case SDL_WINDOWEVENT_RESTORED: return eKind::kRestored;
            case SDL_WINDOWEVENT_MAXIMIZED: return eKind::kMaximized;
            default: return eKind::kOther;
            }
        }

        // SDL marks a held key's repeats on the key event only; the text that key types comes as
        // the very next event. True while that text is still to come from a repeated key-down.
        bool s_textOfRepeat = false;
    }

    sWindowEvent translateSdlEvent(const SDL_Event& event)
    {
        using eKind = sWindowEvent::eKind;
        sWindowEvent out;
        SDL_Window* window = getEngineSdlWindow();
        out.windowMinimized = window && (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0;
        const bool textOfRepeat = s_textOfRepeat;
        s_textOfRepeat = event.type == SDL_KEYDOWN && event.key.repeat != 0;
        switch (event.type)
        {
        case SDL_QUIT:
            out.kind = eKind::kQuit;
            break;
        case SDL_WINDOWEVENT:
            if (window && event.window.windowID == SDL_GetWindowID(window))
                out.kind = windowEventKind(event.window);
            break;
        case SDL_KEYDOWN:
        {
            const SDL_Keycode key = event.key.keysym.sym;
            const Uint16 mod = event.key.keysym.mod;
            out.kind = eKind::kKeyDown;
            out.virtualKey = virtualKeyOf(key);
            out.repeat = event.key.repeat != 0;
            // What the game's platform calls a system key: Alt held without Ctrl (Ctrl+Alt is
            // AltGr there), Alt itself and F10, which would open the menu bar.
            out.systemKey = ((mod & KMOD_ALT) && !(mod & KMOD_CTRL)) || key == SDLK_LALT || key == SDLK_RALT
                            || key == SDLK_F10;
            break;
        }
        case SDL_TEXTINPUT:
            out.kind = eKind::kText;
            out.text = utf8ToWide(event.text.text);
            out.repeat = textOfRepeat;
            break;
        default:
            break;
        }
        return out;
    }
}

namespace Engine
{
    eWindowEventResult processNextWindowEvent(iWindowEvents& events)
    {
        platform::forwardQuitSignal();
        SDL_Event event;
        if (!SDL_PollEvent(&event))
            return eWindowEventResult::kNone;
        // The input devices record every event before the window's rules act on it.
        platform::feedInputEvent(event);
        return applyWindowEvent(platform::translateSdlEvent(event), events);
    }
}
