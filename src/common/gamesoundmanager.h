// Named game sounds: cGameSoundManager reads "sounds/soundmanager.xml", where each name lists its
// files and its rules (random or in-turn choice, a minimum time between plays, a cap on
// instances playing at once), and plays a name through the engine's sound manager. The same file
// keeps the menu-music switch of the main menu and the selection screens.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Engine
{
    class cSound;
    class cSoundResource;
    class iXML;
}

// One named sound: its files (each holding one use of its resource) and its rules.
class cGameSound
{
public:
    // An entry without files and with the default rules.
    cGameSound() = default;
    // Reads "random", "timeout", "max_count" and the files: the element's own "filename", then
    // each child's "filename" in document order.
    explicit cGameSound(Engine::iXML* element);
    // Stops and deletes the tracked instances and gives back the files' resource uses.
    virtual ~cGameSound();

    cGameSound(const cGameSound&) = delete;
    cGameSound& operator=(const cGameSound&) = delete;

    // Plays the next file under the rules; the tracked instance (owned by the entry) or null
    // when nothing was tracked (refused, uncapped fire-and-forget play, or no sound made).
    Engine::cSound* play(bool loop);
    // Counts the timeout down and deletes the instances that have ended.
    void update(float dt);
    // Stops, deletes and drops the instance when this entry tracks it.
    bool removeInstance(Engine::cSound* instance);

    size_t getFileCount() const { return m_files.size(); }
    size_t getInstanceCount() const { return m_instances.size(); }

private:
    void addFile(Engine::iXML* node);

    float m_timeout = 0.0f;
    float m_timeLeft = 0.0f;
    uint32_t m_maxCount = 0;
    bool m_random = false;
    uint32_t m_nextIndex = 0;
    std::vector<Engine::cSoundResource*> m_files;
    std::vector<Engine::cSound*> m_instances;
};

class cGameSoundManager
{
public:
    // Loads "sounds/soundmanager.xml"; without it no name is known.
    cGameSoundManager();
    virtual ~cGameSoundManager();

    cGameSoundManager(const cGameSoundManager&) = delete;
    cGameSoundManager& operator=(const cGameSoundManager&) = delete;

    // Plays a name (exact, case-sensitive): the tracked instance, which stays owned by the
    // entry and is deleted by the update after it ends, or null.
    Engine::cSound* play(const std::string& name, bool loop = false);
    // True when the name was loaded, even when none of its files could be.
    bool hasSound(const std::string& name) const;
    // Stops and deletes a tracked instance; an unknown one is only traced.
    void releaseSoundInstance(Engine::cSound* instance);
    // Runs every entry's update, in name order, once a frame.
    void update(float dt);
    // Told of every play of a name the manager holds, before the play (the units' test log);
    // null for none.
    using tPlayObserver = void (*)(void* context, const std::string& name, bool loop);
    void setPlayObserver(tPlayObserver observer, void* context);

private:
    std::map<std::string, cGameSound*> m_sounds;
    tPlayObserver m_playObserver = nullptr;
    void* m_playObserverContext = nullptr;
};

// The in-game sound manager the shell created, or null.
cGameSoundManager* getGameSoundManager();
// Installs the in-game sound manager (null when it is deleted); the shell owns it.
void setGameSoundManager(cGameSoundManager* manager);

// Starts (true) or stops (false) the menu music; starting while this switch has it playing, or
// stopping while it has not, does nothing.
void playMenuMusic(bool play);
// The music file the next start of the menu music plays.
void setMenuMusicName(const std::string& name);
const std::string& getMenuMusicName();
// Told when a screen takes over the music; nothing to do on this platform.
void musicHook(bool enable);
