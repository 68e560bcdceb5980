// Message boxes of the platform layer. Without a display they become a line on standard error.
#pragma once

#include <string>

namespace Engine::platform
{
    // Shows a modal message and waits for the user; never blocks without a display.
    void showMessageBox(const std::string& text, const std::string& caption);
}
