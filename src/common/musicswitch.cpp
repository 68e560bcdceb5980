// The menu music switch over the engine's sound manager.
#include "common/musicswitch.h"

#include "sound/soundmanager.h"

namespace
{
    std::string s_current;

    Engine::cSoundManager* soundManager()
    {
        return Engine::cSoundManager::getInstance();
    }
}

void setMenuMusic(const std::string& name)
{
    // Screens can ask for their music repeatedly without restarting it.
    if (name == s_current)
        return;
    s_current = name;
    // An empty name becomes current but leaves the music playing; stopMenuMusic is what stops it.
    if (!name.empty())
        if (Engine::cSoundManager* sound = soundManager())
            sound->playMusic(name);
}

void stopMenuMusic()
{
    // Without this, asking for the same name after a stop would play nothing.
    s_current.clear();
    if (Engine::cSoundManager* sound = soundManager())
        sound->stopMusic();
}

const std::string& getMenuMusic()
{
    return s_current;
}
