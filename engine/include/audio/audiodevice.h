// The sound output behind three small interfaces: a device that opens the output and makes
// sources and buffers, a buffer of decoded PCM, and a source that plays one buffer.
#pragma once

#include <cstdint>

namespace Engine
{
    class iAudioBuffer
    {
    public:
        virtual ~iAudioBuffer() = default;
        // Makes a fresh library buffer for that format (any earlier one is deleted); false when
        // the library refuses one. The byte count is not used.
        virtual bool create(uint32_t frequency, uint32_t bits, uint32_t channels, uint32_t size) = 0;
        // Copies the PCM bytes into the buffer (mono or stereo, 8 or 16 bits, as created); false
        // when the library refuses them. The caller may free its bytes afterwards.
        virtual bool upload(const void* data, uint32_t size) = 0;
    };

    class iAudioSource
    {
    public:
        virtual ~iAudioSource() = default;
        // Attaches a buffer that holds PCM.
        virtual void setBuffer(iAudioBuffer* buffer) = 0;
        // Leaves the source without a buffer.
        virtual void detachBuffer() = 0;
        // True while a buffer is attached.
        virtual bool hasBuffer() = 0;
        // Starts, restarts (when playing) or resumes (when paused) the source.
        virtual void play() = 0;
        virtual void pause() = 0;
        virtual void stop() = 0;
        virtual void setLooping(bool loop) = 0;
        virtual bool isLooping() = 0;
        virtual void setGain(float gain) = 0;
        virtual float getGain() = 0;
        virtual void setPitch(float pitch) = 0;
        virtual float getPitch() = 0;
        // True while the source is playing.
        virtual bool isPlaying() = 0;
        // True while the source is paused.
        virtual bool isPaused() = 0;
    };

    class iAudioDevice
    {
    public:
        virtual ~iAudioDevice() = default;
        // Opens the system's default output; false when there is none.
        virtual bool open() = 0;
        // Closes an open output; sources and buffers must be gone before.
        virtual void close() = 0;
        // A new source, or null when the library refuses one. The caller owns it.
        virtual iAudioSource* createSource() = 0;
        // A new buffer without PCM yet. The caller owns it.
        virtual iAudioBuffer* createBuffer() = 0;
        // Stops mixing until resume.
        virtual void suspend() = 0;
        virtual void resume() = 0;
    };

    // True: the platform always offers audio (whether an output opens is another matter).
    bool isAudioAvailable();
    // Opens the one global device (an open one stays); false (and no device) when no output
    // opens.
    bool createAudioDevice();
    // The global device, or null.
    iAudioDevice* getAudioDevice();
    // Suspends or resumes the global device when there is one.
    void suspendAudio();
    void resumeAudio();
    // Closes and deletes the global device when there is one.
    void destroyAudioDevice();
}
