// The sound description's reader and synthesis: layers land where they are described, the
// mix stays within full scale, the same description always gives the same samples, and each
// kind of mistake names its line.
#include "sounddescription.h"

#include "contenttestkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

using namespace tools;

namespace
{
    // Parses short sound texts, measures the synthesised samples window by window and checks the
    // messages for mistakes. peak returns the largest absolute sample from first up to but not
    // including last; a window beyond the data is cut short, and an empty one gives 0. Times
    // become indexes through the rate, so at 8000 a layer from 0.1 s to 0.2 s fills samples 800 to
    // 1599.
    double peak(const std::vector<float>& samples, size_t first, size_t last)
    {
        double p = 0.0;
        for (size_t i = first; i < last && i < samples.size(); ++i)
            p = std::max(p, double(std::abs(samples[i])));
        return p;
    }
}

TEST(SoundDescription, LayersSoundOnlyWhereDescribedAndTheMixStaysBelowFullScale)
{
    const std::vector<sSound> sounds = parseSoundDescription("sound sounds/a.ogg 0.5 rate=8000   # comment\n"
                                                             "tone sine 0.1 0.1 440 to=880 gain=1 decay=0.05\n"
                                                             "tone square 0.3 0.1 220 gain=1\n"
                                                             "noise 0.3 0.1 gain=1 lowpass=1000 attack=0.01\n");
    ASSERT_EQ(sounds.size(), 1u);
    const sSound& sound = sounds[0];
    EXPECT_EQ(sound.rate, 8000);
    // Half a second at a rate of 8000.
    EXPECT_EQ(sound.frames(), 4000);
    ASSERT_EQ(sound.layers.size(), 3u);
    EXPECT_EQ(sound.layers[0].frequencyTo, 880.0);
    // Without a "to" key the tone ends at the frequency it started with.
    EXPECT_EQ(sound.layers[1].frequencyTo, 220.0);
    EXPECT_TRUE(sound.layers[2].noise);

    const std::vector<float> samples = synthesiseSound(sound);
    ASSERT_EQ(samples.size(), 4000u);
    // Silence is compared with exactly 0, so a layer may not leak a single sample outside its own
    // window.
    EXPECT_EQ(peak(samples, 0, 800), 0.0);
    EXPECT_GT(peak(samples, 800, 1600), 0.2);
    EXPECT_EQ(peak(samples, 1600, 2400), 0.0);
    EXPECT_GT(peak(samples, 2400, 3200), 0.2);
    EXPECT_EQ(peak(samples, 3200, 4000), 0.0);
    // The square tone and the noise overlap from 0.3 s, both at gain 1, so their plain sum could
    // pass full scale. The small extra allows for float rounding.
    EXPECT_LE(peak(samples, 0, 4000), 0.9 + 1e-6);
    // Each layer fades out over its last milliseconds instead of stopping with a click.
    EXPECT_LT(std::abs(samples[3199]), 0.05);
    // Exact equality also covers the noise layer, which therefore has to repeat its values from
    // run to run.
    EXPECT_EQ(synthesiseSound(sound), samples);
}

TEST(SoundDescription, MistakesAreRefusedWithTheirLine)
{
    // These texts have no common prefix, so numbering starts at the row's own first line. A sound
    // without layers is reported at the line that declares it, and a layer from 0.5 lasting 0.6
    // ends at 1.1, past its sound of 1 second.
    const struct
    {
        const char* text;
        const char* expected;
    } cases[] = {
        {"tone sine 0 0.1 440\n", "line 1: a layer before any sound"},
        {"sound a.wav 1\ntone sine 0 0.1 440\n", "line 1: sound FILE.ogg"},
        {"sound ../a.ogg 1\ntone sine 0 0.1 440\n", "line 1: sound FILE.ogg"},
        {"sound a.ogg 1\ntone saw 0 0.1 440\n", "line 2: a tone's wave is sine, triangle or square"},
        {"sound a.ogg 1\ntone sine 0.5 0.6 440\n", "line 2: the layer runs past the end of its sound"},
        {"sound a.ogg 1\nnoise 0 0.1 to=300\n", "line 2: no key 'to' here"},
        {"sound a.ogg 1\ntone sine 0 0.1 440 lowpass=300\n", "line 2: no key 'lowpass' here"},
        {"sound a.ogg 1\ntone sine 0 0.1 440 gain=2\n", "line 2: '2' is not a number"},
        {"sound a.ogg 1\ntone sine 0 0.1 loud\n", "line 2: 'loud' is not a number"},
        {"sound a.ogg 1\n", "line 1: a.ogg has no layers"},
        {"sound a.ogg 1\nnoise 0 1\nsound a.ogg 1\n", "line 3: the sound a.ogg is described twice"},
        {"sound a.ogg 1 rate=2\nnoise 0 1\n", "line 1: '2' is not a number"},
        {"sound a.ogg 1 rate=8000.5\nnoise 0 1\n", "line 1: '8000.5' is not a number"},
        {"chirp\n", "line 1: unknown keyword 'chirp'"},
    };
    for (const auto& c : cases)
        contenttest::expectRefused(parseSoundDescription, c.text, c.expected);
}
