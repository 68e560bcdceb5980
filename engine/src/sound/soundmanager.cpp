// The sound manager: start-up and shut-down with the audio device and the settings, the pool
// of sources that sounds borrow, pausing with the window, and the per-frame update.
#include "sound/soundmanager.h"

#include "audio/audiodevice.h"
#include "config/settings.h"
#include "debug.h"
#include "resource/resourcemanager.h"
#include "resource/soundresource.h"
#include "sound/soundvolume.h"

#include <cstddef>

namespace Engine
{
    namespace
    {
        // The pool never grows while the game runs.
        constexpr size_t kMaxSources = 24;
    }

    // --- sounds ---

    cSound::~cSound()
    {
        // A deleted sound must not stay in the pool, or the next update would read it.
        if (cSoundManager* manager = cSoundManager::getInstance())
            manager->stop(this);
    }

    // Clears the sound's own pause mark first, so that pauseAllSounds handles it again. False
    // means there is no manager or no free source, and nothing is heard.
    bool cSound::play()
    {
        m_paused = false;
        cSoundManager* manager = cSoundManager::getInstance();
        return manager && manager->play(this);
    }

    // Gives the source back to the pool; the sound object itself stays and can be played again.
    void cSound::stop()
    {
        if (cSoundManager* manager = cSoundManager::getInstance())
            manager->stop(this);
    }

    bool cSound::isPlaying()
    {
        cSoundManager* manager = cSoundManager::getInstance();
        return manager && manager->isPlaying(this);
    }

    // --- life ---

    cSoundManager::cSoundManager()
    {
        // The result is not looked at: without an audio device the manager still exists, but
        // m_initialized stays false and its methods turn calls away.
        init();
    }

    // Stops the one-shots while the pool is still there, then deletes them, then shuts down. After
    // the loop no pool entry points to a sound that is about to be deleted.
    cSoundManager::~cSoundManager()
    {
        for (auto& sound : m_oneShots)
            stop(sound.get());
        m_oneShots.clear();
        shutdown();
    }

    // Creates the device, the music and the pool, then reads the volumes. A second call without a
    // shutdown between returns false and changes nothing.
    bool cSoundManager::init()
    {
        ENGINE_ASSERT(m_initialized == false);
        if (m_initialized || !createAudioDevice())
            return false;
        initMusic();

        iAudioDevice* device = getAudioDevice();
        m_sources.reserve(kMaxSources);
        for (size_t i = 0; i < kMaxSources; ++i)
        {
            // The device may offer fewer sources than asked for. The first refusal ends the loop
            // and the pool works with what it has; even an empty pool counts as initialized, and
            // sounds then simply fail to start.
            iAudioSource* source = device->createSource();
            if (!source)
                break;
            m_sources.push_back({std::unique_ptr<iAudioSource>(source), nullptr});
        }
        m_initialized = true;

        // The settings file is the user's to edit: anything outside 0 to 1 is brought back in.
        float volume = 1.0f;
        float music = 0.0f;
        iSettings* settings = iSettings::getInstance();
        // Without settings the sound volume stays at 1.0, and the music takes that value as well.
        if (settings)
            settings->getFloat("Sound", "Sound", volume, 0.0f, 1.0f);
        m_volume = clampVolume(volume);
        // Without a "Music" key the music takes the sound volume.
        music = m_volume;
        if (settings)
            settings->getFloat("Sound", "Music", music, 0.0f, 1.0f);
        setMusicVolume(clampVolume(music));
        return true;
    }

    // Undoes init and saves the volumes. The flag makes a repeated call do nothing, and init may
    // run again afterwards.
    void cSoundManager::shutdown()
    {
        if (!m_initialized)
            return;
        if (iSettings* settings = iSettings::getInstance())
        {
            // The volumes are written before releaseMusic, as the music's volume is still asked
            // for here.
            settings->setFloat("Sound", "Music", getMusicVolume());
            settings->setFloat("Sound", "Sound", m_volume);
        }
        releaseMusic();
        // Sources go before the device that made them.
        m_sources.clear();
        destroyAudioDevice();
        m_initialized = false;
    }

    // --- making sounds ---

    cSound* cSoundManager::createSound(const std::string& name, bool loop)
    {
        if (!m_initialized)
            return nullptr;
        cResourceManager* resources = cResourceManager::getInstance();
        if (!resources)
            return nullptr;
        cSoundResource* resource = resources->getSound(name);
        return resource ? createSoundFromResource(resource, loop) : nullptr;
    }

    // Returns null for a resource whose file did not load, since it has no audio buffer. The
    // manager keeps no record of the new sound: the caller owns it, and deleting it takes it out
    // of the pool.
    cSound* cSoundManager::createSoundFromResource(cSoundResource* resource, bool loop)
    {
        if (!m_initialized)
            return nullptr;
        ENGINE_ASSERT(resource != NULL);
        if (!resource || !resource->getAudioBuffer())
            return nullptr;
        return new cSound(resource, loop);
    }

    cSound* cSoundManager::createAndPlay(cSoundResource* resource, bool loop, bool play)
    {
        cSound* sound = createSoundFromResource(resource, loop);
        // The parameter hides the method of the same name, hence "this->". A full pool is not
        // reported: the sound is returned all the same and can be played later.
        if (sound && play)
            this->play(sound);
        return sound;
    }

    void cSoundManager::playSound(const std::string& name)
    {
        if (!m_initialized)
            return;
        cResourceManager* resources = cResourceManager::getInstance();
        if (!resources)
            return;
        if (cSoundResource* resource = resources->getSound(name))
            playSoundResource(resource);
    }

