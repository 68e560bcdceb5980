// Where the program lives and where the user's data goes (XDG), and message boxes.
#pragma once

#include <string>

namespace Engine::platform
{
    // The folder of the running program, ending in '/', from /proc/self/exe.
    std::wstring getProgramFolder();

    // The per-user data folder ($XDG_DATA_HOME, else ~/.local/share), ending in '/'.
    // Created (mode 0700) when missing.
    std::wstring getRoamingDataFolder();
}
