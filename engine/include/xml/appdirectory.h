// The per-user folder's name read from the game constants: what the engine hands the file
// manager to name the user folder while it starts (a UserFolderNamer).
#pragma once

#include <string>

namespace Engine
{
    // The "app_directory" of element "game" in "sys/constants.xml" (backslashes made '/'), or its
    // "window_title" when that is empty. Throws cString<char>("app_directory not defined.") when
    // both are empty or the file or element is missing. Needs the file manager singleton, which
    // sees the data folder and its packs while it calls this.
    std::wstring readApplicationDirectory();
}
