// The file manager's start-up step: the per-user folder name read from the game constants.
#pragma once

#include <string>

namespace Engine
{
    // The "app_directory" of element "game" in "sys/constants.xml" (backslashes made '/'), or its
    // "window_title" when that is empty. Throws cString<char>("app_directory not defined.") when
    // both are empty or the file or element is missing. Needs the file manager singleton.
    std::wstring readApplicationDirectory();
}
