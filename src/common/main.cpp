// Entry point of the game: sets the user's locale, checks that there is a display, and hands
// control to the engine until its window closes. A start-up failure ends with its message.
#include "engine/engine.h"
#include "enginestring.h"
#include "platform/platform.h"
#include "textencoding.h"

#include <clocale>
#include <cstdio>
#include <exception>
#include <memory>

namespace
{
    int reportStartFailure(const std::string& message)
    {
        std::fprintf(stderr, "quillmarch could not start: %s\n", message.c_str());
        return 1;
    }
}

int main(int, char**)
{
    std::setlocale(LC_ALL, "");

    std::string error;
    if (!Engine::platform::checkDisplayAvailable(error))
    {
        std::fprintf(stderr, "quillmarch: %s\n", error.c_str());
        return 1;
    }

    // The game's shell registers its callbacks here once it exists.
    Engine::ApplicationDesc desc;
    desc.singleInstance = true;
    try
    {
        std::unique_ptr<Engine::iEngine> engine(Engine::createEngine(desc));
        engine->run();
    }
    catch (const Engine::cString<char>& message)
    {
        return reportStartFailure(message);
    }
    catch (const Engine::cString<wchar_t>& message)
    {
        return reportStartFailure(Engine::wideToUtf8(message));
    }
    catch (const std::exception& failure)
    {
        return reportStartFailure(failure.what());
    }
    catch (const char* message)
    {
        return reportStartFailure(message ? message : "unknown cause");
    }
    catch (...)
    {
        return reportStartFailure("unknown cause");
    }
    return 0;
}
