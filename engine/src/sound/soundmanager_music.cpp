// The music: one looping source playing a whole file decoded into one buffer. Music is never
// streamed; each change of music decodes the new file completely.
#include "sound/soundmanager.h"

#include "audio/audiodevice.h"
#include "debug.h"
#include "resource/pcmwave.h"
#include "sound/soundvolume.h"

#include <cstddef>

namespace Engine
{
    // The source and buffer made here serve every later piece, so looping is set once. If the
    // device or the source is missing, the other methods find a null pointer and leave the music
    // silent.
    void cSoundManager::initMusic()
    {
        iAudioDevice* device = getAudioDevice();
        ENGINE_ASSERT(device != NULL);
        if (!device)
            return;
        m_musicSource.reset(device->createSource());
        ENGINE_ASSERT(m_musicSource != NULL);
        if (m_musicSource)
            m_musicSource->setLooping(true);
        m_musicBuffer.reset(device->createBuffer());
    }

    void cSoundManager::startMusic(const std::string& name)
    {
        if (!m_musicSource || !m_musicBuffer)
            return;
        // The one buffer object is refilled for each piece, so the source lets go of it first. If
        // the decode below then fails, the source has no buffer and the old piece stays silent.
        if (m_musicSource->hasBuffer())
        {
            m_musicSource->stop();
            m_musicSource->detachBuffer();
        }
        cPcmWave wave;
        if (!wave.decode(name))
        {
            debugLog("(WW) Music '%s' could not be decoded.", name.c_str());
            return;
        }
        // The source gets the buffer only after both steps succeed, so hasBuffer means there is
        // something to play.
        if (m_musicBuffer->create(wave.m_frequency, wave.m_bits, wave.m_channels, wave.getSize())
            && m_musicBuffer->upload(wave.m_data.data(), wave.getSize()))
        {
            m_musicSource->setBuffer(m_musicBuffer.get());
            m_musicSource->play();
        }
    }

    void cSoundManager::playMusic(const std::string& name)
    {
        if (!m_initialized)
            return;
        // The name is stored even while music is disabled, so setMusicEnabled can start this piece
        // later.
        m_musicName = name;
        if (m_musicEnabled)
            startMusic(name);
        // Music started while the window is inactive waits for the activation.
        if (m_paused && m_musicSource && m_musicSource->hasBuffer())
            m_musicSource->pause();
    }

    void cSoundManager::stopMusic()
    {
        if (!m_initialized || !m_musicSource)
            return;
        if (m_musicSource->hasBuffer())
        {
            m_musicSource->stop();
            m_musicSource->detachBuffer();
        }
    }

    void cSoundManager::pauseMusic(bool paused)
    {
        if (!m_musicSource || !m_musicSource->hasBuffer())
            return;
        // Only a playing source is paused and only a paused one resumed, so ending a pause does
        // not start stopped music.
        if (paused && m_musicSource->isPlaying())
            m_musicSource->pause();
        else if (!paused && m_musicSource->isPaused())
            m_musicSource->play();
    }

    void cSoundManager::setMusicEnabled(bool enabled)
    {
        // A repeated enable returns here; otherwise it would restart the piece from its beginning.
        if (!m_initialized || enabled == m_musicEnabled)
            return;
        m_musicEnabled = enabled;
        if (enabled)
            startMusic(m_musicName);
        else
            stopMusic();
    }

    void cSoundManager::setMusicVolume(float volume)
    {
        if (!m_initialized)
            return;
        ENGINE_ASSERT((0.0f<=volume) && (volume<=1.0f));
        if (m_musicSource)
            m_musicSource->setGain(clampVolume(volume));
    }

    float cSoundManager::getMusicVolume() const
    {
        return m_musicSource ? m_musicSource->getGain() : 0.0f;
    }

    void cSoundManager::releaseMusic()
    {
        stopMusic();
        // The source goes before the buffer, so even when stopMusic returned early no source is
        // left holding a deleted buffer.
        m_musicSource.reset();
        m_musicBuffer.reset();
    }
}
