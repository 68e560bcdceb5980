// Sound files made in memory: RIFF/WAVE files built chunk by chunk and Ogg Vorbis files encoded
// with libvorbisenc. Shared by the sound tests and the fuzz seeds' generator.
#pragma once

#include <vorbis/vorbisenc.h>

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
        vorbis_info info;
        vorbis_info_init(&info);
        if (vorbis_encode_init_vbr(&info, channels, rate, 0.0f) != 0)
        {
            vorbis_info_clear(&info);
            return {};
        }
        vorbis_comment comment;
        vorbis_comment_init(&comment);
        vorbis_dsp_state dsp;
        vorbis_analysis_init(&dsp, &info);
        vorbis_block block;
        vorbis_block_init(&dsp, &block);
        ogg_stream_state stream;
        ogg_stream_init(&stream, 1);

        std::string out;
        ogg_page page;
        auto append = [&] { out.append(reinterpret_cast<char*>(page.header), page.header_len).append(reinterpret_cast<char*>(page.body), page.body_len); };
        ogg_packet headers[3];
        vorbis_analysis_headerout(&dsp, &comment, &headers[0], &headers[1], &headers[2]);
        for (ogg_packet& header : headers)
            ogg_stream_packetin(&stream, &header);
        while (ogg_stream_flush(&stream, &page))
            append();

        float** samples = vorbis_analysis_buffer(&dsp, frames);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < frames; ++i)
                samples[c][i] = 0.5f * std::sin(6.2831853f * 440.0f * float(i) / float(rate));
        vorbis_analysis_wrote(&dsp, frames);
        vorbis_analysis_wrote(&dsp, 0);
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet))
            {
                // A page per packet: even short sounds span several pages.
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_flush(&stream, &page))
                    append();
            }
        }
        while (ogg_stream_flush(&stream, &page))
            append();

        ogg_stream_clear(&stream);
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
        return out;
    }
}
