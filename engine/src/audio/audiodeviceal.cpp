// The OpenAL device: one output with one context, no distance attenuation, and the one global
// device the sound manager opens and closes. Without an output the game runs silent and says so
// once in the debug trace; the libraries' own messages go to the trace too, not to the terminal.
#include "audio/audioal.h"

#include "debug.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>
#include <alsa/error.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
                    return false;
                // No effect sends: the game uses no effects, and each source's voice would keep
                // room for two (some 0.75 MB over the 256 voices OpenAL Soft makes).
                const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
                m_context = alcCreateContext(m_device, attributes);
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

        // ALSA's messages (OpenAL Soft's ALSA back end loads the same library) become trace lines:
        // by default ALSA prints a dozen lines on every start on a machine without a sound card.
        void traceAlsaMessage(const char* file, int line, const char* function, int error, const char* format, ...)
        {
            if (!isTraceEnabled())
                return;
            char text[512];
            va_list args;
            va_start(args, format);
            std::vsnprintf(text, sizeof(text), format, args);
            va_end(args);
            debugLog("(II) Sound: ALSA %s:%d (%s): %s%s%s", file, line, function, text, error ? ": " : "",
                     error ? std::strerror(error < 0 ? -error : error) : "");
        }

        // Before the library's first device: ALSA's messages to the trace, and OpenAL Soft's own
        // error lines off unless the user asked for them (ALSOFT_LOGLEVEL). Which drivers it tries
        // stays with its own configuration (alsoft.conf, ALSOFT_DRIVERS).
        void quietLibraryMessages()
        {
            static bool done = false;
            if (done)
                return;
            done = true;
            snd_lib_error_set_handler(traceAlsaMessage);
            setenv("ALSOFT_LOGLEVEL", "0", 0);
        }

        // Said once per process, however often the sound manager tries again.
        void reportSilent()
        {
            static bool said = false;
            if (said)
                return;
            said = true;
            debugLogString("(II) Sound: no audio output could be opened; the game runs silent.");
        }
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
        quietLibraryMessages();
        auto device = std::make_unique<cAudioDeviceAL>();
        if (!device->open())
        {
            reportSilent();
            return false;
        }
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
