// Whole-file decoding: RIFF/WAVE layouts accepted and refused, damaged and truncated files,
// and Ogg Vorbis through vorbisfile, including a stream that ends before its stated length.
#include "resource/pcmwave.h"

#include "soundtestkit.h"

#include <ogg/ogg.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Engine;
using namespace soundtest;

namespace
{
    // Checks that cPcmWave turns a whole WAVE or Ogg file into raw samples, or fails and holds
    // nothing. Each test builds its files in memory, writes them to the sound folder, starts the
    // folder and then decodes by name, so writing comes before start(). Damage is made by editing
    // or cutting a good file, which leaves one thing wrong at a time. Expected sizes are in bytes:
    // samples per channel times channels times 2.
    class PcmWaveTest : public ::testing::Test
    {
    protected:
        cSoundFolder m_folder;
    };

    std::string bytesOf(const cPcmWave& wave)
    {
        return std::string(wave.m_data.begin(), wave.m_data.end());
    }

    // Offset of the first Ogg page that carries audio (granule position above 0).
    size_t firstAudioPage(const std::string& ogg)
    {
        for (size_t at = ogg.find("OggS"); at != std::string::npos; at = ogg.find("OggS", at + 1))
        {
            int64_t granule = 0;
            // The granule position is 8 bytes at offset 6 of a page, after the 4-byte mark, the
            // version and the flags. Copying avoids a misaligned read; the value comes out right
            // on a little-endian machine.
            std::memcpy(&granule, ogg.data() + at + 6, 8);
            // Header pages have position 0 and a page on which no packet ends has -1, so both are
            // passed over.
            if (granule > 0)
                return at;
        }
        return std::string::npos;
    }
}

TEST_F(PcmWaveTest, WaveLayoutsAcceptedAndRefused)
{
    const std::string pcm = le16(1) + le16(2) + le16(3) + le16(4);
    const std::string fmt = chunk("fmt ", fmtBody(2, 44100, 16));
    const std::string data = chunk("data", pcm);
    const std::string list = chunk("LIST", "INFOISFT" + le32(6) + std::string("quill\0", 6));
    struct sCase
    {
        const char* name;
        std::string bytes;
        bool accepted;
    };
    // A fact chunk is refused wherever it stands. The sizes near the top of 32 bits matter because
    // an unchecked sum wraps: 0xfffffff0 + 16 is 0.
    const sCase cases[] = {
        {"plain.wav", riff({fmt, data}), true},
        {"list.wav", riff({fmt, list, data}), true},
        {"extended.wav", riff({chunk("fmt ", fmtBody(2, 44100, 16, 2)), data}), true},
        // A format block of 1024 bytes or more: the first 16 are read, the rest skipped.
        {"hugefmt.wav", riff({chunk("fmt ", fmtBody(2, 44100, 16, 4000)), list, data}), true},
        {"fact.wav", riff({fmt, chunk("fact", le32(4)), data}), false},
        {"listfact.wav", riff({fmt, list, chunk("fact", le32(4)), data}), false},
        {"factfirst.wav", riff({chunk("fact", le32(4)), fmt, data}), false},
        {"nodata.wav", riff({fmt, list}), false},
        {"shortfmt.wav", riff({chunk("fmt ", fmtBody(2, 44100, 16).substr(0, 14)), data}), false},
        {"longdata.wav", riff({fmt, chunk("data", pcm, 1000000)}), false},
        {"hugelist.wav", riff({fmt, chunk("LIST", "INFO", 0xfffffff0u), data}), false},
        {"hugefmtsize.wav", riff({chunk("fmt ", fmtBody(2, 44100, 16), 0xffffffffu), data}), false},
        {"rifx.wav", "RIFX" + riff({fmt, data}).substr(4), false},
        {"avi.wav", riff({fmt, data}).replace(8, 4, "AVI "), false},
    };
    for (const sCase& c : cases)
        m_folder.writeData(c.name, c.bytes);
    m_folder.start();

    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        cPcmWave wave;
        ASSERT_EQ(wave.decode(c.name), c.accepted);
        if (c.accepted)
        {
            EXPECT_EQ(wave.m_channels, 2u);
            EXPECT_EQ(wave.m_frequency, 44100u);
            EXPECT_EQ(wave.m_bits, 16u);
            // The samples are the same in each accepted layout, so a chunk skipped one byte short
            // or long shows here.
            EXPECT_EQ(bytesOf(wave), pcm);
        }
        else
        {
            EXPECT_EQ(wave.getSize(), 0u);
        }
    }
}

