// Ogg Vorbis encoding through libvorbisenc: headers on pages of their own, then the audio.
#include "oggwriter.h"

#include <algorithm>
#include <vorbis/vorbisenc.h>

namespace tools
{
    // Data moves through libvorbis in stages: samples enter the dsp state, which yields blocks,
    // the bitrate manager turns blocks into packets, and the Ogg stream gathers packets into pages
    // that are appended to the result.
    std::string encodeOggVorbis(const std::vector<float>& interleaved, int channels, long rate, float quality, bool onePagePerPacket)
    {
        // The channel count is tested first because it is the divisor. Five samples for two
        // channels are refused, while an empty vector passes.
        if (channels <= 0 || interleaved.size() % static_cast<size_t>(channels) != 0)
            return {};
        vorbis_info info;
        vorbis_info_init(&info);
        if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0)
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
        // A page only points into memory the stream owns, so it is copied out before the next call
        // on the stream.
        auto append = [&] { out.append(reinterpret_cast<char*>(page.header), page.header_len).append(reinterpret_cast<char*>(page.body), page.body_len); };
        ogg_packet headers[3];
        vorbis_analysis_headerout(&dsp, &comment, &headers[0], &headers[1], &headers[2]);
        for (ogg_packet& header : headers)
            ogg_stream_packetin(&stream, &header);
        // Flushing closes a page even when it is not full, so the first audio packet starts on a
        // fresh page as Vorbis requires.
        while (ogg_stream_flush(&stream, &page))
            append();

        const int frames = static_cast<int>(interleaved.size() / static_cast<size_t>(channels));
        constexpr int kChunk = 4096;
        // 10000 frames go in as 4096, 4096 and 1808, followed by a round of 0.
        for (int done = 0;; done += kChunk)
        {
            // The last round (no frames left) tells the encoder the sound has ended.
            const int count = std::max(0, std::min(kChunk, frames - done));
            if (count > 0)
            {
                float** buffer = vorbis_analysis_buffer(&dsp, count);
                // The encoder wants one array per channel. In stereo, frame 3 of channel 1 comes
                // from sample 3 * 2 + 1 = 7.
                for (int c = 0; c < channels; ++c)
                    for (int i = 0; i < count; ++i)
                        buffer[c][i] = interleaved[static_cast<size_t>(done + i) * channels + c];
            }
            vorbis_analysis_wrote(&dsp, count);
            // The encoder holds samples back until it has a whole block, so one write can release
            // no block or several.
            while (vorbis_analysis_blockout(&dsp, &block) == 1)
            {
                // No packet is requested here because the bitrate manager hands packets out below.
                vorbis_analysis(&block, nullptr);
                vorbis_bitrate_addblock(&block);
                ogg_packet packet;
                while (vorbis_bitrate_flushpacket(&dsp, &packet))
                {
                    ogg_stream_packetin(&stream, &packet);
                    // A flush ends the page after this packet, whereas pageout waits until enough
                    // data has gathered.
                    if (onePagePerPacket)
                        while (ogg_stream_flush(&stream, &page))
                            append();
                    else
                        while (ogg_stream_pageout(&stream, &page))
                            append();
                }
            }
            // Leaving only after the drain above lets the packets released by the end mark reach
            // the stream.
            if (count <= 0)
                break;
        }
        while (ogg_stream_flush(&stream, &page))
            append();

        ogg_stream_clear(&stream);
        // Teardown runs against the order of setup: the block and dsp state were built on the
        // info, so that goes last.
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
        return out;
    }
}
