// The game's sounds and music: a pool of at most 24 audio sources made once at start-up, sounds
// that borrow one while they play, one looping music source, and the master and music volumes
// kept in the settings. Without an audio device every operation does nothing: the game runs
// silent.
#pragma once

#include "singleton.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine
{
    class iAudioBuffer;
    class iAudioSource;
    class cSoundResource;

    // One playable instance of a sound resource. Its owner sets m_paused and calls the
    // manager's pause to hold this one sound; the global resume leaves it alone.
    class cSound
    {
    public:
        cSound(cSoundResource* resource, bool loop) : m_resource(resource), m_loop(loop) {}
        // Gives back the pooled source the sound still holds.
        ~cSound();
        cSound(const cSound&) = delete;
        cSound& operator=(const cSound&) = delete;

        // Clears m_paused and starts (or restarts) the sound; false when no source was free.
        bool play();
        // Stops the sound and frees its source.
        void stop();
        // True while the sound holds a pooled source (playing or paused).
        bool isPlaying();

        cSoundResource* m_resource; // not owned
        bool m_paused = false;
        bool m_loop = false;
        float m_volume = 1.0f;
        float m_pitch = 1.0f;
    };

    class cSoundManager : public cSingleton<cSoundManager>
    {
    public:
        // Opens the audio device and reads the volumes; stays silent when no device opens.
        cSoundManager();
        // Stops and deletes the fire-and-forget sounds, writes the volumes back to the
        // settings and closes the device.
        ~cSoundManager() override;

        // Opens the device, makes the music source and the pool, reads the volumes. False when
        // no device opens (the manager then stays silent).
        bool init();

        // A new sound of the named sound resource (owned by the caller), or null when the
        // resource holds no samples.
        cSound* createSound(const std::string& name, bool loop);
        // A new sound of a resource (owned by the caller), or null when it holds no samples.
        cSound* createSoundFromResource(cSoundResource* resource, bool loop);
        // createSoundFromResource, then play when asked.
        cSound* createAndPlay(cSoundResource* resource, bool loop, bool play);
        // Plays the named sound once, fire and forget.
        void playSound(const std::string& name);
        // Plays a resource once, fire and forget; false when it holds no samples or no source
        // was free.
        bool playSoundResource(cSoundResource* resource);

        // Starts a sound on a free source, or restarts it on its own; false when none was free.
        bool play(cSound* sound);
        // Stops a sound and frees its source.
        void stop(cSound* sound);
        // Pauses a sound on its source.
        void pause(cSound* sound);
        // True while a sound holds a pooled source (playing or paused).
        bool isPlaying(const cSound* sound) const;
        // Pauses (window inactive) or resumes every sound but those their owners paused, and
        // the music.
        void setPaused(bool paused);

        // The master volume, 0 to 1; it scales every sound from the next update on.
        void setSoundVolume(float volume);
        float getSoundVolume() const { return m_volume; }

        // Remembers the music file and plays it in a loop when music is enabled; while paused
        // it waits for the resume.
        void playMusic(const std::string& name);
        // Stops the music.
        void stopMusic();
        // Switching music off stops it; switching it on again restarts the remembered music.
        void setMusicEnabled(bool enabled);
        // The music volume, 0 to 1; getMusicVolume gives 0 without a music source.
        void setMusicVolume(float volume);
        float getMusicVolume() const;

        // Once a frame: frees the sources of ended sounds, applies the volumes, deletes the
        // fire-and-forget sounds that ended.
        void update();

    protected:
        // The pooled source a sound holds, or null.
        iAudioSource* findSource(const cSound* sound) const;
        // The music source, or null without a device.
        iAudioSource* getMusicSource() const { return m_musicSource.get(); }

    private:
        struct sPoolEntry
        {
            std::unique_ptr<iAudioSource> source;
            cSound* sound = nullptr; // null: free
        };

        bool startSound(cSound* sound);
        void pauseAllSounds(bool paused);
        void freeEntry(sPoolEntry& entry);
        void initMusic();
        void startMusic(const std::string& name);
        void pauseMusic(bool paused);
        void releaseMusic();
        void shutdown();

        bool m_paused = false;
        bool m_initialized = false;
        std::string m_musicName;
        bool m_musicEnabled = true;
        std::vector<sPoolEntry> m_sources;
        std::vector<std::unique_ptr<cSound>> m_oneShots;
        float m_volume = 1.0f;
        std::unique_ptr<iAudioSource> m_musicSource;
        std::unique_ptr<iAudioBuffer> m_musicBuffer;
    };
}
