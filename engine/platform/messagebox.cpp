// Message boxes: for now a line on standard error (the window layer brings real boxes).
#include "messagebox.h"

#include <cstdio>

namespace Engine::platform
{
    void showMessageBox(const std::string& text, const std::string& caption)
    {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    }
}
