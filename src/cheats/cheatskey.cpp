// F12 and the one cheats dialog of the process.
#include "cheats/cheatskey.h"

#include "cheats/cheats.h"
#include "platform/virtualkeys.h"
#include "shell/appcallbacks.h"
#include "config/settings.h"
#include "common/shellaccess.h"

namespace
{
    // Opens the cheats dialog on F12 when the developer setting allows it. installCheatsKey hands
    // the key handler and the clean-up to the shell; the first accepted press makes the dialog and
    // later ones reuse it.
    constexpr uint32_t kKeyF12 = Engine::vk::kF1 + 11;

    cCheats* s_cheats = nullptr;

    bool isCheatsEnabled()
    {
        int enabled = 0;
        Engine::iSettings* settings = Engine::iSettings::getInstance();
        return settings && settings->getInt("developer", "cheats", enabled, 0, 1) && enabled == 1;
    }
}

void installCheatsKey()
{
    sDeveloperHooks hooks;
    hooks.keyDown = onCheatsKey;
    hooks.shutdown = destroyCheats;
    setDeveloperHooks(hooks);
}

void onCheatsKey(uint32_t virtualKey)
{
    if (virtualKey != kKeyF12 || !g_dialogsManager || !isCheatsEnabled())
        return;
    if (!s_cheats)
        s_cheats = new cCheats();
    s_cheats->show();
}

void destroyCheats()
{
    delete s_cheats;
    // Cleared so that getCheats answers null and a second call deletes nothing.
    s_cheats = nullptr;
}

cCheats* getCheats()
{
    return s_cheats;
}
