// One OpenAL source: plays one buffer with its own gain, pitch and looping.
#include "audio/audioal.h"

#include "debug.h"

#include <AL/al.h>

namespace Engine
{
    // Every call on a source whose OpenAL name was never made is a caller's mistake.
#define QM_REQUIRE_SOURCE(fallback)   \
    ENGINE_ASSERT(m_source != 0);     \
    if (m_source == 0)                \
        return fallback

    // Owns one OpenAL source name in m_source, where 0 means that there is none. generate() makes
    // the name, the setters and playback calls pass it straight to OpenAL, and the getters ask
    // OpenAL for the current value, so no second copy is kept here. generate() must succeed first:
    // without a name the guarded methods assert and, if execution goes on, return without calling
    // OpenAL.
    cAudioSourceAL::~cAudioSourceAL()
    {
        if (m_source == 0)
            return;
        ALuint name = m_source;
        alDeleteSources(1, &name);
    }

    // May be called again: the old source is deleted first, so its buffer, gain, pitch and looping
    // go with it and must be set anew.
    bool cAudioSourceAL::generate()
    {
        if (m_source != 0)
        {
            ALuint old = m_source;
            alDeleteSources(1, &old);
            // Cleared before the new attempt, so that a failure leaves 0 and not a deleted name
            // that the destructor would delete again.
            m_source = 0;
        }
        alGetError(); // a stale error must not fail this call
        ALuint name = 0;
        alGenSources(1, &name);
        if (alGetError() != AL_NO_ERROR || name == 0)
            return false;
        m_source = name;
        return true;
    }

    // OpenAL refuses a new buffer while the source is playing or paused, so stop() comes first.
    void cAudioSourceAL::setBuffer(iAudioBuffer* buffer)
    {
        QM_REQUIRE_SOURCE();
        // A null pointer and a buffer of another class both end as null here; neither detaches the
        // current buffer.
        auto* b = dynamic_cast<cAudioBufferAL*>(buffer);
        ENGINE_ASSERT(b != nullptr);
        if (!b)
            return;
        ENGINE_ASSERT(b->getId() != 0);
        // Passing 0 on would detach the current buffer, which is the job of detachBuffer().
        if (b->getId() == 0)
            return;
        alSourcei(m_source, AL_BUFFER, static_cast<ALint>(b->getId()));
    }

    void cAudioSourceAL::detachBuffer()
    {
        QM_REQUIRE_SOURCE();
        alSourcei(m_source, AL_BUFFER, 0);
    }

    bool cAudioSourceAL::hasBuffer()
    {
        QM_REQUIRE_SOURCE(false);
        ALint buffer = 0;
        alGetSourcei(m_source, AL_BUFFER, &buffer);
        return buffer != 0;
    }

    // Resumes a paused source, but starts a playing one again from the beginning.
    void cAudioSourceAL::play()
    {
        QM_REQUIRE_SOURCE();
        alSourcePlay(m_source);
    }

    void cAudioSourceAL::pause()
    {
        QM_REQUIRE_SOURCE();
        alSourcePause(m_source);
    }

    void cAudioSourceAL::stop()
    {
        QM_REQUIRE_SOURCE();
        alSourceStop(m_source);
    }

    void cAudioSourceAL::setLooping(bool loop)
    {
        QM_REQUIRE_SOURCE();
        alSourcei(m_source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }

    bool cAudioSourceAL::isLooping()
    {
        QM_REQUIRE_SOURCE(false);
        ALint loop = 0;
        alGetSourcei(m_source, AL_LOOPING, &loop);
        return loop == AL_TRUE;
    }

    void cAudioSourceAL::setGain(float gain)
    {
        QM_REQUIRE_SOURCE();
        alSourcef(m_source, AL_GAIN, gain);
    }

    float cAudioSourceAL::getGain()
    {
        QM_REQUIRE_SOURCE(0.0f);
        ALfloat gain = 0.0f;
        alGetSourcef(m_source, AL_GAIN, &gain);
        return gain;
    }

    void cAudioSourceAL::setPitch(float pitch)
    {
        QM_REQUIRE_SOURCE();
        alSourcef(m_source, AL_PITCH, pitch);
    }

    float cAudioSourceAL::getPitch()
    {
        QM_REQUIRE_SOURCE(0.0f);
        ALfloat pitch = 0.0f;
        alGetSourcef(m_source, AL_PITCH, &pitch);
        return pitch;
    }

    int cAudioSourceAL::getState()
    {
        // OpenAL writes no result when a query fails, so AL_INITIAL is then the answer.
        ALint state = AL_INITIAL;
        alGetSourcei(m_source, AL_SOURCE_STATE, &state);
        return state;
    }

    bool cAudioSourceAL::isPlaying()
    {
        QM_REQUIRE_SOURCE(false);
        return getState() == AL_PLAYING;
    }

    // A stopped or never started source is neither paused nor playing.
    bool cAudioSourceAL::isPaused()
    {
        QM_REQUIRE_SOURCE(false);
        return getState() == AL_PAUSED;
    }

#undef QM_REQUIRE_SOURCE
}
