// Entry point of the game: takes the quit signals, sets the user's locale, checks that there is a
// display, and hands control to the engine with the shell's start and finish callbacks until its
// window closes. A start-up failure ends with its message. The local time it starts with goes to
// the trace (a tester may have set it with QUILLMARCH_CLOCK).
#include "cheats/cheatskey.h"
#include "clock.h"
#include "shell/appcallbacks.h"
#include "shell/appmodes.h"
#include "shell/tournamentscreens.h"
#include "debug.h"
#include "engine/engine.h"
#include "events/actions/messageactions.h"
#include "platform/platform.h"

#include <clocale>
#include <cstdio>
#include <ctime>
#include <exception>
#include <memory>

namespace
{
    int reportStartFailure(const std::string& message)
    {
        std::fprintf(stderr, "quillmarch could not start: %s\n", message.c_str());
        return 1;
    }

    // The local time the game starts with, so that a run under QUILLMARCH_CLOCK shows its date.
    void traceStartTime()
    {
        const std::tm now = Engine::getLocalTime();
        char text[64];
        std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &now);
        Engine::debugLog("The game starts at local time %s.", text);
    }
}

int main(int, char**)
{
    // A quit signal during the engine's own start ends the program at once.
    Engine::platform::installQuitSignals();
    std::setlocale(LC_ALL, "");
    traceStartTime();

    std::string error;
    if (!Engine::platform::checkDisplayAvailable(error))
    {
        std::fprintf(stderr, "quillmarch: %s\n", error.c_str());
        return 1;
    }

    // One running copy; the shell's two callbacks. The JPEG decoder is not primed here: the
    // image loader makes its own when a JPEG comes.
    Engine::ApplicationDesc desc;
    desc.singleInstance = true;
    desc.onInit = onInit;
    desc.onDeinit = onDeinit;
    // The screens below the shell switch modes through the shell's own switch.
    installShellModeSwitch();
    // F12 opens the cheats dialog when the developer setting asks for it.
    installCheatsKey();
    // The message centre's rows take the actions their records make.
    installMessageActions();
    // The tournament's way to its selector leaves the message centre and the shop.
    installShellTournamentScreens();
    try
    {
        std::unique_ptr<Engine::iEngine> engine(Engine::createEngine(desc));
        if (engine->run() < 0)
        {
            // A fault ended a frame (the finish callback has saved the profile) or the finish
            // after the quit; the last-error text says which (the trace has more).
            std::fprintf(stderr, "quillmarch: %s\n", Engine::getErrorString().c_str());
            return 1;
        }
    }
    catch (...)
    {
        return reportStartFailure(Engine::describeFault(std::current_exception()));
    }
    return 0;
}
