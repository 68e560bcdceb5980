// The game window's events and the rules that turn them into calls on the engine's services:
// close, activation, minimise, restore, maximise, keys, typed characters and Alt+Enter.
#pragma once

#include <cstdint>
#include <string>

namespace Engine
{
    // Where the window's rules send their effects: the engine implements it over the input
    // device, the frame logic, the sound manager and the graphics device, each call skipped
    // while its service does not exist.
    class iWindowEvents
    {
    public:
        virtual ~iWindowEvents() = default;

        // The window's close button: the game's close handler, which asks before leaving.
        virtual void onCloseRequest() = 0;
        // Input devices acquired (true) or released (false).
        virtual void onAcquireInput(bool acquire) = 0;
        // The frame logic's application-paused flag: the window is in the background.
        virtual void onAppPaused(bool paused) = 0;
        // The frame logic's paused flag: the window is minimised.
        virtual void onLogicPaused(bool paused) = 0;
        // The sound manager's pause.
        virtual void onSoundPaused(bool paused) = 0;
        // Alt+Enter: the engine's switch between window and full screen.
        virtual void onToggleFullscreen() = 0;
        // True when a graphics device exists to change the display mode.
        virtual bool hasGraphicsDevice() = 0;
        // What the maximise button looks at: false when there are no settings; otherwise
        // whether the settings ask for full screen and whether the game is limited to a window.
        virtual bool getDisplayMode(bool& fullscreen, bool& onlyWindowed) = 0;
        // The settings are to ask for full screen.
        virtual void onFullscreenSetting() = 0;
        // The graphics device is to apply the display mode the settings now ask for.
        virtual void onModeChangePending() = 0;
        // A key was pressed, as a virtual-key code. A held key's auto-repeats are no new presses
        // and do not come here: commands act once per press, however long it is held.
        virtual void onKeyDown(uint32_t virtualKey) = 0;
        // A character typed in the window by a key press (a Unicode code point).
        virtual void onChar(uint32_t character) = 0;
        // A character a held key types again by its auto-repeat: for text entry only.
        virtual void onRepeatedChar(uint32_t character) = 0;
    };

    // One event of the window, taken from the platform's queue.
    struct sWindowEvent
    {
        enum class eKind
        {
            kOther,        // nothing the window reacts to
            kQuit,         // the program is asked to end (also SIGINT and SIGTERM)
            kCloseRequest, // the close button
            kFocusGained,
            kFocusLost,
            kMinimized,
            kRestored,
            kMaximized,
            kKeyDown,
            kText,
        };

        eKind kind = eKind::kOther;
        // The window was minimised when the event was taken.
        bool windowMinimized = false;
        // kKeyDown: the virtual-key code (0 for a key without one).
        uint32_t virtualKey = 0;
        // kKeyDown: a system key (Alt held without Ctrl, Alt itself or F10): it goes to no
        // key handler.
        bool systemKey = false;
        // kKeyDown: an auto-repeat of a key held down. kText: the text of such a repeat.
        bool repeat = false;
        // kText: the characters typed.
        std::wstring text;
    };

    // What taking one event came to.
    enum class eWindowEventResult
    {
        kNone,    // the queue was empty: time for a frame
        kHandled, // one event was taken and handled
        kQuit,    // the quit event was taken: the run loop ends
    };

    // Applies the window's rules to one event.
    eWindowEventResult applyWindowEvent(const sWindowEvent& event, iWindowEvents& events);

    // Takes the next event of the game window from the platform's queue, if any, and applies
    // the rules to it; never waits.
    eWindowEventResult processNextWindowEvent(iWindowEvents& events);
}
