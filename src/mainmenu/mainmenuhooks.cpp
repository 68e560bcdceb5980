// The shell's hooks of the main menu.
#include "mainmenu/mainmenuhooks.h"

namespace
{
    sMainMenuHooks s_hooks;
}

void setMainMenuHooks(const sMainMenuHooks& hooks)
{
    s_hooks = hooks;
}

const sMainMenuHooks& getMainMenuHooks()
{
    return s_hooks;
}
