// The hook of the game's one-button notice.
#include "common/messagebox.h"

#include "debug.h"

namespace
{
    MessageBoxHook s_hook = nullptr;
}

void setMessageBoxHook(MessageBoxHook hook)
{
    s_hook = hook;
}

void showMessageBox(const std::string& text)
{
    // Traced before the hook is checked, so the text reaches the trace even when a notice shows
    // it.
    Engine::debugLog("(II) Message box: %s", text.c_str());
    if (s_hook)
        s_hook(text);
}

bool hasMessageBoxHook()
{
    return s_hook != nullptr;
}
