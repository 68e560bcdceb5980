// Sound files made in memory: RIFF/WAVE files built chunk by chunk and Ogg Vorbis files encoded
// with the content tools' Ogg writer. Shared by the sound tests and the fuzz seeds' generator.
#pragma once

#include "oggwriter.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace soundtest
{
    inline std::string le16(uint32_t v) { return {char(v & 0xff), char((v >> 8) & 0xff)}; }
    inline std::string le32(uint32_t v) { return le16(v & 0xffff) + le16(v >> 16); }

    // One chunk: identifier, size as written (the body's length unless given), body.
    inline std::string chunk(const std::string& id, const std::string& body, int64_t statedSize = -1)
    {
        return id + le32(statedSize < 0 ? uint32_t(body.size()) : uint32_t(statedSize)) + body;
    }

    // The "fmt " body of plain PCM, with extra bytes of an extended format block.
    inline std::string fmtBody(uint32_t channels, uint32_t frequency, uint32_t bits, size_t extra = 0)
    {
        const uint32_t align = channels * bits / 8;
        return le16(1) + le16(channels) + le32(frequency) + le32(frequency * align) + le16(align) + le16(bits)
               + std::string(extra, '\x5a');
    }

    // A RIFF/WAVE file of the chunks in order.
    inline std::string riff(const std::vector<std::string>& chunks)
    {
        std::string body = "WAVE";
        for (const std::string& c : chunks)
            body += c;
        return "RIFF" + le32(uint32_t(body.size())) + body;
    }

    // A plain WAVE file of frames of 16-bit samples counting up from 1.
    inline std::string wave16(uint32_t channels, uint32_t frequency, uint32_t frames)
    {
        std::string pcm;
        for (uint32_t i = 0; i < frames * channels; ++i)
            pcm += le16(i + 1);
        return riff({chunk("fmt ", fmtBody(channels, frequency, 16)), chunk("data", pcm)});
    }

    // An Ogg Vorbis file of a 440 Hz tone, one audio packet per page; empty when the encoder
    // refuses the format.
    inline std::string encodeOgg(int channels, long rate, int frames)
    {
        std::vector<float> samples;
        samples.reserve(static_cast<size_t>(frames) * channels);
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < channels; ++c)
                samples.push_back(0.5f * std::sin(6.2831853f * 440.0f * float(i) / float(rate)));
        return tools::encodeOggVorbis(samples, channels, rate, 0.0f, true);
    }
}
