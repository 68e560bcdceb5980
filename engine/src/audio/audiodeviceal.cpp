// The OpenAL device: one output with one context, no distance attenuation, and the one global
// device the sound manager opens and closes. Without an output the game runs silent.
#include "audio/audioal.h"

#include "debug.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <memory>

namespace Engine
{
    namespace
    {
        class cAudioDeviceAL : public iAudioDevice
        {
        public:
            cAudioDeviceAL() = default;
            // Only a device still open is closed here; close is the orderly path.
            ~cAudioDeviceAL() override
            {
                if (m_device)
                    alcCloseDevice(m_device);
            }
            cAudioDeviceAL(const cAudioDeviceAL&) = delete;
            cAudioDeviceAL& operator=(const cAudioDeviceAL&) = delete;

            bool open() override
            {
                m_device = alcOpenDevice(nullptr);
                if (!m_device)
                {
                    debugLogString("(WW) Sound: no audio output could be opened.");
                    return false;
                }
                m_context = alcCreateContext(m_device, nullptr);
                if (!m_context)
                {
                    debugLogString("(WW) Sound: the audio output refused a context.");
                    alcCloseDevice(m_device);
                    m_device = nullptr;
                    return false;
                }
                alcMakeContextCurrent(m_context);
                // Sources are never positioned: no attenuation by distance.
                alDistanceModel(AL_NONE);
                alcProcessContext(m_context);
                return true;
            }

            void close() override
            {
                if (!m_device)
                    return;
                alcMakeContextCurrent(nullptr);
                alcDestroyContext(m_context);
                alcCloseDevice(m_device);
                m_context = nullptr;
                m_device = nullptr;
            }

            iAudioSource* createSource() override
            {
                auto source = std::make_unique<cAudioSourceAL>();
                if (!source->generate())
                    return nullptr;
                return source.release();
            }

            iAudioBuffer* createBuffer() override { return new cAudioBufferAL(); }

            void suspend() override
            {
                if (!m_context)
                    return;
                alcSuspendContext(m_context);
                alcMakeContextCurrent(nullptr);
            }

            void resume() override
            {
                if (!m_context)
                    return;
                alcMakeContextCurrent(m_context);
                alcProcessContext(m_context);
            }

        private:
            ALCdevice* m_device = nullptr;
            ALCcontext* m_context = nullptr;
        };

        iAudioDevice* s_device = nullptr;
    }

    bool isAudioAvailable()
    {
        return true;
    }

    bool createAudioDevice()
    {
        if (!isAudioAvailable())
            return false;
        // The open device stays: its sources and buffers are still in use.
        if (s_device)
            return true;
        auto device = std::make_unique<cAudioDeviceAL>();
        if (!device->open())
            return false;
        s_device = device.release();
        return true;
    }

    iAudioDevice* getAudioDevice()
    {
        return s_device;
    }

    void suspendAudio()
    {
        if (s_device)
            s_device->suspend();
    }

    void resumeAudio()
    {
        if (s_device)
            s_device->resume();
    }

    void destroyAudioDevice()
    {
        if (!s_device)
            return;
        s_device->close();
        delete s_device;
        s_device = nullptr;
    }
}
