// The interface sounds the build synthesised: each decodes through the engine's Ogg Vorbis path
// as mono at its rate, with exactly the length its description gives, audible and unclipped.
#include "contenttestkit.h"
#include "sounddescription.h"
#include "soundtestkit.h"

#include "resource/pcmwave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>

using namespace Engine;

TEST(DefaultSounds, EveryDescribedSoundDecodesWithItsDescribedLength)
{
    const std::vector<tools::sSound> sounds = tools::readSoundDescription(contenttest::descriptionPath("make_sounds.txt"));
    std::set<std::string> files;
    for (const tools::sSound& sound : sounds)
        files.insert(sound.file);
    // The sounds the interface plays by name.
    for (const char* name : {"click", "open", "close", "error", "coin"})
        EXPECT_EQ(files.count(std::string("sounds/gui/") + name + ".ogg"), 1u) << name;

    soundtest::cSoundFolder folder;
    for (const tools::sSound& sound : sounds)
        folder.writeData(sound.file, qmtest::readFile(qmtest::builtDataPath(sound.file)));
    folder.start();
    for (const tools::sSound& sound : sounds)
    {
        SCOPED_TRACE(sound.file);
        cPcmWave wave;
        ASSERT_TRUE(wave.decode(sound.file));
        EXPECT_EQ(wave.m_channels, 1u);
        EXPECT_EQ(wave.m_bits, 16u);
        EXPECT_EQ(wave.m_frequency, uint32_t(sound.rate));
        EXPECT_EQ(wave.getSize() / 2, uint32_t(sound.frames()));
        int peak = 0;
        for (size_t i = 0; i + 1 < wave.m_data.size(); i += 2)
        {
            int16_t sample = 0;
            std::memcpy(&sample, &wave.m_data[i], 2);
            peak = std::max(peak, std::abs(int(sample)));
        }
        EXPECT_GT(peak, 3000);
        EXPECT_LT(peak, 32767);
    }
}
