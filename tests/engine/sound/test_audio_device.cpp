// The OpenAL device under the null driver: buffer formats as the library stores them, buffers
// made anew, and a source that plays a buffer to its end by itself.
#include "audio/audioal.h"
#include "audio/audiodevice.h"

#include "soundtestkit.h"

#include <AL/al.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Engine;

namespace
{
    class AudioDeviceTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ASSERT_TRUE(createAudioDevice()) << "the null driver must give an output"; }
        void TearDown() override { destroyAudioDevice(); }

        std::unique_ptr<cAudioBufferAL> makeBuffer()
        {
            return std::unique_ptr<cAudioBufferAL>(dynamic_cast<cAudioBufferAL*>(getAudioDevice()->createBuffer()));
        }
    };

    ALint bufferValue(uint32_t buffer, ALenum what)
    {
        ALint value = -1;
        alGetBufferi(buffer, what, &value);
        return value;
    }
}

TEST_F(AudioDeviceTest, UploadsMonoOrStereoAtEightOrSixteenBits)
{
    struct sCase
    {
        uint32_t bits, channels;
        ALint storedBits, storedChannels;
    };
    // Every count but one channel is stereo, every width but 8 bits is 16.
    const sCase cases[] = {{8, 1, 8, 1}, {16, 1, 16, 1}, {8, 2, 8, 2}, {16, 2, 16, 2}, {16, 6, 16, 2}, {24, 1, 16, 1}};
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.bits << " bits, " << c.channels << " channels");
        auto buffer = makeBuffer();
        ASSERT_TRUE(buffer);
        ASSERT_TRUE(buffer->create(22050, c.bits, c.channels, 0));
        const std::vector<uint8_t> pcm(48, 0x10);
        ASSERT_TRUE(buffer->upload(pcm.data(), uint32_t(pcm.size())));
        EXPECT_EQ(bufferValue(buffer->getId(), AL_BITS), c.storedBits);
        EXPECT_EQ(bufferValue(buffer->getId(), AL_CHANNELS), c.storedChannels);
        EXPECT_EQ(bufferValue(buffer->getId(), AL_FREQUENCY), 22050);
        EXPECT_EQ(bufferValue(buffer->getId(), AL_SIZE), 48);
    }
}

TEST_F(AudioDeviceTest, CreatingTwiceDeletesTheFirstBuffer)
{
    auto buffer = makeBuffer();
    ASSERT_TRUE(buffer->create(8000, 16, 1, 0));
    const uint32_t first = buffer->getId();
    ASSERT_NE(first, 0u);
    const std::vector<uint8_t> pcm(16, 0);
    ASSERT_TRUE(buffer->upload(pcm.data(), uint32_t(pcm.size())));
    ASSERT_TRUE(buffer->create(8000, 8, 2, 0));
    ASSERT_NE(buffer->getId(), 0u);
    // The library may hand the freed name out again; a name still live beside it would not be.
    EXPECT_TRUE(alIsBuffer(first) == AL_FALSE || buffer->getId() == first);
    EXPECT_EQ(bufferValue(buffer->getId(), AL_SIZE), 0) << "a fresh buffer, not the old one";

    // Samples that are not whole frames are refused, and the buffer reports it.
    const uint8_t odd[3] = {1, 2, 3};
    EXPECT_FALSE(buffer->upload(odd, sizeof(odd)));
}

TEST_F(AudioDeviceTest, SourcePlaysABufferToItsEnd)
{
    auto buffer = makeBuffer();
    std::unique_ptr<iAudioSource> source(getAudioDevice()->createSource());
    ASSERT_TRUE(source);
    // 4 ms of silence: the null driver plays in real time.
    const std::vector<uint8_t> pcm(2 * 176, 0);
    ASSERT_TRUE(buffer->create(44100, 16, 1, 0));
    ASSERT_TRUE(buffer->upload(pcm.data(), uint32_t(pcm.size())));

    EXPECT_FALSE(source->hasBuffer());
    source->setBuffer(buffer.get());
    EXPECT_TRUE(source->hasBuffer());
    source->setGain(0.25f);
    source->setPitch(1.5f);
    EXPECT_FLOAT_EQ(source->getGain(), 0.25f);
    EXPECT_FLOAT_EQ(source->getPitch(), 1.5f);
    source->setLooping(true);
    EXPECT_TRUE(source->isLooping());
    source->setLooping(false);
    EXPECT_FALSE(source->isLooping());

    source->play();
    source->pause();
    EXPECT_TRUE(source->isPaused());
    EXPECT_FALSE(source->isPlaying());
    source->play();
    EXPECT_TRUE(soundtest::waitFor([&] { return !source->isPlaying(); }));
    EXPECT_FALSE(source->isPaused());

    source->detachBuffer();
    EXPECT_FALSE(source->hasBuffer());
}

TEST(AudioDevice, OneGlobalDeviceUntilDestroyed)
{
    EXPECT_EQ(getAudioDevice(), nullptr);
    ASSERT_TRUE(createAudioDevice());
    iAudioDevice* device = getAudioDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(createAudioDevice());
    EXPECT_EQ(getAudioDevice(), device) << "the open device stays";
    // Suspended and resumed, the device still makes sources.
    suspendAudio();
    resumeAudio();
    std::unique_ptr<iAudioSource> source(device->createSource());
    EXPECT_NE(source, nullptr);
    source.reset();
    destroyAudioDevice();
    EXPECT_EQ(getAudioDevice(), nullptr);
    destroyAudioDevice(); // a second time does nothing
}