TEST_F(PcmWaveTest, TruncatedWaveFailsAtEveryLength)
{
    const std::string full = wave16(1, 8000, 6);
    for (size_t length = 0; length < full.size(); ++length)
        m_folder.writeData("cut" + std::to_string(length) + ".wav", full.substr(0, length));
    m_folder.writeData("full.wav", full);
    m_folder.start();

    for (size_t length = 0; length < full.size(); ++length)
    {
        cPcmWave wave;
        EXPECT_FALSE(wave.decode("cut" + std::to_string(length) + ".wav")) << length << " bytes";
    }
    cPcmWave wave;
    ASSERT_TRUE(wave.decode("full.wav"));
    EXPECT_EQ(wave.getSize(), 12u);
    EXPECT_FALSE(wave.decode("missing.wav"));
    EXPECT_EQ(wave.getSize(), 0u) << "a failed decode frees what an earlier one held";
}

TEST_F(PcmWaveTest, OggVorbisDecodesToSixteenBitSamples)
{
    struct sCase
    {
        int channels;
        long rate;
        int frames;
    };
    // Both rows give 2000 bytes: 1000 x 1 x 2 and 500 x 2 x 2.
    const sCase cases[] = {{1, 44100, 1000}, {2, 22050, 500}};
    for (const sCase& c : cases)
    {
        const std::string ogg = encodeOgg(c.channels, c.rate, c.frames);
        ASSERT_FALSE(ogg.empty());
        m_folder.writeData("tone" + std::to_string(c.channels) + ".ogg", ogg);
    }
    m_folder.start();

    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.channels);
        cPcmWave wave;
        ASSERT_TRUE(wave.decode("tone" + std::to_string(c.channels) + ".ogg"));
        EXPECT_EQ(wave.getSize(), 2000u);
        EXPECT_EQ(wave.m_bits, 16u);
        EXPECT_EQ(wave.m_channels, uint32_t(c.channels));
        EXPECT_EQ(wave.m_frequency, uint32_t(c.rate));
    }
}

TEST_F(PcmWaveTest, TruncatedOggFailsOrKeepsWholeFrames)
{
    const std::string ogg = encodeOgg(2, 22050, 500);
    const size_t audio = firstAudioPage(ogg);
    // Without this stop, npos would make each cut count as lying before the audio.
    ASSERT_NE(audio, std::string::npos);
    std::vector<size_t> cuts;
    for (size_t length = 0; length < ogg.size(); length += 29)
        cuts.push_back(length);
    // A cut at this offset keeps the headers alone and is the longest that must fail; the next one
    // spoils just the last page.
    cuts.push_back(audio);
    cuts.push_back(ogg.size() - 1);
    for (size_t length : cuts)
        m_folder.writeData("cut" + std::to_string(length) + ".ogg", ogg.substr(0, length));
    m_folder.start();

    for (size_t length : cuts)
    {
        SCOPED_TRACE(::testing::Message() << length << " of " << ogg.size() << " bytes");
        cPcmWave wave;
        const bool decoded = wave.decode("cut" + std::to_string(length) + ".ogg");
        if (length <= audio)
        {
            EXPECT_FALSE(decoded) << "no audio page at all";
        }
        // Past the first audio page either outcome is allowed, but a failure must leave no samples
        // behind.
        if (decoded)
        {
            EXPECT_LE(wave.getSize(), 2000u);
            EXPECT_EQ(wave.getSize() % 4, 0u) << "whole stereo frames only";
        }
        else
        {
            EXPECT_EQ(wave.getSize(), 0u);
        }
    }
}

TEST_F(PcmWaveTest, OggEndingBeforeItsStatedLengthIsShortened)
{
    // The last page claims 5000 samples where the stream holds 1000.
    std::string ogg = encodeOgg(1, 44100, 1000);
    const size_t last = ogg.rfind("OggS");
    ASSERT_NE(last, std::string::npos);
    const int64_t claimed = 5000;
    std::memcpy(ogg.data() + last + 6, &claimed, 8);
    ogg_page page;
    page.header = reinterpret_cast<unsigned char*>(ogg.data() + last);
    // A page header is 27 bytes plus one length byte per segment, with the segment count in byte
    // 26. The cast keeps a count above 127 from turning negative.
    page.header_len = 27 + static_cast<unsigned char>(ogg[last + 26]);
    page.body = page.header + page.header_len;
    page.body_len = long(ogg.size() - last) - page.header_len;
    // The checksum covers the header, so it is set after the position was changed; otherwise
    // libogg would drop the page.
    ogg_page_checksum_set(&page);
    m_folder.writeData("long.ogg", ogg);
    m_folder.start();

    // The decoder ends where the data ends instead of waiting for samples that never come.
    cPcmWave wave;
    ASSERT_TRUE(wave.decode("long.ogg"));
    EXPECT_GE(wave.getSize(), 2000u);
    // 5000 samples would be 10000 bytes. More than 2000 can come out, because the false position
    // no longer trims the last block.
    EXPECT_LT(wave.getSize(), 10000u);
    EXPECT_EQ(wave.getSize() % 2, 0u);
}