    // Plays a sound nobody else holds. The manager owns it in m_oneShots, and update deletes it
    // once its source is free again.
    bool cSoundManager::playSoundResource(cSoundResource* resource)
    {
        if (!m_initialized || !resource || !resource->getAudioBuffer())
            return false;
        auto sound = std::make_unique<cSound>(resource, false);
        // If no source is free the sound is deleted on return, having never entered the pool.
        if (!startSound(sound.get()))
            return false;
        // Moving the pointer leaves the sound at its address, so the pool entry that startSound
        // filled stays valid.
        m_oneShots.push_back(std::move(sound));
        return true;
    }

    // --- the pool ---

    iAudioSource* cSoundManager::findSource(const cSound* sound) const
    {
        // The null check matters: free entries hold a null sound, and a null argument would
        // otherwise match the first of them.
        for (const sPoolEntry& entry : m_sources)
            if (sound && entry.sound == sound)
                return entry.source.get();
        return nullptr;
    }

    // Makes the entry available again but keeps the source itself, which is reused and not created
    // anew.
    void cSoundManager::freeEntry(sPoolEntry& entry)
    {
        entry.source->detachBuffer();
        entry.sound = nullptr;
    }

    bool cSoundManager::startSound(cSound* sound)
    {
        if (!sound || !sound->m_resource || !sound->m_resource->getAudioBuffer())
            return false;
        if (iAudioSource* own = findSource(sound))
        {
            // Restarts a playing source, resumes a paused one.
            own->play();
            return true;
        }
        // Takes the first free entry and never pushes out a sound that holds one: with all 24
        // sources taken, the next sound is refused.
        for (sPoolEntry& entry : m_sources)
        {
            if (entry.sound)
                continue;
            entry.sound = sound;
            // Everything is set before playing, because the source still carries the values of the
            // sound that had it last. The gain is a product: a sound at 0.5 under a manager volume
            // of 0.8 plays at 0.4.
            entry.source->setBuffer(sound->m_resource->getAudioBuffer());
            entry.source->setLooping(sound->m_loop);
            entry.source->setGain(sound->m_volume * m_volume);
            entry.source->setPitch(sound->m_pitch);
            entry.source->play();
            return true;
        }
        return false;
    }

    bool cSoundManager::play(cSound* sound)
    {
        if (!m_initialized)
            return false;
        ENGINE_ASSERT(sound != NULL);
        return startSound(sound);
    }

    void cSoundManager::stop(cSound* sound)
    {
        if (!m_initialized || !sound)
            return;
        // A sound without an entry matches nothing, so stopping it twice or before it ever played
        // does no harm.
        for (sPoolEntry& entry : m_sources)
        {
            if (entry.sound != sound)
                continue;
            entry.source->stop();
            freeEntry(entry);
        }
    }

    // The sound keeps its entry while paused, and update leaves it alone because the source
    // reports itself paused.
    void cSoundManager::pause(cSound* sound)
    {
        if (!m_initialized)
            return;
        if (iAudioSource* source = findSource(sound))
            source->pause();
    }

    // Means "holds a source", so it is also true for a paused sound, and for a finished one until
    // the next update frees its entry.
    bool cSoundManager::isPlaying(const cSound* sound) const
    {
        return m_initialized && findSource(sound) != nullptr;
    }

    void cSoundManager::pauseAllSounds(bool paused)
    {
        // A repeated call with the same state is ignored. This matters on resuming, where playing
        // a source that already plays would restart it.
        if (paused == m_paused)
            return;
        for (sPoolEntry& entry : m_sources)
        {
            // Sounds with their own pause mark are skipped both ways, so coming back to the window
            // does not start them.
            if (!entry.sound || entry.sound->m_paused)
                continue;
            if (paused)
                entry.source->pause();
            else
                entry.source->play();
        }
        m_paused = paused;
    }

    void cSoundManager::setPaused(bool paused)
    {
        if (!m_initialized)
            return;
        pauseAllSounds(paused);
        pauseMusic(paused);
    }

    void cSoundManager::setSoundVolume(float volume)
    {
        if (!m_initialized)
            return;
        ENGINE_ASSERT((0.0f<=volume) && (volume<=1.0f));
        // Sources already playing take the new volume at the next update; sounds started from now
        // on have it at once.
        m_volume = clampVolume(volume);
    }

    // Frees the sources of finished sounds, passes on volume and pitch, then deletes finished
    // one-shots. While everything is paused it does nothing, so entries stay taken.
    void cSoundManager::update()
    {
        if (!m_initialized || m_paused)
            return;
        for (sPoolEntry& entry : m_sources)
        {
            if (!entry.sound)
                continue;
            // Neither playing nor paused means the sound has run out; a paused one must keep its
            // source in order to resume.
            if (!entry.source->isPlaying() && !entry.source->isPaused())
            {
                freeEntry(entry);
                continue;
            }
            // Set on each update, which is how changes to a sound's volume or pitch, or to the
            // manager's volume, reach a source already playing.
            entry.source->setGain(entry.sound->m_volume * m_volume);
            entry.source->setPitch(entry.sound->m_pitch);
        }
        // The list's order does not matter: the last entry fills each gap.
        for (size_t i = 0; i < m_oneShots.size();)
        {
            // Relies on the pass above having freed finished entries: a one-shot without a source
            // is over and can go in the same update.
            if (findSource(m_oneShots[i].get()))
            {
                ++i;
                continue;
            }
            stop(m_oneShots[i].get());
            // The index stays put, as the entry moved in has not been checked. With A, B, C and A
            // finished, C moves to place 0 and is looked at next. If the finished one is itself
            // last, pop_back deletes it.
            m_oneShots[i] = std::move(m_oneShots.back());
            m_oneShots.pop_back();
        }
    }
}
