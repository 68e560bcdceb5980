// The OpenAL buffer and source behind the audio interfaces. Library names are kept as plain
// unsigned numbers so that only the audio sources include the OpenAL headers.
#pragma once

#include "audio/audiodevice.h"

#include <cstdint>

namespace Engine
{
    class cAudioBufferAL : public iAudioBuffer
    {
    public:
        cAudioBufferAL() = default;
        ~cAudioBufferAL() override;
        cAudioBufferAL(const cAudioBufferAL&) = delete;
        cAudioBufferAL& operator=(const cAudioBufferAL&) = delete;

        bool create(uint32_t frequency, uint32_t bits, uint32_t channels, uint32_t size) override;
        bool upload(const void* data, uint32_t size) override;

        // The OpenAL buffer name, 0 before create.
        uint32_t getId() const { return m_buffer; }

    private:
        void deleteBuffer();

        uint32_t m_buffer = 0;
        uint32_t m_frequency = 0;
        uint32_t m_bits = 0;
        uint32_t m_channels = 0;
    };

    class cAudioSourceAL : public iAudioSource
    {
    public:
        cAudioSourceAL() = default;
        ~cAudioSourceAL() override;
        cAudioSourceAL(const cAudioSourceAL&) = delete;
        cAudioSourceAL& operator=(const cAudioSourceAL&) = delete;

        // Makes the OpenAL source (deleting an earlier one); false when the library refuses.
        bool generate();

        void setBuffer(iAudioBuffer* buffer) override;
        void detachBuffer() override;
        bool hasBuffer() override;
        void play() override;
        void pause() override;
        void stop() override;
        void setLooping(bool loop) override;
        bool isLooping() override;
        void setGain(float gain) override;
        float getGain() override;
        void setPitch(float pitch) override;
        float getPitch() override;
        bool isPlaying() override;
        bool isPaused() override;

        // The OpenAL source name, 0 before generate.
        uint32_t getId() const { return m_source; }

    private:
        // The source's state (AL_PLAYING, AL_PAUSED, ...).
        int getState();

        uint32_t m_source = 0;
    };
}
