// Sound resources: the file decoded once and handed to an audio buffer; the decoded samples
// are dropped as soon as the audio library holds its copy.
#include "resource/soundresource.h"

#include "audio/audiodevice.h"
#include "resource/pcmwave.h"

#include <atomic>

namespace Engine
{
    namespace
    {
        std::atomic<uint64_t> s_heldBytes{0};
    }

    uint64_t cSoundResource::getHeldBytes() { return s_heldBytes; }

    cSoundResource::cSoundResource(const std::string& name) : cResource(name)
    {
        load(name);
    }

    cSoundResource::~cSoundResource()
    {
        releaseBuffer();
    }

    void cSoundResource::releaseBuffer()
    {
        m_audioBuffer.reset();
        s_heldBytes -= m_bytes;
        m_bytes = 0;
    }

    bool cSoundResource::load(const std::string& name)
    {
        releaseBuffer();
        iAudioDevice* device = getAudioDevice();
        if (!device)
            return false;
        std::unique_ptr<iAudioBuffer> buffer(device->createBuffer());
        if (!buffer)
            return false;
        cPcmWave wave;
        if (!wave.decode(name))
            return false;
        if (!buffer->create(wave.m_frequency, wave.m_bits, wave.m_channels, wave.getSize())
            || !buffer->upload(wave.m_data.data(), wave.getSize()))
            return false;
        m_audioBuffer = std::move(buffer);
        m_bytes = wave.getSize();
        s_heldBytes += m_bytes;
        return true;
    }
}
