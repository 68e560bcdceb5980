// The game window's rules: which events acquire or release input, pause or resume the frame
// logic and the sound, reach the key handlers, switch to full screen or end the run loop.
#include "platform/windowevents.h"

#include "platform/virtualkeys.h"

namespace Engine
{
    namespace
    {
        void activate(iWindowEvents& events)
        {
            events.onAcquireInput(true);
            events.onAppPaused(false);
            events.onSoundPaused(false);
            events.onLogicPaused(false);
        }

        // The minimised flag stays as it is: a window minimised and then deactivated is still
        // paused when it comes back, until it is restored or activated.
        void deactivate(iWindowEvents& events)
        {
            events.onAcquireInput(false);
            events.onAppPaused(true);
            events.onSoundPaused(true);
        }

        void restore(iWindowEvents& events)
        {
            events.onLogicPaused(false);
            events.onSoundPaused(false);
        }

        // The maximise button means full screen, unless the game is limited to a window or
        // is already there.
        void maximize(const sWindowEvent& event, iWindowEvents& events)
        {
            if (event.windowMinimized)
                restore(events);
            events.onLogicPaused(false);
            events.onSoundPaused(false);
            bool fullscreen = false;
            bool onlyWindowed = false;
            if (!events.getDisplayMode(fullscreen, onlyWindowed) || !events.hasGraphicsDevice())
                return;
            if (onlyWindowed || fullscreen)
                return;
            events.onFullscreenSetting();
            events.onModeChangePending();
        }

        // A held key's repeated characters go to text entry only: a command (Escape as the back
        // key, for one) acts once per press.
        void typeChar(uint32_t character, bool repeat, iWindowEvents& events)
        {
            if (repeat)
                events.onRepeatedChar(character);
            else
                events.onChar(character);
        }

        void keyDown(const sWindowEvent& event, iWindowEvents& events)
        {
            if (event.systemKey)
            {
                // Holding Alt+Enter would otherwise switch back and forth with every repeat.
                if (event.virtualKey == vk::kReturn && !event.repeat)
                    events.onToggleFullscreen();
                return;
            }
            if (event.virtualKey == 0)
                return;
            if (!event.repeat)
                events.onKeyDown(event.virtualKey);
            // These keys type a control character as well, which text input does not deliver.
            if (event.virtualKey == vk::kBack || event.virtualKey == vk::kTab || event.virtualKey == vk::kReturn ||
                event.virtualKey == vk::kEscape)
                typeChar(event.virtualKey, event.repeat, events);
        }

        void text(const sWindowEvent& event, iWindowEvents& events)
        {
            for (wchar_t c : event.text)
            {
                const uint32_t code = static_cast<uint32_t>(c);
                if (code >= 0x20 && code != 0x7F)
                    typeChar(code, event.repeat, events);
            }
        }
    }

    eWindowEventResult applyWindowEvent(const sWindowEvent& event, iWindowEvents& events)
    {
        using eKind = sWindowEvent::eKind;
        switch (event.kind)
        {
        case eKind::kQuit:
            return eWindowEventResult::kQuit;
        case eKind::kCloseRequest:
            events.onCloseRequest();
            break;
        case eKind::kFocusGained:
            // Focus arriving while minimised is not an activation.
            if (event.windowMinimized)
                deactivate(events);
            else
                activate(events);
            break;
        case eKind::kFocusLost:
            deactivate(events);
            break;
        case eKind::kMinimized:
            events.onLogicPaused(true);
            break;
        case eKind::kRestored:
            restore(events);
            break;
        case eKind::kMaximized:
            maximize(event, events);
            break;
        case eKind::kKeyDown:
            keyDown(event, events);
            break;
        case eKind::kText:
            text(event, events);
            break;
        case eKind::kOther:
            break;
        }
        return eWindowEventResult::kHandled;
    }
}
