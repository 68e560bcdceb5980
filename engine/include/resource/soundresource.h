// A sound file decoded once into an audio buffer that every sound made from it plays. The
// resource manager makes one for each name ending in "ogg" or "wav".
#pragma once

#include "file/resource.h"

#include <memory>
#include <string>

namespace Engine
{
    class iAudioBuffer;

    class cSoundResource : public cResource
    {
    public:
        // Loads the named file at once; the resource exists without a buffer when that failed.
        explicit cSoundResource(const std::string& name);
        // Deletes the buffer; the base takes the resource out of the registry.
        ~cSoundResource() override;

        // The sound type number.
        int getType() const override { return kResourceSound; }

        // Decodes the file into a new buffer; false (and no buffer) without an audio device,
        // when the file does not decode, or when the audio library refuses the samples.
        bool load(const std::string& name);
        // The buffer sounds play, or null when the file did not load.
        iAudioBuffer* getAudioBuffer() const { return m_audioBuffer.get(); }
        // Decoded bytes the audio buffers of every sound resource hold.
        static uint64_t getHeldBytes();

    private:
        void releaseBuffer();

        std::unique_ptr<iAudioBuffer> m_audioBuffer;
        uint32_t m_bytes = 0;
    };
}
