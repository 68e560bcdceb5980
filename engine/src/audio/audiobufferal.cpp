// One OpenAL buffer of decoded PCM: mono or stereo, 8 or 16 bits, as the decoder delivered it.
#include "audio/audioal.h"

#include "debug.h"

#include <AL/al.h>

#include <climits>
#include <type_traits>

namespace Engine
{
    static_assert(std::is_same_v<ALuint, unsigned int> && sizeof(ALuint) == sizeof(uint32_t));

    cAudioBufferAL::~cAudioBufferAL()
    {
        deleteBuffer();
    }

    void cAudioBufferAL::deleteBuffer()
    {
        if (m_buffer == 0)
            return;
        ALuint name = m_buffer;
        alDeleteBuffers(1, &name);
        m_buffer = 0;
    }

    bool cAudioBufferAL::create(uint32_t frequency, uint32_t bits, uint32_t channels, uint32_t)
    {
        deleteBuffer();
        alGetError(); // a stale error must not fail this call
        ALuint name = 0;
        alGenBuffers(1, &name);
        if (alGetError() != AL_NO_ERROR || name == 0)
            return false;
        m_buffer = name;
        m_frequency = frequency;
        m_bits = bits;
        m_channels = channels;
        return true;
    }

    bool cAudioBufferAL::upload(const void* data, uint32_t size)
    {
        ENGINE_ASSERT(m_buffer != 0);
        if (m_buffer == 0 || size > static_cast<uint32_t>(INT_MAX) || m_frequency > static_cast<uint32_t>(INT_MAX))
            return false;
        // Every count but 1 channel is taken as stereo, every width but 8 bits as 16.
        ALenum format = 0;
        if (m_channels == 1)
            format = m_bits == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
        else
            format = m_bits == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
        alGetError();
        alBufferData(m_buffer, format, data, static_cast<ALsizei>(size), static_cast<ALsizei>(m_frequency));
        return alGetError() == AL_NO_ERROR;
    }
}
