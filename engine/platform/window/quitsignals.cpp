// SIGINT and SIGTERM: handled here rather than by SDL. While the engine builds itself (window, GL
// and sound set-up, which a busy machine takes seconds over) nothing is there to save, so such a
// signal ends the program at once; from the run loop on it becomes SDL's quit event, as SDL's own
// handlers would make it, and the program ends in order through its finish callback.
#include "sdlwindow.h"

#include "debug.h"
#include "platform/platform.h"

#include <atomic>
#include <csignal>
#include <unistd.h>

namespace Engine::platform
{
    namespace
    {
        // The handler may run on any thread and reads nothing but these.
        static_assert(std::atomic<bool>::is_always_lock_free);
        std::atomic<bool> s_endAtOnce{false};
        std::atomic<bool> s_signalled{false};
        // Read before the handlers go in: a handler may not look at the environment.
        bool s_trace = false;

        void onQuitSignal(int)
        {
            if (s_endAtOnce.load())
            {
                // Only what a signal handler may call: write and _exit.
                if (s_trace)
                {
                    static const char kLine[] = "(II) A quit signal during the engine's start: the program ends at once.\n";
                    const ssize_t written = write(STDERR_FILENO, kLine, sizeof(kLine) - 1);
                    static_cast<void>(written);
                }
                _exit(0);
            }
            s_signalled.store(true);
        }
    }

    void installQuitSignals()
    {
        s_trace = isTraceEnabled();
        s_endAtOnce.store(true);
        // SDL would put its own handlers in at its start.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        struct sigaction action = {};
        action.sa_handler = onQuitSignal;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGTERM, &action, nullptr);
    }

    void quitSignalsBecomeEvents()
    {
        s_endAtOnce.store(false);
    }

    void forwardQuitSignal()
    {
        if (!s_signalled.exchange(false))
            return;
        SDL_Event event{};
        event.type = SDL_QUIT;
        SDL_PushEvent(&event);
    }
}
