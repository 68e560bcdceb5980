// Sound resources through the registry: files decoded into audio buffers as the library stores
// them, shared by name, and resources without a buffer when the file does not decode.
#include "audio/audioal.h"
#include "audio/audiodevice.h"
#include "resource/resourcemanager.h"
#include "resource/soundresource.h"

#include "soundtestkit.h"

#include <AL/al.h>

#include <gtest/gtest.h>

using namespace Engine;
using namespace soundtest;

namespace
{
    // Loads sound files through the resource registry and asks OpenAL itself what the resulting
    // buffers hold. Files go into the folder first, start() makes them known, and getSound() then
    // gives the resource that carries the buffer. The device has to exist before that, so SetUp
    // creates it for each test. TearDown stops the resources first, because their buffers belong
    // to the device.
    class SoundResourceTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ASSERT_TRUE(createAudioDevice()); }
        void TearDown() override
        {
            m_folder.stopResources();
            destroyAudioDevice();
        }

        // Gives -1 when there is no buffer or it is not an OpenAL one, which matches none of the
        // expected values.
        ALint bufferValue(cSoundResource* sound, ALenum what)
        {
            auto* buffer = dynamic_cast<cAudioBufferAL*>(sound->getAudioBuffer());
            ALint value = -1;
            if (buffer)
                alGetBufferi(buffer->getId(), what, &value);
            return value;
        }

        cSoundFolder m_folder;
    };
}

TEST_F(SoundResourceTest, FilesBecomeBuffersOfTheirFormat)
{
    // 8 samples of 2 bytes are the 16 bytes expected of AL_SIZE below, or 4 stereo frames.
    std::string pcm;
    for (int i = 0; i < 8; ++i)
        pcm += le16(i * 100);
    m_folder.writeData("sfx/list.wav", riff({chunk("fmt ", fmtBody(2, 44100, 16)), chunk("LIST", "INFO"), chunk("data", pcm)}));
    m_folder.writeData("sfx/tone.ogg", encodeOgg(1, 32000, 1000));
    m_folder.start();

    // Names are looked up regardless of case and stored in lower case.
    cSoundResource* wave = m_folder.resources().getSound("SFX/List.wav");
    ASSERT_NE(wave->getAudioBuffer(), nullptr);
    EXPECT_EQ(wave->getType(), kResourceSound);
    EXPECT_EQ(wave->getName(), "sfx/list.wav");
    EXPECT_EQ(bufferValue(wave, AL_BITS), 16);
    EXPECT_EQ(bufferValue(wave, AL_CHANNELS), 2);
    EXPECT_EQ(bufferValue(wave, AL_FREQUENCY), 44100);
    EXPECT_EQ(bufferValue(wave, AL_SIZE), 16);

    cSoundResource* ogg = m_folder.resources().getSound("sfx/tone.ogg");
    EXPECT_EQ(bufferValue(ogg, AL_BITS), 16);
    EXPECT_EQ(bufferValue(ogg, AL_CHANNELS), 1);
    EXPECT_EQ(bufferValue(ogg, AL_FREQUENCY), 32000);
    EXPECT_EQ(bufferValue(ogg, AL_SIZE), 2000);
    EXPECT_EQ(m_folder.resources().getSound("SFX/TONE.OGG"), ogg);
    // Two getSound() calls, one shared resource: each call counts as a use.
    EXPECT_EQ(ogg->getUseCount(), 2);
}

TEST_F(SoundResourceTest, UndecodableFilesGiveResourcesWithoutBuffer)
{
    m_folder.writeData("fact.wav", riff({chunk("fmt ", fmtBody(1, 8000, 16)), chunk("fact", le32(2)), chunk("data", le32(0))}));
    m_folder.writeData("noise.ogg", "OggS but nothing more");
    m_folder.start();

    for (const char* name : {"fact.wav", "noise.ogg", "missing.wav"})
    {
        SCOPED_TRACE(name);
        // A failed decode still gives a registered resource, so callers test the buffer and not
        // the resource for null.
        cSoundResource* sound = m_folder.resources().getSound(name);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->getAudioBuffer(), nullptr);
        EXPECT_EQ(m_folder.resources().findResource(name), sound) << "registered all the same";
    }
}
